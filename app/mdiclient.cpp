#include "app/mdiclient.h"

#include "resources/nivorresources.h"

#include <QBrush>

CMdiClient::CMdiClient(QWidget* parent) : QMdiArea(parent) {}

bool CMdiClient::SetBitmap(const QString& resourceName)
{
    QPixmap bitmap = LoadBitmapResource(resourceName);
    if (bitmap.isNull())
        return false;
    // A pixmap brush tiles from the area's top-left corner, as the background wants.
    setBackground(QBrush(bitmap));
    m_bHasBitmap = true;
    return true;
}
