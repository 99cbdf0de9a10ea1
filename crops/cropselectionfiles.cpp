/*
 * Reads the crop files of a scenario folder into list entries and carries the selection between
 * its forms: entries, one tab-joined string, the record's crop slots and the saved selection file.
 * In the crop files other than the cultivars a "=" marks headings and the end of a list, and
 * CleanEntry removes the characters that would break an entry. A selected entry has its id in
 * front and its name from index 6 on; storing and renumbering both depend on that layout.
 * RenumberScenarioCropSelection joins the steps: load, renumber, check the limit, save.
 */
#include "crops/cropselectionfiles.h"

#include "crops/cropids.h"
#include "crops/cultivar.h"
#include "crops/customcrop.h"
#include "crops/genericcropset.h"
#include "crops/hermescrop.h"
#include "crops/plgenfile.h"
#include "crops/plnameupdate.h"
#include "crops/quickcrops.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <algorithm>
#include <memory>

namespace {

// Upper case on purpose: HasNonBaseCropName compares with the case as written, while
// UpgradedIdLine raises a line to upper case before it searches.
constexpr const char* kBaseCrops[] = {"CORN", "SOYBEAN", "WHEAT", "COTTON"};
// The order in which a line without a base name second is searched.
constexpr const char* kBaseSearchOrder[] = {"CORN", "SOYBEAN", "COTTON", "WHEAT"};

bool HasEquals(const std::string& line)
{
    return line.find('=') != std::string::npos;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// A file line as a list entry: no CR, no tab.
std::string CleanEntry(std::string line)
{
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    // A tab separates entries in the joined selection, so one left inside a line would split the
    // crop in two there.
    for (char& c : line)
        if (c == '\t' || c == '\r')
            c = ' ';
    return line;
}

// The blank-separated words of a line.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    // Runs of blanks count as one separator, so "1001  CORN (A B)" gives "1001", "CORN", "(A" and
    // "B)". Leading and trailing blanks add no empty words.
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(' ', i);
        if (i == std::string::npos)
            break;
        const std::size_t end = line.find(' ', i);
        words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos)
            break;
        i = end;
    }
    return words;
}

// The name is matched without regard to case. A file that is missing and one that cannot be read
// both give found = false and an empty text; an empty file gives found = true.
std::string ReadText(const std::string& folder, const std::string& name, bool& found)
{
    std::string bytes;
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(folder, name));
    found = !path.empty() && nivor::ReadFileBytes(path, bytes).ok;
    return found ? bytes : std::string();
}

// Where the id lines of a generic crop file begin: after the leading "="
// lines, the count line (the first other line, or an empty one) and the
// separator line.
std::size_t FirstIdLine(const std::vector<std::string>& lines)
{
    std::size_t i = 0;
    while (i < lines.size() && !IsBlank(lines[i]) && HasEquals(lines[i]))
        ++i;
    // With three "=" lines i is 3, and the ids begin at index 5, past the count and the separator.
    // The limit keeps the result within a file that ends early, and the callers' loops then do
    // nothing.
    return std::min(lines.size(), i + 2);
}

