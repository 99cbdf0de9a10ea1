/*
 * Turns the records of file steps, publishes and run folders into lines of text and back, so that
 * a later run can tell what an earlier one was doing. Each record has a writer and a parser that
 * must change together: a fixed header line, then lines of words parted by single blanks, with
 * names percent-escaped so that they hold neither blank nor newline. The parsers are strict and
 * refuse a text with a cut last line, an unknown word or a wrong word count. They reset their
 * output first and may leave it half filled on failure, so it counts only when they return true.
 */
#include "shared/stepjournal.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <set>

namespace nivor {

namespace {

// The trailing blank belongs to the header: the kind's word follows it directly. The publish
// journal's header begins with the same text, so "publish" must not become a word in kKinds, or
// ParseStepJournal would no longer refuse such a journal at its first line.
constexpr std::string_view kHeader = "NIVOR2 cut step ";
constexpr std::string_view kNamesHeader = "NIVOR2 names present";

// Used in both directions, by StepJournalText and ParseStepJournal. These words are what lies on
// disk, so changing one makes journals already written unreadable.
const struct {
    StepKind kind;
    const char* word;
} kKinds[] = {
    {StepKind::Group, "group"},
    {StepKind::Move, "move"},
    {StepKind::Replace, "replace"},
    {StepKind::Aside, "aside"},
};

// Blank, control bytes, '%' and everything from 0x7f up are escaped. Splitting at ' ' and '\n'
// depends on this: "a b" is written as "a%20b" and stays one word.
bool keptAsIs(unsigned char c) { return c > ' ' && c < 0x7f && c != '%'; }

std::string escaped(std::string_view name) { return PercentEscaped(name, keptAsIs); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A journalled name back to its bytes; false unless it is a plain name.
bool unescaped(std::string_view word, std::string& name)
{
    name.clear();
    for (std::size_t k = 0; k < word.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(word[k]);
        if (c != '%') {
            // A raw byte that the writer would have escaped shows that the text did not come from
            // it.
            if (!keptAsIs(c))
                return false;
            name += static_cast<char>(c);
            continue;
        }
        // Two digits must follow the '%': in "a%20" k + 2 is 3 of 4 and passes, in "a%2" it is 3
        // of 3 and is refused.
        if (k + 2 >= word.size())
            return false;
        const int hi = hexValue(word[k + 1]), lo = hexValue(word[k + 2]);
        if (hi < 0 || lo < 0)
            return false;
        name += static_cast<char>(hi * 16 + lo);
        k += 2;
    }
    // Checked on the decoded bytes, since "%2F" or "%00" becomes a slash or a NUL only here.
    return IsPlainName(name);
}

// Accepts digits without a sign, so "-0" and "+5" are refused. The value passes through a signed
// 64-bit number, which bounds it at 9223372036854775807.
bool parseCount(std::string_view word, unsigned long long& out)
{
    long long v = 0;
    if (word.empty() || word[0] == '-' || word[0] == '+' || ParseLong(word, v) != NumberStatus::Ok || v < 0)
        return false;
    out = static_cast<unsigned long long>(v);
    return true;
}

// Returns at least one word, so callers may read w[0] even for an empty line. Two blanks in a row
// yield an empty word ("a  b" gives "a", "", "b"), which then fails the callers' word counts or
// name checks. The views point into the journal text and last only as long as it does.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        out.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos)
            return out;
        start = blank + 1;
    }
}

// "<name>.tmpXXXXXX": a write temporary of that very name.
bool isTemporaryOf(const std::string& other, const std::string& name)
{
    // The exact length matters: for "a.txt" the other name must have 5 + 10 characters, so a
    // temporary of "a.txt.bak" does not pass as one of "a.txt".
    return other.size() == name.size() + std::string_view(".tmpXXXXXX").size() &&
           other.compare(0, name.size(), name) == 0 && IsWriteTemporaryName(other);
}

struct Shape {
    const char* op;
    bool id;
    // Number of name words after the op, device and inode; a line therefore has 3 + names words.
    int names;
};

// The entries each kind may hold, and what they carry.
std::vector<Shape> shapesOf(StepKind kind)
{
    switch (kind) {
    case StepKind::Group: return {{"put", true, 2}, {"delete", true, 2}};
    case StepKind::Move: return {{"drop", true, 1}, {"move", true, 1}};
    case StepKind::Replace: return {{"folder", true, 1}, {"new", true, 1}};
    case StepKind::Aside: return {{"file", true, 2}};
    }
    return {};
}

// Whether the entries make a step of the kind (each op and the names it
// needs, no name twice).
bool wellFormed(const StepJournal& j)
{
    std::set<std::string> names;
    for (const StepEntry& e : j.entries) {
        if (!IsPlainName(e.name) || !names.insert(e.name).second)
            return false;
        // Group and Aside entries pair a name with its write temporary; the entries of the other
        // kinds must carry no second name.
        const bool twoNames = j.kind == StepKind::Group || j.kind == StepKind::Aside;
        if (twoNames ? !isTemporaryOf(e.other, e.name) : !e.other.empty())
            return false;
    }
    switch (j.kind) {
    case StepKind::Group:
        return !j.entries.empty() && j.target.empty() && j.aside.empty();
    case StepKind::Move:
        // An empty target is legal and stands for "target parent"; the aside name is required. A
        // Move may have no entries at all.
        return IsPlainName(j.aside) && (j.target.empty() || IsPlainName(j.target));
    case StepKind::Replace: {
        int folders = 0, news = 0;
        // Whatever is not "folder" counts as "new", which holds because the parser has already
        // limited the ops to those of shapesOf.
        for (const StepEntry& e : j.entries)
            (e.op == "folder" ? folders : news) += 1;
        // The aside name must differ from both entries, as all three would otherwise not be
        // distinct names.
        return folders == 1 && news == 1 && IsPlainName(j.aside) && j.target.empty() && !names.count(j.aside);
    }
    case StepKind::Aside:
        return j.entries.size() == 1 && j.target.empty() && j.aside.empty();
    }
    return false;
}

} // namespace

