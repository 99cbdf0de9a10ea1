/*
 * Edits the list of horizons by copying whole slots within the two records. MoveHorizon is the
 * single place that knows which arrays belong to a horizon, and clearing, inserting, deleting and
 * sorting are all built on it. A new per-horizon field therefore has to be added there, or it
 * stays behind when its horizon moves.
 */
#include "input/horizonops.h"

#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/numericallayers.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < nivor::kMaxHorizons; }

// Taking arrays by reference lets the compiler find the length and reject rows of different type
// or size.
template <typename T, std::size_t N>
void CopyRow(const T (&src)[N], T (&dst)[N])
{
    std::copy(src, src + N, dst);
}

} // namespace

void MoveHorizon(const CMasterp& srcSite, const CMasteri& srcInit, CMasterp& dstSite, CMasteri& dstInit,
                 int srcSlot, int dstSlot)
{
    if (!ValidSlot(srcSlot) || !ValidSlot(dstSlot))
        return;
    const int s = srcSlot;
    const int d = dstSlot;
    // Copying a slot onto itself would hand memcpy overlapping memory, which is undefined.
    if (&srcSite == &dstSite && &srcInit == &dstInit && s == d)
        return;

    dstSite.horthk[d] = srcSite.horthk[s];
    CopyRow(srcSite.soilpp[s], dstSite.soilpp[d]);
    CopyRow(srcSite.soilhp[s], dstSite.soilhp[d]);
    dstSite.clat[d] = srcSite.clat[s];
    dstSite.horizonCoef[d] = srcSite.horizonCoef[s];
    dstSite.micp[d] = srcSite.micp[s];
    CopyRow(srcSite.mcpor[s], dstSite.mcpor[d]);
    dstSite.textureGroup[d] = srcSite.textureGroup[s];
    std::memcpy(dstSite.horizonName[d], srcSite.horizonName[s], sizeof dstSite.horizonName[d]);

    dstInit.initialSoilWaterPotential[d] = srcInit.initialSoilWaterPotential[s];
    dstInit.initialWaterContent[d] = srcInit.initialWaterContent[s];
    dstInit.initialSoilTemperature[d] = srcInit.initialSoilTemperature[s];
    // Here the horizon is the second index, so the entries are not contiguous and CopyRow cannot
    // be used.
    for (int k = 0; k < 8; ++k)
        dstInit.chemistryProfile[k][d] = srcInit.chemistryProfile[k][s];
    CopyRow(srcInit.ionConcentrations[s], dstInit.ionConcentrations[d]);
    dstInit.waterAdjustmentFactor[d] = srcInit.waterAdjustmentFactor[s];
    CopyRow(srcInit.initialPools[s], dstInit.initialPools[d]);
    CopyRow(srcInit.initialPestInSoil[s], dstInit.initialPestInSoil[d]);
    CopyRow(srcInit.chemistryFlags[s], dstInit.chemistryFlags[d]);
    CopyRow(srcInit.initialPhosphorusPools[s], dstInit.initialPhosphorusPools[d]);
}

void ClearHorizonSlot(CMasterp& site, CMasteri& init, int slot)
{
    if (!ValidSlot(slot))
        return;
    // A zeroed pair moved in clears exactly what MoveHorizon copies.
    static const CMasterp zeroSite{};
    // Static, so the zeroed records are built once and do not take up stack space.
    static const CMasteri zeroInit{};
    MoveHorizon(zeroSite, zeroInit, site, init, 0, slot);
    init.initialPhosphorusPools[slot][3] = 4.0f;
}

bool InsertHorizon(CMasterp& site, CMasteri& init, int& nHorizons, int activeRow)
{
    // An empty profile only gets its count set; slot 0 keeps what it holds and activeRow is
    // ignored.
    if (nHorizons <= 0) {
        nHorizons = 1;
        return true;
    }
    if (activeRow < 1 || activeRow > nHorizons || nHorizons >= nivor::kMaxHorizons)
        return false;
    ++nHorizons;
    // Runs from the bottom up so that no slot is overwritten before it is copied. With 3 horizons
    // and row 2, slot 2 goes to 3 and slot 1 to 2; slot 1 stays as the upper half.
    for (int s = nHorizons - 1; s >= activeRow; --s)
        MoveHorizon(site, init, site, init, s - 1, s);
    site.horthk[activeRow - 1] -= 1.0f;
    return true;
}

bool DeleteHorizon(CMasterp& site, CMasteri& init, int& nHorizons, int activeRow)
{
    if (nHorizons > nivor::kMaxHorizons || activeRow < 1 || activeRow > nHorizons || nHorizons <= 1)
        return false;
    --nHorizons;
    // Runs from the top down for the same reason. With 4 horizons and row 2, slot 2 goes to 1 and
    // 3 to 2, then slot 3 is cleared.
    for (int s = activeRow - 1; s <= nHorizons - 1; ++s)
        MoveHorizon(site, init, site, init, s + 1, s);
    ClearHorizonSlot(site, init, nHorizons);
    return true;
}

void SortHorizonsByDepth(CMasterp& site, CMasteri& init, int nHorizons, std::vector<int>* carried)
{
    const int n = std::min(nHorizons, nivor::kMaxHorizons);
    CMasterp tempSite{};
    CMasteri tempInit{};
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = 0; j <= n - 1 - i; ++j) {
            // Only a strictly greater depth swaps, which keeps equal depths in order.
            if (!(site.horthk[j] > site.horthk[j + 1]))
                continue;
            MoveHorizon(site, init, tempSite, tempInit, j, 0);
            MoveHorizon(site, init, site, init, j + 1, j);
            MoveHorizon(tempSite, tempInit, site, init, 0, j + 1);
            // Entries are swapped only if carried is long enough to hold both.
            if (carried && static_cast<int>(carried->size()) > j + 1)
                std::swap((*carried)[j], (*carried)[j + 1]);
        }
    }
}