// "plgen.dat" split at its line ends, each piece keeping its own end, so a
// rewrite keeps CR LF and a missing final line end as they were.
std::vector<std::string> LinesWithEnds(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        // The cut falls behind the line feed: "a\r\nb" becomes "a\r\n" and "b". Joining the pieces
        // gives the text back byte for byte.
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

// Brings an id line into the form with a base crop as its second word. Lines that have one there
// are just raised to upper case. Otherwise the base is looked for in the whole line, and the old
// name moves into the parentheses: "1001  MyCrop (Wheat late)" becomes "1001  WHEAT (MYCROP WHEAT
// LATE)".
std::string UpgradedIdLine(const std::string& line, int& counter)
{
    const std::vector<std::string> words = Words(line);
    const std::string name = words.size() > 1 ? nivor::ToUpperAscii(words[1]) : std::string();
    for (const char* base : kBaseCrops)
        if (name.find(base) != std::string::npos)
            return nivor::ToUpperAscii(line);
    const std::string upper = nivor::ToUpperAscii(line);
    // The first hit in this order wins, so a line that mentions both corn and wheat becomes a corn
    // crop.
    for (const char* base : kBaseSearchOrder) {
        if (upper.find(base) == std::string::npos)
            continue;
        std::string tag;
        if (const std::size_t open = upper.find('('); open != std::string::npos) {
            // Name and tag share 16 characters. MYCROP takes 6 and leaves 10 for the tag; a name
            // of 16 or more leaves none.
            const std::size_t room = name.size() < 16 ? 16 - name.size() : 0;
            tag = upper.substr(open + 1, room);
            tag = tag.substr(0, tag.find(')'));
        } else {
            // Without parentheses a running number makes the tag: "1002  Hybrid corn" becomes
            // "1002  CORN (HYBRID CUSTCROP 1)". The counter moves on just for such lines.
            tag = nivor::StrFormat("CustCrop %d", counter++);
        }
        // "%s  %s (%s %s)" of id, base crop, name and tag, built without a
        // format so that no byte of the line is lost.
        const std::string id = words.empty() ? std::string() : words[0];
        return nivor::ToUpperAscii(id + "  " + base + " (" + name + " " + tag + ")");
    }
    // No base crop anywhere in the line: it is raised to upper case and otherwise kept, so it
    // still counts as a non-base name at the next read.
    return upper;
}

} // namespace

const std::vector<CropSelectionSpecies>& CropSelectionSpeciesTable()
{
    // Built once, at the first call, and shared from then on, so the reference stays valid for the
    // callers.
    static const std::vector<CropSelectionSpecies> table = [] {
        std::vector<CropSelectionSpecies> t;
        for (int row = 0; row < kDssatSpeciesRows; ++row) {
            const DssatSpecies& s = DssatSpeciesRow(row);
            // The first two characters of the control file's name are the species code that
            // LoadDssatCultivars looks for in cultivar file names.
            const std::string code = std::string(s.controlFile).substr(0, 2);
            // The last row has a file but no species of the DSSAT lists.
            t.push_back({code, *s.name ? s.name : "apple", s.controlFile});
        }
        std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
        return t;
    }();
    return table;
}

// --- Generic crops -------------------------------------------------------------

bool HasNonBaseCropName(const std::string& idLine)
{
    // Only the second word counts, and case matters: "1001  Corn" is reported as non-base, which
    // is how it gets its upper case. A line with fewer than two words is reported too.
    const std::vector<std::string> words = Words(idLine);
    const std::string name = words.size() > 1 ? words[1] : std::string();
    for (const char* base : kBaseCrops)
        if (name.find(base) != std::string::npos)
            return false;
    return true;
}

std::string UpgradeGenericCropText(const std::string& text)
{
    // Two views of the same lines: bare, without line ends, serves to find the first id line;
    // pieces, with them, is what gets rewritten. They run in step, so an index into one fits the
    // other.
    std::vector<std::string> pieces = LinesWithEnds(text);
    std::vector<std::string> bare;
    for (const std::string& p : pieces)
        bare.push_back(CleanEntry(p.substr(0, p.size() - (!p.empty() && p.back() == '\n' ? 1 : 0))));
    int counter = 1;
    for (std::size_t i = FirstIdLine(bare); i < pieces.size() && !HasEquals(pieces[i]); ++i) {
        std::string& p = pieces[i];
        std::size_t body = p.size();
        if (body > 0 && p[body - 1] == '\n')
            --body;
        // Splits off the line end, so that just the text is rewritten and the original CR LF or LF
        // is put back behind it.
        while (body > 0 && p[body - 1] == '\r')
            --body;
        p = UpgradedIdLine(p.substr(0, body), counter) + p.substr(body);
    }
    return nivor::JoinPieces(pieces);
}

