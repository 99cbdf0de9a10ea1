#ifndef OLDFEED_CCLEANPESTDATA_H
#define OLDFEED_CCLEANPESTDATA_H

// The pesticide clean-up after the pesticide applications of "nivor.dat":
// a scenario whose first application names no pesticide (or that has no
// applications at all) keeps no pesticide properties.

#include <cstdint>

struct CMasterp;

class CCleanPestData {
public:
    // Collects up to three distinct pesticide numbers from the 200 entries
    // of iapp, the first entry first. When that entry is 0 (also when there
    // are no applications), every slot of p is reset and p.npest becomes 0.
    // Returns the number of ids collected.
    int CollectPesticideIds(const int32_t (&iapp)[200], CMasterp& p);

    // Resets pesticide slot 0..2 of p: name and properties 0, reference pH
    // 7.0, Freundlich exponent 1.0, the four daughter process codes -1. The
    // daughter yields 2 to 4 and the vapour pressure slot keep their values.
    static void ResetPesticideSlot(CMasterp& p, int slot);

    const int32_t* Ids() const { return m_ids; }

private:
    int32_t m_ids[200] = {};
};

#endif
