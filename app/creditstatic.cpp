/*
 * Draws credit lines that move up through the widget. SetCredits turns the text into lines,
 * StartScrolling starts a timer, and each tick calls Step, which raises the offset and asks for a
 * repaint. Painting and the wrap-around both take their heights from LineHeight, so the loop
 * restarts just when the drawn lines have gone.
 */
#include "app/creditstatic.h"

#include "resources/nivorresources.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

QFont StyleFont(CreditStyle style)
{
    QFont f(QStringLiteral("Arial"));
    switch (style) {
    case CreditStyle::TopHeading: f.setPixelSize(36); f.setBold(true); break;
    case CreditStyle::SecondHeading: f.setPixelSize(19); f.setBold(true); break;
    case CreditStyle::ThirdHeading: f.setPixelSize(17); f.setBold(true); break;
    default: f.setPixelSize(15); f.setWeight(QFont::Light); break;
    }
    return f;
}

// Slot 0 is the background, so the styles start at 1; a bitmap line gets the normal text colour,
// used when its picture is missing.
int ColorIndex(CreditStyle style)
{
    switch (style) {
    case CreditStyle::TopHeading: return 1;
    case CreditStyle::SecondHeading: return 2;
    case CreditStyle::ThirdHeading: return 3;
    default: return 4;
    }
}

} // namespace

CCreditStatic::CCreditStatic(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_colors[0] = Qt::black;
    m_colors[1] = QColor(255, 0, 0);
    m_colors[2] = QColor(255, 255, 0);
    m_colors[3] = QColor(0, 255, 255);
    m_colors[4] = Qt::white;
    // The timer only gets its interval and starts running in StartScrolling.
    connect(m_timer, &QTimer::timeout, this, &CCreditStatic::Step);
}

void CCreditStatic::SetCredits(const std::string& text, char separator)
{
    m_lines.clear();
    for (const std::string& line : SplitCredits(text, separator))
        m_lines.push_back(ClassifyCreditLine(line));
    m_nOffset = 0;
}

// An index outside 0 to 2 is ignored. A running timer keeps its interval until StartScrolling is
// called again.
void CCreditStatic::SetSpeed(int index, int delay)
{
    if (index < 0 || index > 2)
        return;
    if (delay != 0)
        m_delays[index] = delay;
    m_nSpeedIndex = index;
}

void CCreditStatic::SetColor(int index, QColor colour)
{
    if (index >= 0 && index < 5)
        m_colors[index] = colour;
}

bool CCreditStatic::SetBkImage(const QString& resourceName)
{
    QPixmap p = LoadBitmapResource(resourceName);
    // A picture that cannot be loaded leaves the former background in place.
    if (p.isNull())
        return false;
    m_background = p;
    return true;
}

int CCreditStatic::TimerInterval() const { return m_timer->interval(); }

void CCreditStatic::StartScrolling()
{
    if (m_lines.empty())
        return;
    // A 0 ms delay means "as fast as the system's timers go", not a busy loop.
    m_timer->start(std::max(m_delays[m_nSpeedIndex], kMinDelayMs));
    m_nOffset = 0;
}

// A bitmap line is its picture's height plus 4, for the 2 pixels paintEvent leaves above and
// below. Without the picture it is as high as a line of text, since it is drawn as one.
int CCreditStatic::LineHeight(const CreditLine& line) const
{
    if (line.style == CreditStyle::Bitmap) {
        QPixmap p = LoadBitmapResource(QString::fromStdString(line.text));
        if (!p.isNull())
            return p.height() + 4;
    }
    return QFontMetrics(StyleFont(line.style)).height();
}

int CCreditStatic::TotalHeight() const
{
    int h = 0;
    for (const CreditLine& line : m_lines)
        h += LineHeight(line);
    return h;
}

void CCreditStatic::Step()
{
    ++m_nOffset;
    // Once the last line has left the top, the first enters at the bottom again.
    if (m_nOffset > TotalHeight() + height())
        m_nOffset = 0;
    update();
}

void CCreditStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_colors[0]);
    if (!m_background.isNull() && m_bTransparent)
        p.drawTiledPixmap(rect(), m_background);
    // Top of the first line: at offset 0 it lies just below the widget, and at offset 100 in a
    // widget 260 high it is at 160.
    int y = height() - m_nOffset;
    for (const CreditLine& line : m_lines) {
        const int h = LineHeight(line);
        if (y + h >= 0 && y < height()) {
            QPixmap bitmap;
            if (line.style == CreditStyle::Bitmap)
                bitmap = LoadBitmapResource(QString::fromStdString(line.text));
            if (!bitmap.isNull()) {
                p.drawPixmap((width() - bitmap.width()) / 2, y + 2, bitmap);
            } else {
                // A bitmap line without its picture shows as text, mark included.
                const QString text = QString::fromStdString(
                    line.style == CreditStyle::Bitmap ? line.text + "^" : line.text);
                p.setFont(StyleFont(line.style));
                p.setPen(m_colors[ColorIndex(line.style)]);
                p.drawText(QRect(0, y, width(), h), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
            }
        }
        // Lines outside the widget are not drawn but still count here, or the ones after them
        // would move up.
        y += h;
    }
}
