/*
 * Converts manure applications between the record's parallel arrays and grid rows, and adjusts the
 * site's residue pool ratios to them. Choices are stored as 1-based codes but shown as 0-based
 * list positions. Amounts and ratios go through one table of columns and fields that both
 * directions share. Storing works on a copy of the record, which replaces the original after the
 * last row has been read.
 */
#include "management/manurerows.h"

#include "management/operationdate.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/strformat.h"

#include <algorithm>
#include <memory>

// The order is part of the saved data: a record stores the position plus one, so Dairy Cattle at
// position 3 is saved as 4. Moving an entry would change the meaning of existing records.
const std::array<ManureSource, 15> kManureSources = {{
    {"Beef Cattle/Bedding", 19},
    {"Beef Cattle", 20},
    {"Dairy Cattle/Bedding", 18},
    {"Dairy Cattle", 16},
    {"Swine/Bedding", 18},
    {"Swine", 14},
    {"Chicken/Litter", 11},
    {"Chicken", 11},
    {"Turkey/Litter", 12},
    {"Turkey", 9},
    {"Sheep/Bedding", 16},
    {"Sheep", 12},
    {"Horse/Bedding", 24},
    {"Horse", 24},
    {"Bedding/Litter/Other", 0},
}};

const char* const kManureMethodList = "Surface Broadcast\tIncorporated Broadcast\tInjected\tIrrigation Water\t";
const char* const kManureDecayList = "Based on C/N\t0% to fast pool\t25% to fast pool\t50% to fast pool\t"
                                     "75% to fast pool\t100% to fast pool\t";

std::string ManureSourceList()
{
    std::string list;
    for (const ManureSource& s : kManureSources)
        list += std::string(s.name) + "\t";
    return list;
}

namespace {

// The columns 6 to 15 with their fields, in column order.
struct AmountColumn {
    int col;
    // Points to a whole array of CMasterm, so one loop can reach the same row in ten different
    // fields.
    float (CMasterm::*field)[200];
};
const AmountColumn kAmounts[] = {
    {kManAmmonium, &CMasterm::amnh4},       {kManWaste, &CMasterm::amow},
    {kManBedding, &CMasterm::ambed},        {kManBeddingCN, &CMasterm::cnbed},
    {kManWasteCN, &CMasterm::cnmanr},       {kManCarbonFraction, &CMasterm::fcmanr},
    {kManPhosphorus, &CMasterm::Mantpper},  {kManWeip, &CMasterm::Manweipper},
    {kManWeop, &CMasterm::Manweopper},      {kManWater, &CMasterm::Manwcper},
};

} // namespace

std::vector<GridRow> ManureRowsFrom(const CMasterm& m)
{
    std::vector<GridRow> rows;
    for (int i = 0; i < m.ManureCount(); ++i) {
        GridRow r(kManColumns);
        r[kManCrop - 1] = IntToStr(m.impl[i] - 1);
        r[kManSource - 1] = IntToStr(m.imtype[i] - 1);
        r[kManTiming - 1] = IntToStr(m.iwmanr[i] - 1);
        // The timing decides how the pair is read: as a plain number of days, or as day of year
        // and year.
        r[kManOffset - 1] = OffsetCellValue(m.imoff[i], m.iwmanr[i] >= kSpecificDateTiming);
        r[kManMethod - 1] = IntToStr(m.immeth[i] - 1);
        for (const AmountColumn& a : kAmounts)
            r[std::size_t(a.col - 1)] = FloatToRoundTripStr((m.*a.field)[i]);
        r[kManDecay - 1] = IntToStr(m.Mandecomp[i] - 1);
        rows.push_back(std::move(r));
    }
    return rows;
}

int StoreManureRows(const std::vector<GridRow>& rows, CMasterm& man)
{
    auto m = std::make_unique<CMasterm>(man);
    // Rows beyond the 200 that the arrays hold are dropped.
    const int n = std::min(int(rows.size()), kMaxManureRows);
    m->nappm = n;
    for (int i = 0; i < n; ++i) {
        const GridRow& r = rows[std::size_t(i)];
        m->impl[i] = CodeOf(r, kManCrop);
        m->imtype[i] = CodeOf(r, kManSource);
        m->iwmanr[i] = CodeOf(r, kManTiming);
        // Depends on the timing code stored just above. Leaving here discards the copy, so rows
        // already converted do not reach the caller's record.
        if (!StoreOffsetCell(CellOf(r, kManOffset), m->iwmanr[i] >= kSpecificDateTiming, m->imoff[i]))
            return i + 1;
        m->immeth[i] = CodeOf(r, kManMethod);
        for (const AmountColumn& a : kAmounts)
            (m.get()->*a.field)[i] = StrToFloat(CellOf(r, a.col));
        m->Mandecomp[i] = CodeOf(r, kManDecay);
    }
    man = *m;
    return 0;
}

std::string LowerPoolRatios(const CMasterm& m, CMasterp& site)
{
    const float slow = site.cn[0], fast = site.cn[1];
    // Manure is compared with the lower pool alone: with pools at 12 and 25, a ratio of 20 changes
    // nothing, while 11 lowers the 12 to 11 and leaves the 25.
    const float pool = std::min(slow, fast);
    float lowest = pool;
    for (int i = 0; i < m.ManureCount(); ++i) {
        if (m.ambed[i] > 0 && m.cnbed[i] > 0)
            lowest = std::min(lowest, m.cnbed[i]);
        if (m.amow[i] > 0 && m.cnmanr[i] > 0)
            lowest = std::min(lowest, m.cnmanr[i]);
    }
    if (!(pool > lowest))
        return {};
    // With equal pools this branch wins, so the slow pool is lowered and the fast one keeps its
    // ratio.
    if (pool == slow) {
        site.cn[0] = lowest;
        return "Manure CN values less than Slow Pool CN\n Slow Pool CN Changed to: " + nivor::StrFormat(" %.2f", double(lowest));
    }
    site.cn[1] = lowest;
    return "Manure CN values less than Fast Pool CN\n Fast Pool CN Changed to: " + nivor::StrFormat(" %.2f", double(lowest));
}