// A plain name is a single path component. Without the tests for ".", ".." and '/', a name read
// from a journal could lead out of the folder it is joined to.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Checks nothing itself: a journal that breaks the rules of wellFormed is still written, and
// ParseStepJournal then refuses it.
std::string StepJournalText(const StepJournal& j)
{
    std::string text(kHeader);
    for (const auto& k : kKinds)
        if (k.kind == j.kind)
            text += k.word;
    text += "\n";
    if (j.kind == StepKind::Move)
        text += j.target.empty() ? std::string("target parent\n") : "target beside " + escaped(j.target) + "\n";
    if (j.kind == StepKind::Move || j.kind == StepKind::Replace)
        text += "aside " + escaped(j.aside) + "\n";
    for (const StepEntry& e : j.entries) {
        text += e.op + " " + std::to_string(e.id.dev) + " " + std::to_string(e.id.ino) + " " + escaped(e.name);
        if (!e.other.empty())
            text += " " + escaped(e.other);
        text += "\n";
    }
    return text;
}

bool ParseStepJournal(const std::string& text, StepJournal& j)
{
    j = {};
    // Written whole and synced before the step's first rename: a text that
    // does not end its last line is no journal of ours.
    if (text.empty() || text.back() != '\n' || text.size() > kStepJournalMostBytes)
        return false;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        // The text is known to end in a newline, so find succeeds for each start inside it.
        const std::size_t nl = text.find('\n', start);
        lines.push_back(std::string_view(text).substr(start, nl - start));
        start = nl + 1;
    }
    if (lines.front().substr(0, kHeader.size()) != kHeader)
        return false;
    const std::string_view kindWord = lines.front().substr(kHeader.size());
    bool known = false;
    for (const auto& k : kKinds)
        if (kindWord == k.word) {
            j.kind = k.kind;
            known = true;
        }
    if (!known)
        return false;
    const std::vector<Shape> shapes = shapesOf(j.kind);
    bool haveTarget = false, haveAside = false;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string_view> w = words(lines[n]);
        // A second "target" or "aside" line is not taken here; it falls through to the shape
        // lookup, where neither word is an op, and so fails the parse.
        if (j.kind == StepKind::Move && w[0] == "target" && !haveTarget) {
            haveTarget = true;
            if (w.size() == 2 && w[1] == "parent")
                continue;
            if (w.size() == 3 && w[1] == "beside" && unescaped(w[2], j.target))
                continue;
            return false;
        }
        if ((j.kind == StepKind::Move || j.kind == StepKind::Replace) && w[0] == "aside" && !haveAside) {
            haveAside = true;
            if (w.size() != 2 || !unescaped(w[1], j.aside))
                return false;
            continue;
        }
        const Shape* shape = nullptr;
        for (const Shape& s : shapes)
            if (w[0] == s.op)
                shape = &s;
        // A "put" of a Group needs five words: op, device, inode, name and temporary. A "move"
        // needs four.
        if (!shape || w.size() != static_cast<std::size_t>(3 + shape->names))
            return false;
        StepEntry e;
        e.op = std::string(w[0]);
        if (!parseCount(w[1], e.id.dev) || !parseCount(w[2], e.id.ino) || !unescaped(w[3], e.name) ||
            (shape->names == 2 && !unescaped(w[4], e.other)))
            return false;
        j.entries.push_back(std::move(e));
    }
    // A missing target line has to be caught here, because wellFormed reads an empty target as the
    // parent. A missing aside line needs no such test: its empty name is refused there.
    if (j.kind == StepKind::Move && !haveTarget)
        return false;
    return wellFormed(j);
}

