/*
 * Runs one fuzz input through the pesticide list, the record reader and the slot operations, and
 * returns the first broken rule as text, or an empty string. CheckPestDatReaders is the entry: the
 * whole input serves as file text for the first two checks, and its first bytes as slot data for
 * the third. A later check runs only when the earlier ones found nothing.
 */
#include "management/fuzz/pestdatfuzzharness.h"

#include "management/pestdat.h"
#include "management/pesticideslots.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/recordutil.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace management {

namespace {

// Each entry ends with a tab and the blank first entry is a lone tab, so counting tabs counts
// entries: a text of five lines must give 1 + 3 = 4. Texts of two lines or fewer must give just
// the blank entry.
std::string CheckList(const std::string& text)
{
    const std::string list = PestChemicalList(text);
    if (list.empty() || list[0] != '\t' || list.back() != '\t')
        return "the list does not begin with its blank entry or end with a tab";
    const std::size_t lines = nivor::SplitLines(text).size();
    const std::size_t entries = std::size_t(std::count(list.begin(), list.end(), '\t'));
    if (entries != 1 + (lines > 2 ? lines - 2 : 0))
        return "list entries and chemical lines differ in number";
    // Starting at 1 steps over the blank entry's tab.
    std::size_t start = 1;
    for (std::size_t tab = list.find('\t', start); tab != std::string::npos; tab = list.find('\t', start)) {
        const std::string entry = list.substr(start, tab - start);
        if (entry.size() > kPestListName || entry.find('\n') != std::string::npos ||
            entry.find('\r') != std::string::npos)
            return "a list entry longer than 33 characters or holding a line end";
        start = tab + 1;
    }
    return {};
}

// Slot 0 gets marker values (99 and 7) and the record goes to slot 1 or 2, so a write to the wrong
// slot shows up. With c = 1 and seed 0 the slot is 1 + 1 % 2 = 2. The next chemical takes the
// other slot.
std::string CheckRecords(const std::string& text, uint8_t seed)
{
    // The count includes the header lines, so the last numbers tried may lie past the final
    // chemical.
    const int chemicals = int(std::min<std::size_t>(nivor::SplitLines(text).size(), 6));
    for (int c = 1; c <= chemicals; ++c) {
        auto p = std::make_unique<CMasterp>();
        p->npest = 1;
        p->pestDbIndex[0] = 99;
        p->ea[0] = 7;
        const int slot = 1 + (c + seed) % 2;
        const SlotResult r = ReadPesticideRecord(text, "pest.dat", c, *p, slot);
        if (r.kind == SlotResult::Unreadable) {
            if (!nivor::IsFileLineMessage(r.error, "pest.dat"))
                return "a chemical refused without file and line: " + r.error;
            // The record was made fresh for this chemical, so an untouched slot still has index 0
            // and an empty name.
            if (p->pestDbIndex[slot] != 0 || p->pestName[slot][0] != '\0')
                return "a refused chemical changed its slot";
            continue;
        }
        if (r.kind != SlotResult::Ok || r.slot != slot)
            return "a readable chemical did not take its slot";
        // The comparisons are exact, and since NaN differs from itself, a NaN coefficient or
        // half-life is reported too.
        if (p->pestDbIndex[slot] != c || RecordText(p->pestName[slot]).size() > 32 || p->halfbd[slot] != -1.0f ||
            p->ea[slot] != 54000.0f || p->rcoeff[slot] != p->pcoeff[slot] || p->halfr[slot] != p->halff[slot])
            return "a filled slot lacks its chemical or the new-slot values";
        if (p->pestDbIndex[0] != 99 || p->ea[0] != 7)
            return "filling a slot changed another";
    }
    return {};
}

// Kinds, formation processes and row chemicals from the input's first bytes.
std::string CheckSlotOperations(const uint8_t* data, std::size_t size)
{
    // One byte gives the slot count and three each give chemicals, kinds and processes, hence ten.
    // Any bytes after these, up to six, become row chemicals.
    if (size < 10)
        return {};
    auto p = std::make_unique<CMasterp>();
    p->npest = data[0] % 4;
    for (int s = 0; s < 3; ++s) {
        p->pestDbIndex[s] = 1 + data[1 + s] % 5;
        p->ipanc[s] = data[4 + s] % 3;
        p->ipcode3[s] = data[7 + s] % 3 == 0 ? 7 : -1;
    }
    std::vector<int> rows;
    for (std::size_t i = 10; i < std::min<std::size_t>(size, 16); ++i)
        rows.push_back(data[i] % 6);
    // With exactly ten bytes there are no rows, so every slot is an orphan and npest must drop to
    // 0.
    RemoveOrphanSlots(*p, rows);
    if (p->npest < 0 || p->npest > 3)
        return "npest outside 0-3 after removing orphans";
    for (int s = 0; s < p->npest; ++s)
        if (std::find(rows.begin(), rows.end(), p->pestDbIndex[s]) == rows.end())
            return "a slot left whose chemical no row holds";
    SortPesticideSlots(*p);
    // The parents are judged while ipanc still holds kinds, because EncodeParentKinds replaces
    // those with 1-based slot numbers. For slot index s, the value s + 1 means the slot itself,
    // which is tolerated only if the check had refused the record.
    const bool accepted = CheckDaughterParents(*p).empty();
    EncodeParentKinds(*p);
    for (int s = 0; s < p->npest; ++s) {
        if (p->ipanc[s] < 0 || p->ipanc[s] > s + 1)
            return "a stored parent slot outside the slots before it";
        if (accepted && p->ipanc[s] == s + 1)
            return "an accepted product stored as its own parent";
    }
    DecodeParentKinds(*p);
    return {};
}

} // namespace

std::string CheckPestDatReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem = CheckList(text);
    if (problem.empty())
        problem = CheckRecords(text, size ? data[0] : 0);
    if (problem.empty())
        problem = CheckSlotOperations(data, size);
    return problem;
}

} // namespace management
