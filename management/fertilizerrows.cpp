/*
 * Turns the fertiliser arrays of the management record into text rows for the grid and back, with
 * array index i matching row i. Both directions walk the same columns, so a column added to one
 * needs its partner in the other. Choice cells hold a position counted from 0, while the record
 * holds a code counted from 1.
 */
#include "management/fertilizerrows.h"

#include "management/operationdate.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"

#include <algorithm>
#include <memory>

// The order of the entries is part of the stored data: "BMP Options" stands sixth in the method
// list, which is kBmpMethod 6, so a new entry in the middle would change what existing records
// mean.
const char* const kFertilizerTimingList =
    "Preplant\tPreemergence\tPostemergence\tLayby\tSpecific Date\tSplit Applications\tChlorophyll Meter\t";
const char* const kFertilizerMethodList =
    "Surface Broadcast\tIncorporated Broadcast\tInjected\tInjected/N-Serve\tIrrigation Water\tBMP Options\t";
const char* const kBmpChemicalList = "NO3-N\tNH4-N\tNH4:NO3-N\tNH3-N\tNH3-Nserve\tUAN-N\t";
const char* const kBmpPlacementList = "Broadcast/Surface\tBroadcast/Incorporated\tInjected\tIrrigation Water\t";

std::vector<GridRow> FertilizerRowsFrom(const CMasterm& m)
{
    std::vector<GridRow> rows;
    for (int i = 0; i < m.FertilizerCount(); ++i) {
        GridRow r(kFertColumns);
        r[kFertCrop - 1] = IntToStr(m.ifpl[i] - 1);
        r[kFertTiming - 1] = IntToStr(m.iwfert[i] - 1);
        r[kFertOffset - 1] = OffsetCellValue(m.ifoff[i], m.iwfert[i] == kSpecificDateTiming);
        r[kFertMethod - 1] = IntToStr(m.ifmeth[i] - 1);
        r[kFertNitrate - 1] = FloatToRoundTripStr(m.fno3in[i]);
        r[kFertAmmonium - 1] = FloatToRoundTripStr(m.fnh4in[i]);
        r[kFertUrea - 1] = FloatToRoundTripStr(m.furein[i]);
        r[kFertSplitDays - 1] = IntToStr(m.idsplt[i]);
        r[kFertStarter - 1] = FloatToRoundTripStr(m.spltst[i]);
        r[kFertSplitMax - 1] = FloatToRoundTripStr(m.spltap[i]);
        r[kFertBmpChemical - 1] = IntToStr(m.ibmpap[i] - 1);
        r[kFertBmpMethod - 1] = IntToStr(m.ibmpmd[i] - 1);
        r[kFertPhosphorus - 1] = FloatToRoundTripStr(m.Fertp[i]);
        rows.push_back(std::move(r));
    }
    return rows;
}

int StoreFertilizerRows(const std::vector<GridRow>& rows, CMasterm& man)
{
    // Built on a copy so that a row refused half-way changes nothing.
    auto m = std::make_unique<CMasterm>(man);
    // Array entries from n on keep what the copied record held; nappf alone marks where the list
    // ends.
    const int n = std::min(int(rows.size()), kMaxFertilizerRows);
    m->nappf = n;
    for (int i = 0; i < n; ++i) {
        const GridRow& r = rows[std::size_t(i)];
        m->ifpl[i] = CodeOf(r, kFertCrop);
        // The timing has to be stored before the offset, because iwfert[i] decides whether the
        // offset cell is read as a specific date.
        m->iwfert[i] = CodeOf(r, kFertTiming);
        if (!StoreOffsetCell(CellOf(r, kFertOffset), m->iwfert[i] == kSpecificDateTiming, m->ifoff[i]))
            return i + 1;
        m->ifmeth[i] = CodeOf(r, kFertMethod);
        m->fno3in[i] = StrToFloat(CellOf(r, kFertNitrate));
        m->fnh4in[i] = StrToFloat(CellOf(r, kFertAmmonium));
        m->furein[i] = StrToFloat(CellOf(r, kFertUrea));
        m->idsplt[i] = StrToInt(CellOf(r, kFertSplitDays));
        m->spltst[i] = StrToFloat(CellOf(r, kFertStarter));
        m->spltap[i] = StrToFloat(CellOf(r, kFertSplitMax));
        m->ibmpap[i] = CodeOf(r, kFertBmpChemical);
        m->ibmpmd[i] = CodeOf(r, kFertBmpMethod);
        m->Fertp[i] = StrToFloat(CellOf(r, kFertPhosphorus));
    }
    man = *m;
    return 0;
}