std::string NamesPresentText(const NamesPresent& record)
{
    std::string text(kNamesHeader);
    text += "\n";
    for (const std::string& p : record.patterns)
        text += "pattern " + escaped(p) + "\n";
    for (const std::string& n : record.names)
        text += "name " + escaped(n) + "\n";
    for (const std::string& m : record.made)
        text += "made " + escaped(m) + "\n";
    for (const std::string& r : record.rewrites)
        text += "rewrites " + escaped(r) + "\n";
    return text;
}

// Patterns pass through the same decoding as names, so each must be a plain name too. Order and
// duplicates within a list are kept, and a record with the header alone is valid. The size limit
// of the step journals is not applied.
bool ParseNamesPresent(const std::string& text, NamesPresent& record)
{
    record = {};
    if (text.empty() || text.back() != '\n')
        return false;
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view line = std::string_view(text).substr(start, nl - start);
        start = nl + 1;
        if (first) {
            first = false;
            if (line != kNamesHeader)
                return false;
            continue;
        }
        const std::vector<std::string_view> w = words(line);
        std::string name;
        if (w.size() != 2 || !unescaped(w[1], name))
            return false;
        if (w[0] == "pattern")
            record.patterns.push_back(std::move(name));
        else if (w[0] == "name")
            record.names.push_back(std::move(name));
        else if (w[0] == "made")
            record.made.push_back(std::move(name));
        else if (w[0] == "rewrites")
            record.rewrites.push_back(std::move(name));
        else
            return false;
    }
    return true;
}

namespace {

constexpr std::string_view kPublishHeader = "NIVOR2 cut step publish";
constexpr std::string_view kPublishedHeader = "NIVOR2 run published";

std::string idText(const FileIdentity& id) { return std::to_string(id.dev) + " " + std::to_string(id.ino); }

// Each component brings its own leading blank, so the result can be appended straight after the
// target number.
std::string componentsText(const std::vector<std::string>& comps)
{
    std::string text;
    for (const std::string& c : comps)
        text += " " + escaped(c);
    return text;
}

// The lines of a text written whole: false for one whose last line is cut.
bool wholeLines(const std::string& text, std::vector<std::string_view>& lines)
{
    // Because an empty text is refused, success means at least one line, and callers may use
    // lines.front().
    if (text.empty() || text.back() != '\n' || text.size() > kStepJournalMostBytes)
        return false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(std::string_view(text).substr(start, nl - start));
        start = nl + 1;
    }
    return true;
}

// Target numbers count from 1. With no target declared yet, most is 0 and any number is refused.
bool parseTargetNumber(std::string_view word, std::size_t most, std::size_t& out)
{
    unsigned long long n = 0;
    if (!parseCount(word, n) || n < 1 || n > most)
        return false;
    out = static_cast<std::size_t>(n);
    return true;
}

// Unlike parseCount this lets a minus through; callers for which a negative value makes no sense
// test for it themselves.
bool parseSigned(std::string_view word, long long& out)
{
    return !word.empty() && word[0] != '+' && ParseLong(word, out) == NumberStatus::Ok;
}

} // namespace

