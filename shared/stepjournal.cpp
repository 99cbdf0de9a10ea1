#include "shared/stepjournal.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"

namespace nivor {

namespace {

bool parseCount(std::string_view word, unsigned long long& out)
{
    long long v = 0;
    if (word.empty() || word[0] == '-' || word[0] == '+' || ParseLong(word, v) != NumberStatus::Ok || v < 0)
        return false;
    out = static_cast<unsigned long long>(v);
    return true;
}

std::string identityText(const FileIdentity& id) { return std::to_string(id.dev) + " " + std::to_string(id.ino); }

// "<dev> <ino>" at the start of `text`; `rest` receives what follows the
// blank after them ("" at the end of the text).
bool parseIdentity(std::string_view text, FileIdentity& id, std::string_view* rest)
{
    const std::size_t a = text.find(' ');
    if (a == std::string_view::npos || !parseCount(text.substr(0, a), id.dev))
        return false;
    const std::string_view after = text.substr(a + 1);
    const std::size_t b = rest ? after.find(' ') : after.size();
    if (b == std::string_view::npos || !parseCount(after.substr(0, b), id.ino))
        return false;
    if (rest)
        *rest = after.substr(b + 1);
    return true;
}

// The journals' own lines: a carriage return left inside one (a line end of
// another system cut short) is no part of a path the workbench wrote.
std::vector<std::string> journalLines(const std::string& text, bool& clean)
{
    std::vector<std::string> lines = SplitLines(text);
    clean = true;
    for (const std::string& l : lines)
        if (l.find('\r') != std::string::npos)
            clean = false;
    return lines;
}

} // namespace

std::string GroupJournalText(const std::vector<GroupJournalEntry>& entries)
{
    std::string text = "NIVOR2 group write\n";
    for (const GroupJournalEntry& e : entries)
        text += e.path + "\n" + e.tmp + "\n" + identityText(e.id) + "\n";
    return text;
}

bool ParseGroupJournal(const std::string& text, std::vector<GroupJournalEntry>& entries)
{
    entries.clear();
    bool clean = false;
    const std::vector<std::string> lines = journalLines(text, clean);
    if (!clean || lines.empty() || lines[0] != "NIVOR2 group write" || (lines.size() - 1) % 3 != 0)
        return false;
    for (std::size_t k = 1; k + 2 < lines.size(); k += 3) {
        GroupJournalEntry e{lines[k], lines[k + 1], {}};
        if (e.path.empty() || e.tmp.empty() || !parseIdentity(lines[k + 2], e.id, nullptr))
            return false;
        entries.push_back(std::move(e));
    }
    return true;
}

std::string MoveJournalText(const MoveJournal& j)
{
    std::string text = "NIVOR2 move in\n" + j.to + "\n" + j.aside + "\n";
    for (const std::string& d : j.drops)
        text += "drop " + d + "\n";
    for (const MoveJournal::Put& p : j.puts)
        text += "put " + identityText(p.id) + " " + p.name + "\n";
    return text;
}

bool ParseMoveJournal(const std::string& text, MoveJournal& j)
{
    j = {};
    bool clean = false;
    const std::vector<std::string> lines = journalLines(text, clean);
    if (!clean || lines.size() < 3 || lines[0] != "NIVOR2 move in" || lines[1].empty() || lines[2].empty())
        return false;
    j.to = lines[1];
    j.aside = lines[2];
    for (std::size_t k = 3; k < lines.size(); ++k) {
        const std::string_view l = lines[k];
        if (l.rfind("drop ", 0) == 0 && l.size() > 5) {
            j.drops.emplace_back(l.substr(5));
            continue;
        }
        MoveJournal::Put p;
        std::string_view name;
        if (l.rfind("put ", 0) != 0 || !parseIdentity(l.substr(4), p.id, &name) || name.empty())
            return false;
        p.name = std::string(name);
        j.puts.push_back(std::move(p));
    }
    return true;
}

} // namespace nivor
