/*
 * Turns line-based text into the resource tables. Each parser walks the lines kept by
 * MeaningfulLines, splits them with Tokenize, checks the words and stores the entry, stopping at
 * the first bad line with a message from Fail. Entries go straight into the caller's tables, so
 * after a failure these still hold what was read before the bad line. StringPart and PlainMenuText
 * work on the stored text, where escapes are already real characters.
 */
#include "resources/resourcetext.h"

#include "shared/fileio.h"
#include "shared/strformat.h"

#include <cctype>
#include <cstdlib>

namespace nivor {
namespace {

struct Line {
    std::string text;
    int number = 0;
};

std::vector<Line> MeaningfulLines(const std::string& text)
{
    std::vector<Line> lines;
    int n = 0;
    for (const std::string& raw : SplitLines(text)) {
        // Counted before the skip, so that messages give the line number in the file: an entry
        // below one comment line is number 2.
        ++n;
        std::string t = Trim(raw);
        // Only a "#" that starts the trimmed line makes a comment; one further along stays part of
        // the entry.
        if (t.empty() || t[0] == '#')
            continue;
        lines.push_back({t, n});
    }
    return lines;
}

ParseResult Fail(const std::string& name, int line, const std::string& what)
{
    return {false, name + ":" + std::to_string(line) + ": " + what};
}

// Splits into words; a double-quoted word keeps its blanks and has its C
// escapes resolved. Returns false on an unterminated quote.
bool Tokenize(const std::string& s, std::vector<std::string>& words, std::vector<bool>& quoted)
{
    size_t i = 0;
    while (i < s.size()) {
        // The cast is needed because isspace is undefined for negative char values, which bytes
        // above 127 can be.
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        // A quote opens a quoted word only at a word's start: ab"c is one plain word, while "a"b
        // gives two words, a and b.
        if (s[i] == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < s.size()) {
                    char e = s[i++];
                    switch (e) {
                    case 't': w += '\t'; break;
                    case 'n': w += '\n'; break;
                    case 'r': w += '\r'; break;
                    default: w += e; break;
                    }
                } else {
                    w += c;
                }
            }
            if (!closed)
                return false;
            // Both lists grow together, so quoted[k] always describes words[k]. They are appended
            // to, not cleared: callers pass fresh ones.
            words.push_back(w);
            quoted.push_back(true);
        } else {
            size_t j = i;
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            words.push_back(s.substr(i, j - i));
            quoted.push_back(false);
            i = j;
        }
    }
    return true;
}