GenericCropList ReadGenericCropList(const std::string& text)
{
    GenericCropList list;
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::vector<std::string> custom;
    for (std::size_t i = FirstIdLine(lines); i < lines.size() && !HasEquals(lines[i]); ++i) {
        const std::string line = CleanEntry(nivor::TrimRight(lines[i]));
        if (IsBlank(line))
            continue;
        if (HasNonBaseCropName(line))
            list.needsUpgrade = true;
        // Ids above 999 are custom crops. They are gathered apart and put ahead of the others
        // below, both groups in file order.
        if (CropId(line) > 999)
            custom.push_back(line);
        else
            list.entries.push_back(line);
    }
    list.noCustom = custom.empty();
    list.entries.insert(list.entries.begin(), custom.begin(), custom.end());
    return list;
}

GenericCropList LoadGenericCrops(const std::string& scenarioFolder, const std::string& databaseFolder)
{
    bool found = false;
    const std::string text = ReadText(scenarioFolder, kCropFileName, found);
    if (!found) {
        // The generic crop manager and the engine read the new file, so it
        // follows the crop file's layout: comment lines, count 0, separator
        // and the comment lines of every section.
        CropFile layout;
        const CropFileRead r = ReadCropFile(nivor::JoinPath(databaseFolder, kCropFileName), layout);
        GenericCropList none;
        // If the database's file is missing or cannot be read there is no layout to follow, so
        // nothing is written and the list comes back empty without an error.
        if (r.ok && !r.missing) {
            // Just the layout is taken over; the database's own crops do not go into the
            // scenario's file.
            layout.crops.clear();
            const nivor::FileResult w = nivor::WriteFileAtomic(
                nivor::ResolvePathNoCase(nivor::JoinPath(scenarioFolder, kCropFileName)), FormatCropFile(layout));
            if (!w.ok)
                none.error = "The scenario's generic crop file could not be made:\n" + w.error;
        }
        return none;
    }
    GenericCropList list = ReadGenericCropList(text);
    if (!list.needsUpgrade)
        return list;
    const std::string upgraded = UpgradeGenericCropText(text);
    // A line without any base crop asks for an upgrade at every read. Once the text no longer
    // changes, this keeps the file from being written again each time.
    if (upgraded == text)
        return list;
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(scenarioFolder, kCropFileName));
    if (!nivor::WriteFileAtomic(path, upgraded).ok)
        return list; // the old lines stay listed, as the file still holds them
    // Listed from the new text, so that the entries shown match the lines now in the file.
    return ReadGenericCropList(upgraded);
}

// --- DSSAT cultivars -------------------------------------------------------------

std::vector<std::string> ListCultivars(const std::string& cultivarText, const std::string& speciesName)
{
    std::vector<std::string> entries;
    const std::vector<std::string> lines = nivor::SplitLines(cultivarText);
    // The first line is passed over unread, then the block of lines holding a "!" that follows it.
    // An empty line ends that block.
    std::size_t i = 1;
    while (i < lines.size() && !lines[i].empty() && lines[i].find('!') != std::string::npos)
        ++i;
    for (; i < lines.size(); ++i) {
        const std::string line = CleanEntry(lines[i]);
        // Column headers and comments among the cultivars are no cultivars,
        // as the DSSAT dialog reads the file.
        if (!IsBlank(line) && line[0] != '@' && line[0] != '!' && line[0] != '*')
            entries.push_back(speciesName + " " + line.substr(0, kCultivarNameWidth));
    }
    return entries;
}

SourceList LoadDssatCultivars(const std::string& scenarioFolder)
{
    SourceList list;
    for (const std::string& file : nivor::FindFilesToList(scenarioFolder, "*.cul", nivor::FindKind::Files)) {
        const std::string lower = nivor::ToLowerAscii(file);
        for (const CropSelectionSpecies& s : CropSelectionSpeciesTable()) {
            // The code may stand anywhere in the file name, and the name is in lower case for the
            // comparison.
            if (lower.find(s.code) == std::string::npos)
                continue;
            bool controlFound = false, cultivarFound = false;
            // The text is not used; the call just tells whether the species' control file can be
            // read. Cultivars without it are not offered.
            ReadText(scenarioFolder, s.controlFile, controlFound);
            const std::string text = ReadText(scenarioFolder, file, cultivarFound);
            if (!controlFound || !cultivarFound)
                continue;
            // One readable pair of files is enough to leave add mode, even if it holds no
            // cultivar.
            list.addMode = false;
            for (std::string& e : ListCultivars(text, s.name))
                list.entries.push_back(std::move(e));
        }
    }
    return list;
}

