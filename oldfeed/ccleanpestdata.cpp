/*
 * Picks the distinct pesticide numbers out of a list of applications, or clears the pesticide
 * properties when the list starts with 0. In that second case CollectPesticideIds runs
 * ResetPesticideSlot on all three slots; otherwise it leaves the record alone. The collected
 * numbers stay in m_ids, where Ids() gives access to them.
 */
#include "oldfeed/ccleanpestdata.h"

#include "shared/cmasterp.h"

#include <cstring>

int CCleanPestData::CollectPesticideIds(const int32_t (&iapp)[200], CMasterp& p)
{
    if (iapp[0] == 0) {
        for (int slot = 0; slot < 3; ++slot)
            ResetPesticideSlot(p, slot);
        p.npest = 0;
        return 0;
    }
    int n = 0;
    for (int k = 0; k < 200 && n < 3; ++k) {
        bool seen = false;
        for (int j = 0; j < n; ++j)
            seen = seen || m_ids[j] == iapp[k];
        // Entries 2, 2, 1, 3 give the ids 2, 1, 3, and the loop ends there because n has reached
        // 3.
        if (!seen)
            m_ids[n++] = iapp[k];
    }
    return n;
}

void CCleanPestData::ResetPesticideSlot(CMasterp& p, int slot)
{
    std::memset(p.pestName[slot], 0, sizeof p.pestName[slot]);
    float* const zeroed[] = {
        p.xmw,    p.xkh,    p.dyield, p.xkow,   p.pbind,  p.thetar,  p.tmpr,   p.ea,     p.en,
        p.walkerb, p.vmax,  p.pcoeff, p.ppower, p.rcoeff, p.rpower,  p.xpka,   p.xpkb,   p.xkoc,
        p.ankoc,  p.catkoc, p.f,      p.rk2,    p.rdif,   p.halff,   p.halffp, p.halffb, p.halfr,
        p.halfrp, p.halfrb, p.halfsa, p.halfsn, p.halfsb, p.halfssp, p.halfssb, p.halfbd, p.halfssa,
        p.halfssv};
    for (float* field : zeroed)
        field[slot] = 0.0f;
    p.ipanc[slot] = 0;
    p.ipdep[slot] = 0;
    p.pestDbIndex[slot] = 0;
    p.refph[slot] = 7.0f;
    p.freund[slot] = 1.0f;
    p.ipcode[slot] = -1;
    p.ipcode2[slot] = -1;
    p.ipcode3[slot] = -1;
    p.ipcode4[slot] = -1;
}
