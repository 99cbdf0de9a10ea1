#include "platform/workbenchstyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

class WorkbenchStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override
    {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        if (cc != CC_ScrollBar)
            return;
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!bar || bar->maximum <= bar->minimum)
            return;
        const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, w);
        if (!thumb.isValid())
            return;
        const bool active = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        const QColor fill = bar->palette.color(QPalette::Mid).darker(active ? 130 : 105);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(fill.darker(125));
        p->setBrush(fill);
        p->drawRoundedRect(QRectF(thumb).adjusted(2.5, 1.5, -2.5, -1.5), 3, 3);
        p->restore();
    }
};

} // namespace

void UseWorkbenchStyle(QApplication& app)
{
    if (dynamic_cast<WorkbenchStyle*>(app.style()))
        return;
    QApplication::setStyle(new WorkbenchStyle(static_cast<QStyle*>(nullptr)));
}