// --- HERMES crops ------------------------------------------------------------------

HermesCropList ReadHermesCropList(const std::string& text)
{
    HermesCropList list;
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::size_t i = 0;
    while (i < lines.size() && !IsBlank(lines[i]) && HasEquals(lines[i]))
        ++i;
    // The file ended within its heading lines: there is no count to read, and the page leaves its
    // button caption alone.
    if (i == lines.size()) {
        list.headerOnly = true;
        return list;
    }
    int count = 0;
    // A count line that does not begin with a usable number counts as 0, which means add mode.
    if (ParseLeadingInt(lines[i], count) != NumberStatus::Ok)
        count = 0;
    for (++i; i < lines.size() && !HasEquals(lines[i]); ++i) {
        const std::string line = CleanEntry(lines[i]);
        if (!IsBlank(line))
            list.entries.push_back(line);
    }
    // The mode follows the count in the file, not the number of lines found. The lines are listed
    // in either case.
    list.addMode = count == 0;
    return list;
}

HermesCropList LoadHermesCrops(const std::string& scenarioFolder)
{
    bool found = false;
    const std::string text = ReadText(scenarioFolder, kHermesFile, found);
    return found ? ReadHermesCropList(text) : HermesCropList{};
}

// --- Quick crops -------------------------------------------------------------------

std::vector<std::string> ReadQuickCropList(const std::string& text)
{
    std::vector<std::string> entries;
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::size_t i = 0;
    while (i < lines.size() && HasEquals(lines[i]))
        ++i;
    // The ++i passes over the line after the headings without reading it; the entries run from
    // there to the next "=" line or the end of the file.
    for (++i; i < lines.size() && !HasEquals(lines[i]); ++i) {
        const std::string line = CleanEntry(nivor::TrimRight(lines[i]));
        if (!IsBlank(line))
            entries.push_back(line);
    }
    return entries;
}

// Finds the turf marked with "=*" and returns the text after the line's first word: "=*1 Bermuda
// grass" gives "Bermuda grass". A marked line of a single word gives an empty name. If several
// lines are marked, the last one decides.
std::string ReadChosenTurf(const std::string& text)
{
    std::string chosen;
    for (const std::string& raw : nivor::SplitLines(text)) {
        const std::string line = CleanEntry(raw);
        if (line.size() < 2 || line.find("=*") == std::string::npos)
            continue;
        const std::size_t first = line.find_first_not_of(' ');
        const std::size_t afterWord = line.find(' ', first);
        chosen = afterWord == std::string::npos ? std::string() : nivor::Trim(line.substr(afterWord));
    }
    return chosen;
}

SourceList LoadQuickPlants(const std::string& scenarioFolder)
{
    bool found = false;
    const std::string text = ReadText(scenarioFolder, kQuickPlants.dataFile, found);
    // A file that is there turns add mode off, even when no plant is listed in it.
    return found ? SourceList{ReadQuickCropList(text), false} : SourceList{};
}