std::string PublishJournalText(const PublishJournal& j)
{
    std::string text(kPublishHeader);
    text += "\n";
    for (std::size_t k = 0; k < j.targets.size(); ++k)
        text += "into " + std::to_string(k + 1) + componentsText(j.targets[k].into) + "\n";
    // A "from" line without components would have two words and be refused by the parser, so an
    // empty one is left out and reads back as empty.
    for (std::size_t k = 0; k < j.targets.size(); ++k)
        if (!j.targets[k].from.empty())
            text += "from " + std::to_string(k + 1) + componentsText(j.targets[k].from) + "\n";
    for (const PublishEntry& e : j.entries) {
        // e.target is already counted from 1 and is written as it stands, unlike the index k
        // above.
        text += e.op + " " + std::to_string(e.target) + " " + idText(e.id) + " " + escaped(e.name);
        if (e.op == "put")
            text += " " + escaped(e.dest) + " " + idText(e.replaces);
        text += "\n";
    }
    return text;
}

bool ParsePublishJournal(const std::string& text, PublishJournal& j)
{
    j = {};
    std::vector<std::string_view> lines;
    if (!wholeLines(text, lines) || lines.front() != kPublishHeader)
        return false;
    // Kept as long as j.targets, one flag for each, so that a second "from" for the same target is
    // refused.
    std::vector<bool> fromSeen;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string_view> w = words(lines[n]);
        if (w[0] == "into" || w[0] == "from") {
            if (w.size() < 3)
                return false;
            std::vector<std::string> comps;
            for (std::size_t k = 2; k < w.size(); ++k) {
                std::string c;
                if (!unescaped(w[k], c))
                    return false;
                comps.push_back(std::move(c));
            }
            std::size_t t = 0;
            if (w[0] == "into") {
                // Numbered in order, all before the first "from" or entry.
                if (!j.entries.empty() || !parseTargetNumber(w[1], j.targets.size() + 1, t) ||
                    t != j.targets.size() + 1 || std::find(fromSeen.begin(), fromSeen.end(), true) != fromSeen.end())
                    return false;
                j.targets.push_back({std::move(comps), {}});
                fromSeen.push_back(false);
            } else {
                if (!j.entries.empty() || !parseTargetNumber(w[1], j.targets.size(), t) || fromSeen[t - 1])
                    return false;
                fromSeen[t - 1] = true;
                j.targets[t - 1].from = std::move(comps);
            }
            continue;
        }
        PublishEntry e;
        e.op = std::string(w[0]);
        // "put" has eight words: op, target, device, inode, name, destination, and the device and
        // inode of what it replaces. "remove" stops after the name. Zero marks an unknown op.
        const std::size_t want = e.op == "put" ? 8 : e.op == "remove" ? 5 : 0;
        if (want == 0 || w.size() != want || !parseTargetNumber(w[1], j.targets.size(), e.target) ||
            !parseCount(w[2], e.id.dev) || !parseCount(w[3], e.id.ino) || !unescaped(w[4], e.name))
            return false;
        if (e.op == "put" &&
            (!unescaped(w[5], e.dest) || !parseCount(w[6], e.replaces.dev) || !parseCount(w[7], e.replaces.ino)))
            return false;
        j.entries.push_back(std::move(e));
    }
    if (j.targets.empty())
        return false;
    // No entry of the run's copy and no name of a target twice.
    std::set<std::pair<std::size_t, std::string>> sources, dests;
    for (const PublishEntry& e : j.entries) {
        // A "remove" claims its own name in the target, so putting a file to "b" and removing "b"
        // in the same target is refused. The same name under two target numbers is accepted.
        const std::string& dest = e.op == "put" ? e.dest : e.name;
        if (!dests.insert({e.target, dest}).second)
            return false;
        if (e.op == "put" && !sources.insert({e.target, e.name}).second)
            return false;
    }
    return true;
}

std::string PublishedRecordText(const std::vector<PublishedFile>& files)
{
    std::string text(kPublishedHeader);
    text += "\n";
    for (const PublishedFile& f : files) {
        // Any kind other than Beside and Kept is written as "file".
        const char* kind = f.kind == PublishedFile::Kind::Beside ? "beside"
                           : f.kind == PublishedFile::Kind::Kept ? "kept"
                                                                 : "file";
        text += std::string(kind) + " " + idText(f.id) + " " + std::to_string(f.size) + " " +
                std::to_string(f.mtimeNs) + " " + (f.ctimeNs >= 0 ? std::to_string(f.ctimeNs) + " " : std::string()) +
                escaped(f.name) + "\n";
    }
    return text;
}

