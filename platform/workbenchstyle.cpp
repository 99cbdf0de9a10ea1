#include "platform/workbenchstyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <map>
#include <tuple>

namespace {

// A widget is painted clipped to the part that needs painting, a clip the
// painter does not report. Qt's line drawing then goes pixel by pixel
// through its general fill, handing every few hundred pixels to its thread
// pool and waiting (the tool bar's two lines across the window took a
// millisecond). Clipped to the widget as well, which changes no pixel, the
// lines are drawn straight into the window.
class ClipToWidget {
public:
    ClipToWidget(QPainter* p, const QWidget* w)
    {
        if (!p || !w || p->device() != w || p->hasClipping() || p->transform().type() != QTransform::TxNone)
            return;
        m_painter = p;
        p->save();
        p->setClipRect(w->rect());
    }
    ~ClipToWidget()
    {
        if (m_painter)
            m_painter->restore();
    }
    ClipToWidget(const ClipToWidget&) = delete;
    ClipToWidget& operator=(const ClipToWidget&) = delete;

private:
    QPainter* m_painter = nullptr;
};

class WorkbenchStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // The base style reads and decodes the image files of a standard icon
    // at every request: each tool bar asks for its overflow arrow, and each
    // window's frame for its title-bar icons. An icon is made once for its
    // kind, the direction of writing, the colours and the state asked with.
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* w) const override
    {
        IconKey key{static_cast<int>(sp), false, 0, 0};
        if (opt) {
            key.rightToLeft = opt->direction == Qt::RightToLeft;
            key.palette = opt->palette.cacheKey();
            key.state = static_cast<int>(opt->state);
        } else {
            key.rightToLeft = (w ? w->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        }
        const auto known = m_icons.find(key);
        if (known != m_icons.end())
            return known->second;
        const QIcon icon = QProxyStyle::standardIcon(sp, opt, w);
        m_icons.emplace(key, icon);
        return icon;
    }

    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        const ClipToWidget clip(p, w);
        QProxyStyle::drawControl(ce, opt, p, w);
    }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        const ClipToWidget clip(p, w);
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override
    {
        const ClipToWidget clip(p, w);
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

private:
    struct IconKey {
        int kind;
        bool rightToLeft;
        qint64 palette; // 0 when asked without an option
        int state;
        bool operator<(const IconKey& o) const
        {
            return std::tie(kind, rightToLeft, palette, state) < std::tie(o.kind, o.rightToLeft, o.palette, o.state);
        }
    };
    mutable std::map<IconKey, QIcon> m_icons;
};

} // namespace

void UseWorkbenchStyle(QApplication& app)
{
    if (dynamic_cast<WorkbenchStyle*>(app.style()))
        return;
    QApplication::setStyle(new WorkbenchStyle(static_cast<QStyle*>(nullptr)));
}