PerennialList LoadPerennials(const std::string& scenarioFolder)
{
    PerennialList list;
    bool found = false;
    std::string text = ReadText(scenarioFolder, kQuickTrees.dataFile, found);
    if (found) {
        list.entries = ReadQuickCropList(text);
        list.treesAdd = false;
    }
    text = ReadText(scenarioFolder, kQuickTurf.dataFile, found);
    if (!found)
        return list;
    std::string turf = ReadChosenTurf(text);
    // No turf is marked in the data file, so the name is looked up in the plant name file instead.
    // If that file is missing too, the list of names comes from an empty text.
    if (turf.empty()) {
        std::vector<std::string> names;
        for (const std::string& line : nivor::SplitLines(ReadText(scenarioFolder, kPlnameFile, found)))
            names.push_back(CleanEntry(line));
        turf = nivor::Trim(TurfFromPlname(names));
    }
    // The turf leaves add mode only when a name was found; for the trees above, the file alone is
    // enough.
    if (!turf.empty()) {
        list.entries.push_back(turf);
        list.turfAdd = false;
    }
    return list;
}

// --- The selected crops --------------------------------------------------------------

int SelectedCropId(const std::string& entry)
{
    // The id is read from the first four characters alone, which fits the four-digit form that
    // CropEntriesOfRecord writes, such as "0007".
    return CropId(entry.substr(0, 4));
}

std::vector<std::string> ReadCropSelection(const std::string& text)
{
    std::vector<std::string> entries;
    const std::vector<std::string> lines = nivor::SplitLines(text);
    // Starts at the second line: the first holds the count, which is not compared here. The
    // entries are simply the lines that are not blank.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string line = CleanEntry(lines[i]);
        if (!IsBlank(line))
            entries.push_back(line);
    }
    return entries;
}

std::vector<std::string> CropEntriesOfRecord(const CMasterm& m)
{
    std::vector<std::string> entries;
    for (int i = 0; i < m.CropCount(); ++i)
        entries.push_back(CleanEntry(nivor::StrFormat("%04d  %s", m.inxpl[i], RecordText(m.cropName[i]).c_str())));
    // Four digits and two blanks put the name at index 6, where SetRecordCrops cuts it out again:
    // id 7 with the name CORN gives "0007  CORN".
    return entries;
}

// Puts a tab behind each entry, the last one included: A and B become "A\tB\t". SplitSelectedCrops
// drops the empty piece this leaves at the end.
std::string JoinSelectedCrops(const std::vector<std::string>& entries)
{
    std::string s;
    for (const std::string& e : entries)
        s += e + '\t';
    return s;
}

std::vector<std::string> SplitSelectedCrops(const std::string& crops)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    // The <= lets start reach the end of the text, as it does after a closing tab. The piece is
    // then empty, is not added, and the loop stops because no further tab is found.
    while (start <= crops.size()) {
        const std::size_t tab = crops.find('\t', start);
        const std::string piece = crops.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (!piece.empty())
            entries.push_back(piece);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return entries;
}

std::vector<std::string> LoadCropSelection(const std::string& scenarioFolder, const CMasterm& m)
{
    bool found = false;
    const std::string text = ReadText(scenarioFolder, kCropSelectionFile, found);
    // The file goes before the record. A readable file without entries means that no crop is
    // selected; it does not fall back to the record.
    return found ? ReadCropSelection(text) : CropEntriesOfRecord(m);
}

std::string NumberedEntry(int id, const std::string& text)
{
    return nivor::StrFormat("%d  %s", id, text.c_str());
}

PerennialKind PerennialOf(const std::string& entry)
{
    const int id = CropId(entry);
    if (id >= kFirstQuickTurfId && id < kFirstQuickPlantId)
        return PerennialKind::QuickTurf;
    if (id >= kFirstQuickTreeId && id <= kLastHermesId)
        return PerennialKind::QuickTree;
    return PerennialKind::Other;
}

std::string CropSelectionError(const std::vector<std::string>& entries)
{
    const int n = int(entries.size());
    if (n <= kMaxSelectedCrops)
        return {};
    return nivor::StrFormat("At most %d crops can be simulated at one time; the list holds %d.\n"
                            "Remove some crops before applying.",
                            kMaxSelectedCrops, n);
}