bool ParseId(const std::string& s, int& value)
{
    // Without this test an empty quoted word would pass as 0, since strtol stops at once on the
    // terminating null.
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole word must be a number from 0 to 65535: "12x" stops at the x and fails, and a
    // number too big for long comes back as LONG_MAX and fails the range. On failure value is left
    // untouched.
    if (*end != '\0' || v < 0 || v > 65535)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

ParseResult ParseMenus(const std::string& text, const std::string& name, ResourceTables& out)
{
    // Non-null exactly between MENU and ENDMENU. It points into a std::map, whose elements stay in
    // place when others are added.
    MenuResource* menu = nullptr;
    // These point into vectors, yet stay valid: while a popup is open new entries go to the
    // innermost one's children, so no vector that holds an open popup grows.
    std::vector<MenuNode*> open; // popups being filled, innermost last
    int lastLine = 0;
    for (const Line& line : MeaningfulLines(text)) {
        lastLine = line.number;
        std::vector<std::string> w;
        std::vector<bool> q;
        if (!Tokenize(line.text, w, q) || w.empty())
            return Fail(name, line.number, "unterminated quote");
        const std::string& key = w[0];
        if (key == "MENU") {
            int id = 0;
            if (menu)
                return Fail(name, line.number, "MENU inside MENU " + std::to_string(menu->id));
            if (w.size() != 2 || !ParseId(w[1], id))
                return Fail(name, line.number, "expected MENU <id>");
            if (out.menus.count(id))
                return Fail(name, line.number, "menu " + w[1] + " defined twice");
            menu = &out.menus[id];
            menu->id = id;
            continue;
        }
        if (!menu)
            return Fail(name, line.number, "\"" + key + "\" outside MENU");
        // Entries go to the innermost open popup, or to the menu's top level when none is open.
        std::vector<MenuNode>& target = open.empty() ? menu->items : open.back()->children;
        if (key == "ENDMENU") {
            if (!open.empty())
                return Fail(name, line.number, "ENDMENU with an open POPUP");
            menu = nullptr;
        } else if (key == "END") {
            if (open.empty())
                return Fail(name, line.number, "END without POPUP");
            open.pop_back();
        } else if (key == "SEPARATOR") {
            target.push_back({MenuNode::Separator, 0, {}, false, {}});
        } else if (key == "POPUP") {
            if (w.size() < 2 || !q[1] || w.size() > 3 || (w.size() == 3 && w[2] != "GRAYED"))
                return Fail(name, line.number, "expected POPUP \"<text>\" [GRAYED]");
            target.push_back({MenuNode::Popup, 0, w[1], w.size() == 3, {}});
            // Taken after the push, so it points at the stored node; the lines up to the matching
            // END fill its children.
            open.push_back(&target.back());
        } else if (key == "ITEM") {
            int id = 0;
            // The word count is tested before w[1] and q[2] are read. Command 0 is refused, as
            // separators and popups carry it. ITEM 57600 "&New" GRAYED has four words, so the size
            // test below marks it grayed.
            if (w.size() < 3 || !ParseId(w[1], id) || id == 0 || !q[2] || w.size() > 4 ||
                (w.size() == 4 && w[3] != "GRAYED"))
                return Fail(name, line.number, "expected ITEM <command id> \"<text>\" [GRAYED]");
            target.push_back({MenuNode::Item, id, w[2], w.size() == 4, {}});
        } else {
            return Fail(name, line.number, "unknown keyword \"" + key + "\"");
        }
    }
    // Also catches a POPUP left open, because ENDMENU is refused until every popup is closed. The
    // last meaningful line is the one reported.
    if (menu)
        return Fail(name, lastLine, "MENU " + std::to_string(menu->id) + " has no ENDMENU");
    return {};
}

// One line is one toolbar: TOOLBAR 101 32777 0 57607 stores the buttons 32777, 0 and 57607 under
// 101. Zero is accepted as a button, a toolbar may have no buttons, and a later line with the same
// id replaces the earlier one.
ParseResult ParseToolbars(const std::string& text, const std::string& name, ResourceTables& out)
{
    for (const Line& line : MeaningfulLines(text)) {
        std::vector<std::string> w;
        std::vector<bool> q;
        int id = 0;
        if (!Tokenize(line.text, w, q) || w.size() < 2 || w[0] != "TOOLBAR" || !ParseId(w[1], id))
            return Fail(name, line.number, "expected TOOLBAR <id> <command ids...>");
        std::vector<int> buttons;
        for (size_t i = 2; i < w.size(); ++i) {
            int cmd = 0;
            if (!ParseId(w[i], cmd))
                return Fail(name, line.number, "bad command id \"" + w[i] + "\"");
            buttons.push_back(cmd);
        }
        out.toolbars[id] = buttons;
    }
    return {};
}

ParseResult ParseAccelerators(const std::string& text, const std::string& name, ResourceTables& out)
{
    std::vector<Accelerator>* table = nullptr;
    int lastLine = 0;
    for (const Line& line : MeaningfulLines(text)) {
        lastLine = line.number;
        std::vector<std::string> w;
        std::vector<bool> q;
        int id = 0;
        if (!Tokenize(line.text, w, q) || w.empty())
            return Fail(name, line.number, "unterminated quote");
        if (w[0] == "ACCEL") {
            if (table || w.size() != 2 || !ParseId(w[1], id))
                return Fail(name, line.number, "expected ACCEL <id>");
            // A repeated id finds the existing table, so its keys are added to those already
            // there.
            table = &out.accelerators[id];
        } else if (w[0] == "ENDACCEL") {
            if (!table)
                return Fail(name, line.number, "ENDACCEL without ACCEL");
            table = nullptr;
        } else {
            if (!table)
                return Fail(name, line.number, "key outside ACCEL");
            if (w.size() != 2 || !ParseId(w[1], id) || id == 0)
                return Fail(name, line.number, "expected <key> <command id>");
            table->push_back({w[0], id});
        }
    }
    if (table)
        return Fail(name, lastLine, "ACCEL has no ENDACCEL");
    return {};
}

ParseResult ParseStrings(const std::string& text, const std::string& name, ResourceTables& out)
{
    for (const Line& line : MeaningfulLines(text)) {
        std::vector<std::string> w;
        std::vector<bool> q;
        int id = 0;
        if (!Tokenize(line.text, w, q))
            return Fail(name, line.number, "unterminated quote");
        if (w.size() != 2 || !ParseId(w[0], id) || !q[1])
            return Fail(name, line.number, "expected <id> \"<text>\"");
        // Unlike a toolbar, a string id may appear only once.
        if (out.strings.count(id))
            return Fail(name, line.number, "string " + w[0] + " defined twice");
        out.strings[id] = w[1];
    }
    return {};
}

// Skips one line break for each part before the wanted one. For "Save file\nSave" and part 1 the
// break is at 9, start becomes 10 and the result is "Save"; part 2 finds no further break and
// gives "".
std::string StringPart(const ResourceTables& tables, int id, int part)
{
    auto it = tables.strings.find(id);
    if (it == tables.strings.end())
        return {};
    const std::string& s = it->second;
    size_t start = 0;
    for (int i = 0; i < part; ++i) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos)
            return {};
        start = nl + 1;
    }
    size_t end = s.find('\n', start);
    // The last part has no break after it and runs to the end. If the text ends in a break, start
    // equals its size, which substr allows and answers with "".
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// "&New Project\tCtrl+N" gives "New Project". A doubled marker stands for a real one, so "A && B"
// gives "A & B"; a single marker is dropped, also at the end of the text.
std::string PlainMenuText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t')
            break;
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace nivor
