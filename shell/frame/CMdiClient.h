// The picture behind the document windows: a bitmap tiled from the top-left
// corner of the MDI area, or the area's own background without one.
#pragma once

#include <QString>

class QMdiArea;

class CMdiClient
{
public:
    explicit CMdiClient(QMdiArea *area) : m_area(area) {}

    // Loads the picture file (its own messages on failure) and shows it at
    // once; false leaves the plain background.
    bool SetPictureFile(const QString &path);
    bool HasPicture() const { return m_hasPicture; }

private:
    QMdiArea *m_area;
    bool m_hasPicture = false;
};
