/*
 * Measures text widths in a font passed between threads as a string. ListFont writes the font out,
 * the measurer's constructor reads it back into a QFont of its own, and Measure maps each text to
 * its width under that font's name.
 */
#include "platform/listtextwidths.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

std::string ListFont() { return QApplication::font("QTreeWidget").toString().toStdString(); }

struct ListTextMeasurer::Font {
    QFont font;
    QFontMetrics metrics;
    explicit Font(const QFont& f) : font(f), metrics(font) {}
};

ListTextMeasurer::ListTextMeasurer(const std::string& font) : m_name(font)
{
    // A font of this thread's own: two threads measuring through one shared
    // font keep discarding each other's loaded font.
    QFont own;
    if (font.empty() || !own.fromString(QString::fromStdString(font)))
        return;
    m_font = std::make_unique<Font>(own);
    // The width is discarded: the call makes the font load here rather than in the first Measure.
    m_font->metrics.horizontalAdvance(QStringLiteral("0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"));
}

ListTextMeasurer::~ListTextMeasurer() = default;

ListTextWidths ListTextMeasurer::Measure(const std::vector<std::string>& texts) const
{
    ListTextWidths out;
    out.font = m_name;
    // Without a usable font the result has the name but no widths.
    if (!m_font)
        return out;
    out.widths.reserve(texts.size());
    for (const std::string& text : texts)
        out.widths.emplace(text, m_font->metrics.horizontalAdvance(QString::fromStdString(text)));
    return out;
}
