// A font as the system's settings and report files describe it: the fields
// of the Windows LOGFONT with their widths (32-bit sizes and weight, 8-bit
// flags and codes), the face name as text.
//
// A plain value; heights are logical units as the caller uses them (a
// negative height names the character height, a positive one the cell
// height). Turning it into a QFont belongs to the painter layer.
#pragma once

#include <QString>
#include <QtGlobal>

struct LOGFONT
{
    // The longest face name a stored font keeps, in bytes of its GBK text.
    static constexpr int kFaceBytes = 31;

    qint32 lfHeight = 0;
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;
    qint32 lfOrientation = 0;
    qint32 lfWeight = 0;
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = 0;
    quint8 lfOutPrecision = 0;
    quint8 lfClipPrecision = 0;
    quint8 lfQuality = 0;
    quint8 lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const LOGFONT &) const = default;
};