void SetRecordCrops(const std::vector<std::string>& entries, CMasterm& m)
{
    // Limited to the number of crops the record takes, so that a longer list cannot write past it.
    // Slots from n on keep their old content; npl tells how many count.
    const int n = std::min(int(entries.size()), kMaxSelectedCrops);
    m.npl = n;
    for (int i = 0; i < n; ++i) {
        const std::string& e = entries[std::size_t(i)];
        m.inxpl[i] = SelectedCropId(e);
        // "1001  CORN" is longer than 6 characters, so the name is CORN, cut at kRecordCropName.
        // An entry that ends before index 7 gets an empty name.
        SetRecordText(m.cropName[i], e.size() > 6 ? e.substr(6, kRecordCropName) : std::string());
    }
}

std::vector<SideFile> CropSelectionToSave(const std::string& scenarioFolder, const std::vector<std::string>& entries)
{
    const int n = int(entries.size());
    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(scenarioFolder, kCropSelectionFile));
    std::string old;
    if (nivor::ReadFileBytes(path, old).ok) {
        // A file that holds this selection already is left as it is, its
        // time included, whatever its line ends.
        int oldCount = -1;
        // Both the count in the first line and the entries must agree. A file with the right crops
        // under a wrong count is written anew. An empty result tells the caller that there is
        // nothing to write.
        if (!old.empty() && ParseInt(nivor::Trim(nivor::SplitLines(old).front()), oldCount) == NumberStatus::Ok &&
            oldCount == n && ReadCropSelection(old) == entries)
            return {};
    }
    std::string text = nivor::StrFormat("%d\n", n);
    for (const std::string& e : entries)
        text += e + '\n';
    return {{path, std::move(text)}};
}

// Carries a selection over to new custom crop ids and keeps its order. Each entry is looked up
// once by its old id, so ids may change places: with 1001 to 1002 and 1002 to 1001 both entries
// come out right. Removed crops go to dropped, which is added to and not cleared.
std::vector<std::string> RenumberSelectedCrops(const std::vector<std::string>& entries,
                                               const std::map<int, int>& changes, std::vector<std::string>& dropped)
{
    std::vector<std::string> out;
    for (const std::string& e : entries) {
        const int id = SelectedCropId(e);
        // Other crops are not looked up at all, so they pass through unchanged even if their id
        // should appear in the map.
        const auto it = IsCustomGenericCropId(id) ? changes.find(id) : changes.end();
        if (it == changes.end()) {
            out.push_back(e);
        } else if (it->second == 0) {
            dropped.push_back(e);
        } else {
            // Custom generic ids have four digits, before and after.
            out.push_back(nivor::StrFormat("%04d", it->second) + e.substr(std::min<std::size_t>(4, e.size())));
        }
    }
    return out;
}

nivor::FileResult RenumberScenarioCropSelection(const std::string& scenarioFolder, const std::map<int, int>& changes,
                                                std::vector<std::string>& dropped)
{
    if (changes.empty())
        return {true, ""};
    auto saved = std::make_unique<CMasterm>();
    // Works on the record as saved in the folder, not on the one being edited in the open sheet,
    // so pending edits there are not written by this.
    if (const StoreResult r = LoadStore(*saved, scenarioFolder); !r.ok)
        return {false, r.message};
    const std::vector<std::string> before = LoadCropSelection(scenarioFolder, *saved);
    // Fills dropped before anything is saved, so the caller learns of the removed crops even when
    // a later step fails.
    const std::vector<std::string> after = RenumberSelectedCrops(before, changes, dropped);
    if (after == before)
        return {true, ""};
    // Renumbering does not lengthen a list, so this stops just a selection that was already too
    // long, before the record would cut it short.
    if (const std::string error = CropSelectionError(after); !error.empty())
        return {false, error};
    const std::vector<SideFile> file = CropSelectionToSave(scenarioFolder, after);
    // Must come before the image is made, so that the image holds the new crops. Record and
    // selection file then go out in one save call and name the same crops.
    SetRecordCrops(after, *saved);
    if (const StoreResult s = SaveStoreImages(scenarioFolder, {ImageOf(*saved)}, file); !s.ok)
        return {false, s.message};
    return {true, ""};
}
