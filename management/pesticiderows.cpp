/*
 * Converts between the parallel arrays of the management record and grid rows of text. Reading
 * looks up the chemical index through the slot number in the site record; storing goes the other
 * way through a callback, which lets the caller create a slot when needed. Combo cells hold
 * 0-based indices and the record 1-based codes.
 */
#include "management/pesticiderows.h"

#include "management/operationdate.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"

#include <algorithm>
#include <memory>

const char* const kPesticideMethodList =
    "Surface Broadcast\tIncorporated Broadcast\tFoliar Application\tIrrigation Water\t"
    "Microencapsulated Slow Release\tIncorporated Microencapsules\tSoil Surface\tFumigation\t";

// Matches the fifth method by its start and the sixth by its end. "Incorporated Broadcast" shares
// only the first word of the sixth and does not match.
bool IsMicroencapsulated(const std::string& t)
{
    const std::string tail = "capsules";
    return t.rfind("Micro", 0) == 0 ||
           (t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0);
}

std::vector<GridRow> PesticideRowsFrom(const CMasterm& m, const CMasterp& p)
{
    std::vector<GridRow> rows;
    for (int i = 0; i < m.PesticideAppCount(); ++i) {
        GridRow r(kPestColumns);
        const int slot = m.iapp[i] - 1;
        r[kPestCrop - 1] = IntToStr(m.ippl[i] - 1);
        // A slot number outside the used slots shows as the blank entry instead of reading past
        // them.
        r[kPestChemical - 1] = slot >= 0 && slot < p.PesticideCount() ? IntToStr(p.pestDbIndex[slot]) : "0";
        r[kPestTiming - 1] = IntToStr(m.iwpest[i] - 1);
        r[kPestOffset - 1] = OffsetCellValue(m.ipoff[i], m.iwpest[i] >= kSpecificDateTiming);
        r[kPestMethod - 1] = IntToStr(m.ipmeth[i] - 1);
        r[kPestAmount - 1] = FloatToRoundTripStr(m.app[i]);
        if (m.ipmeth[i] >= kFirstReleaseMethod)
            r[kPestRelease - 1] = FloatToRoundTripStr(m.pdr[i]);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Text that is no integer and negative numbers also give 0, so callers need to test only for that.
int ChemicalOf(const GridRow& row)
{
    int c = 0;
    return ParseInt(CellOf(row, kPestChemical), c) == NumberStatus::Ok && c > 0 ? c : 0;
}

PesticideStore StorePesticideRows(const std::vector<GridRow>& rows, CMasterm& man,
                                  const std::function<int(int chemical)>& slotOf)
{
    // Filled as a copy and assigned at the end, so a refusal halfway leaves no partly stored rows.
    auto m = std::make_unique<CMasterm>(man);
    // Rows past the 200th are not stored.
    const int n = std::min(int(rows.size()), kMaxPesticideRows);
    m->napp = n;
    for (int i = 0; i < n; ++i) {
        const GridRow& r = rows[std::size_t(i)];
        const int chemical = ChemicalOf(r);
        if (chemical == 0)
            return {PesticideStore::NoChemical, i + 1};
        const int slot = slotOf(chemical);
        if (slot < 0)
            return {PesticideStore::NoSlot, i + 1};
        m->ippl[i] = CodeOf(r, kPestCrop);
        m->iapp[i] = slot + 1;
        m->iwpest[i] = CodeOf(r, kPestTiming);
        if (!StoreOffsetCell(CellOf(r, kPestOffset), m->iwpest[i] >= kSpecificDateTiming, m->ipoff[i]))
            return {PesticideStore::NoDate, i + 1};
        m->ipmeth[i] = CodeOf(r, kPestMethod);
        m->app[i] = StrToFloat(CellOf(r, kPestAmount));
        m->pdr[i] = StrToFloat(CellOf(r, kPestRelease));
    }
    man = *m;
    return {};
}
