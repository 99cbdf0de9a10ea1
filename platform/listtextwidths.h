#ifndef PLATFORM_LISTTEXTWIDTHS_H
#define PLATFORM_LISTTEXTWIDTHS_H

// Widths of texts a report list is about to show, measured away from the
// GUI thread: shaping a thousand names takes milliseconds that a window
// waiting for its rows to be read can spend elsewhere. The font is named on
// the GUI thread, the texts are measured on another, and the list's rows
// take the widths only when the list shows that very font
// (CListRows::UseMeasuredTexts); otherwise the texts are measured there.
//
//   const std::string font = ListFont();                 // GUI thread
//   ListTextMeasurer measurer(font);                     // a worker: loads the font
//   ListTextWidths widths = measurer.Measure(names);     // the same worker
//   rows.UseMeasuredTexts(fetchWidths);                  // GUI thread, before Commit:
//                                                        // called as the list settles

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct ListTextWidths {
    std::string font; // as ListFont() named it
    std::unordered_map<std::string, int> widths; // pixels, by text
};

// The font a report list shows unless a window sets another. GUI thread only.
std::string ListFont();

// Measures texts in one font on the thread that made it, which may be any
// thread. The font is loaded when it is made: a thread's first text costs
// as much as a few hundred more, and can be paid before the texts are known.
class ListTextMeasurer {
public:
    explicit ListTextMeasurer(const std::string& font);
    ~ListTextMeasurer();
    ListTextMeasurer(const ListTextMeasurer&) = delete;
    ListTextMeasurer& operator=(const ListTextMeasurer&) = delete;
    ListTextWidths Measure(const std::vector<std::string>& texts) const;

private:
    struct Font;
    std::string m_name;
    std::unique_ptr<Font> m_font; // none when the name is no font
};

#endif