bool ParsePublishedRecord(const std::string& text, std::vector<PublishedFile>& files)
{
    files.clear();
    std::vector<std::string_view> lines;
    if (!wholeLines(text, lines) || lines.front() != kPublishedHeader)
        return false;
    std::set<std::string> names;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string_view> w = words(lines[n]);
        PublishedFile f;
        if (w[0] == "beside")
            f.kind = PublishedFile::Kind::Beside;
        else if (w[0] == "kept")
            f.kind = PublishedFile::Kind::Kept;
        else if (w[0] != "file")
            return false;
        // An entry of an older record, or one written before its publish
        // ended, goes without its change time.
        const bool withChange = w.size() == 7;
        if (!(withChange || w.size() == 6) || !parseCount(w[1], f.id.dev) ||
            !parseCount(w[2], f.id.ino) || !parseSigned(w[3], f.size) || f.size < 0 || !parseSigned(w[4], f.mtimeNs) ||
            (withChange && (!parseSigned(w[5], f.ctimeNs) || f.ctimeNs < 0)) || !unescaped(w.back(), f.name) ||
            !names.insert(f.name).second)
            return false;
        files.push_back(std::move(f));
    }
    return true;
}

namespace {

constexpr std::string_view kMarkHeader = "NIVOR2 run folder";
constexpr std::string_view kScenarioIdHeader = "NIVOR2 scenario id";

// Guards the words that a run mark holds unescaped; a blank inside one would shift the words after
// it.
bool oneWord(std::string_view w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

} // namespace

// Exactly 32 lower-case hex digits. Upper case is refused, so one id has a single spelling and can
// be compared as text.
bool IsScenarioId(std::string_view id)
{
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Gives an empty text when a field could not be read back, so the caller has to test for that
// before writing. The mark has four lines: the header, "scenario <id>", "made by <boot> <space>
// <pid> held" (or "unheld"), and "of <name>".
std::string RunMarkText(const RunMark& m)
{
    if (!IsPlainName(m.scenario) || !IsScenarioId(m.id) || !oneWord(m.boot) || !oneWord(m.space))
        return {};
    return std::string(kMarkHeader) + "\nscenario " + m.id + "\nmade by " + m.boot + " " + m.space + " " +
           std::to_string(m.pid) + (m.held ? " held\n" : " unheld\n") + "of " + escaped(m.scenario) + "\n";
}

bool ParseRunMark(const std::string& text, RunMark& m)
{
    m = {};
    std::vector<std::string_view> lines;
    // The order of these tests matters: the line count comes before the indexing, and each prefix
    // before the substr behind it, which would throw std::out_of_range on a shorter line.
    if (!wholeLines(text, lines) || lines.size() != 4 || lines[0] != kMarkHeader ||
        lines[1].substr(0, 9) != "scenario " || !IsScenarioId(lines[1].substr(9)) ||
        lines[2].substr(0, 8) != "made by ")
        return false;
    // The prefix is cut off first because "made by " holds a blank itself and would count as two
    // words.
    const std::vector<std::string_view> w = words(lines[2].substr(8));
    if (w.size() != 4 || !oneWord(w[0]) || !oneWord(w[1]) || !parseSigned(w[2], m.pid) ||
        (w[3] != "held" && w[3] != "unheld") || lines[3].substr(0, 3) != "of " ||
        !unescaped(lines[3].substr(3), m.scenario))
        return false;
    m.id = std::string(lines[1].substr(9));
    m.boot = std::string(w[0]);
    m.space = std::string(w[1]);
    m.held = w[3] == "held";
    return true;
}

std::string ScenarioIdText(const std::string& id)
{
    // As with RunMarkText, an invalid id gives an empty text, which ParseScenarioId refuses.
    return IsScenarioId(id) ? std::string(kScenarioIdHeader) + "\n" + id + "\n" : std::string();
}

bool ParseScenarioId(const std::string& text, std::string& id)
{
    id.clear();
    std::vector<std::string_view> lines;
    // Exactly the header and the id; a further line, even an empty one, makes the text invalid and
    // leaves id empty.
    if (!wholeLines(text, lines) || lines.size() != 2 || lines[0] != kScenarioIdHeader || !IsScenarioId(lines[1]))
        return false;
    id = std::string(lines[1]);
    return true;
}

} // namespace nivor
