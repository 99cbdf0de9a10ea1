/*
 * Puts an image file into the QLabel behind the control and tells whether it holds a picture.
 */
#include "platform/bitmappicture.h"

#include <QLabel>
#include <QPixmap>

bool CBitmapPicture::SetBitmap(const std::string& imagePath)
{
    auto* l = qobject_cast<QLabel*>(m_widget.data());
    if (!l)
        return false;
    QPixmap pm(ToQ(imagePath));
    l->setScaledContents(true); // stretched to the control, whatever the image's size
    l->setPixmap(pm);
    // A failed load gives a null pixmap, which the label has already received in place of any
    // earlier picture.
    return !pm.isNull();
}

bool CBitmapPicture::HasBitmap() const
{
    auto* l = qobject_cast<QLabel*>(m_widget.data());
    return l && !l->pixmap().isNull();
}
