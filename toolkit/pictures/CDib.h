// A Windows bitmap file (.bmp) held in memory byte for byte as it lies on
// disk: the picture that the main frame tiles behind its document windows.
// It is a document used on its own, without a view.
//
// Reading accepts a file only when it starts with "BM" and its headers, its
// colour table and its pixel bits lie inside it; any failure shows the
// program's message (stop icon) and leaves the document empty.
// GUI thread only (messages, the wait cursor and pixmaps).
#pragma once

#include "ui/Document.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QRgb>

class QIODevice;

class CDib : public Document
{
    Q_OBJECT

public:
    // A picture file larger than this is not read (nor one that is no
    // regular file: BoundedFile).
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

    explicit CDib(QObject *parent = nullptr);

    // Reads the file under the wait cursor; "打开文档失败。" with the path,
    // why and what to do when it cannot be opened, else the messages of Read.
    bool LoadFile(const QString &path);
    // Takes the whole device (from its start) as the bitmap file.
    bool Read(QIODevice &device);
    // Writes the file back unchanged.
    bool Write(QIODevice &device) const;

    bool onOpenDocument(const QString &path) override;
    bool onSaveDocument(const QString &path) override;

    bool IsEmpty() const { return m_block.isEmpty(); }
    const QByteArray &Data() const { return m_block; }
    // Bits per pixel of the bitmap; 0 when empty.
    int BitCount() const { return m_bitCount; }

    // The bitmap as a pixmap for drawing, its width and height in `size`.
    // A 1-bit bitmap draws bit 0 black and bit 1 white, whatever its colour
    // table says. Empty document: null, size 0 x 0; a bitmap that cannot be
    // converted: null, size unchanged.
    QPixmap CreateDDB(QSize *size) const;

    // A whole bitmap file as a picture, compressed rows (run-length, 8 or
    // 4 bits per pixel) expanded; null when it cannot be read.
    static QImage DecodeBitmap(const QByteArray &file);

    // The two colour-table entries of a 1-bit bitmap; false for any other
    // depth, and then replacing them does nothing.
    bool GetMonoColors(QRgb *color0, QRgb *color1) const;
    void SetMonoColors(QRgb color0, QRgb color1);

private:
    QString readBlock(QIODevice &device);
    bool takeHeaders();
    void clear();

    QByteArray m_block;
    int m_bitCount = 0;
    qsizetype m_colorTable = 0; // offset of the colour table
    int m_colorEntrySize = 4;   // 3 in the old core header
};
