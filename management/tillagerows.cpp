/*
 * Converts the record's tillage arrays to grid rows and back. Combo codes count from 1 in the
 * record and from 0 in the cells, and the 1-based column numbers are lowered by one to index a
 * GridRow. Storing fills a copy of the record first, so a refused row leaves the original whole.
 */
#include "management/tillagerows.h"

#include "management/operationdate.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"

#include <algorithm>
#include <memory>

std::vector<GridRow> TillageRowsFrom(const CMasterm& m)
{
    std::vector<GridRow> rows;
    for (int i = 0; i < m.TillageCount(); ++i) {
        GridRow r(kTillColumns);
        // A stored crop 3 becomes entry 2 of the combo; CodeOf adds the one back when the row is
        // stored.
        r[kTillCrop - 1] = IntToStr(m.itpl[i] - 1);
        r[kTillTiming - 1] = IntToStr(m.iwtill[i] - 1);
        r[kTillOffset - 1] = OffsetCellValue(m.itoff[i], m.iwtill[i] >= kSpecificDateTiming);
        r[kTillImplement - 1] = IntToStr(m.imp[i] - 1);
        r[kTillDepth - 1] = FloatToRoundTripStr(m.udepth[i]);
        r[kTillIntensity - 1] = FloatToRoundTripStr(m.tndx[i]);
        r[kTillOperation - 1] = IntToStr(m.itl[i] - 1);
        r[kTillMixing - 1] = FloatToRoundTripStr(m.PManureMixCoeff[i]);
        rows.push_back(std::move(r));
    }
    return rows;
}

int StoreTillageRows(const std::vector<GridRow>& rows, CMasterm& man)
{
    auto m = std::make_unique<CMasterm>(man);
    // Rows beyond kMaxTillageRows are not stored, and numtl is the capped number.
    const int n = std::min(int(rows.size()), kMaxTillageRows);
    m->numtl = n;
    for (int i = 0; i < n; ++i) {
        const GridRow& r = rows[std::size_t(i)];
        m->itpl[i] = CodeOf(r, kTillCrop);
        m->iwtill[i] = CodeOf(r, kTillTiming);
        // The timing code must be set before this line, as it decides whether the offset cell is
        // read as a date.
        if (!StoreOffsetCell(CellOf(r, kTillOffset), m->iwtill[i] >= kSpecificDateTiming, m->itoff[i]))
            return i + 1;
        m->imp[i] = CodeOf(r, kTillImplement);
        m->udepth[i] = StrToFloat(CellOf(r, kTillDepth));
        m->tndx[i] = StrToFloat(CellOf(r, kTillIntensity));
        m->itl[i] = CodeOf(r, kTillOperation);
        m->PManureMixCoeff[i] = StrToFloat(CellOf(r, kTillMixing));
    }
    // Reached only when each stored row's offset was accepted.
    man = *m;
    return 0;
}
