#include "CMdiClient.h"

#include "toolkit/pictures/CDib.h"

#include <QMdiArea>

bool CMdiClient::SetPictureFile(const QString &path)
{
    CDib dib;
    QSize size;
    const QPixmap picture = dib.LoadFile(path) ? dib.CreateDDB(&size) : QPixmap();
    m_hasPicture = !picture.isNull();
    // A pixmap brush tiles from the area's top-left corner and follows every
    // resize.
    m_area->setBackground(m_hasPicture ? QBrush(picture) : QBrush(m_area->palette().dark()));
    return m_hasPicture;
}
