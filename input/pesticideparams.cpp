/*
 * Copies one pesticide slot between CMasterp and the plain values the parameter pages edit, and
 * turns half-lives into first-order rates. Tables of member pointers pair a compartment or
 * half-life index with its record array, so loading and storing walk the same table in opposite
 * directions. A product's process is a number in the record but a list position on the page: the
 * compartment's first process number is subtracted on loading and added on storing. The slot
 * indexes arrays of three, so it must be 0 to 2, which ClampedPesticideSlot ensures.
 */
#include "input/pesticideparams.h"

#include "shared/cmasterp.h"
#include "shared/recordutil.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kLn2 = 0.69314718055994530942;
// The first process number of each compartment's list.
constexpr std::array<int, 4> kFirstProcess = {1, 4, 7, 11};

// Per compartment: the process forming the product and its percentage.
int32_t(CMasterp::* const kProcessFields[4])[3] = {&CMasterp::ipcode, &CMasterp::ipcode2, &CMasterp::ipcode3,
                                                   &CMasterp::ipcode4};
float(CMasterp::* const kPercentFields[4])[3] = {&CMasterp::dyield, &CMasterp::dyield2, &CMasterp::dyield3,
                                                 &CMasterp::dyield4};

// Must stay in HalfLifeIndex order: the load and store loops use one index for this table and for
// the HalfLives array.
float(CMasterp::* const kHalfLifeFields[kHalfLives])[3] = {
    &CMasterp::halff,   &CMasterp::halffb,  &CMasterp::halffp, &CMasterp::halfr,  &CMasterp::halfrb,
    &CMasterp::halfrp,  &CMasterp::halfssa, &CMasterp::halfssv, &CMasterp::halfssp, &CMasterp::halfssb,
    &CMasterp::halfsa,  &CMasterp::halfsn,  &CMasterp::halfsb, &CMasterp::halfbd,
};

} // namespace

// Labels follow the half-life indexes from `first` on, not the process numbers: foliar entry 1 is
// kHalfFoliarAbiotic, labelled 3, and entry 2 is the photodegradation, labelled 2.
const std::array<Compartment, 4> kCompartments = {{
    {"Foliar", kHalfFoliarBiotic, 3,
     {"1. Foliar Biotic Halflife", "3. Foliar Abiotic Halflife", "2. Foliar Photodegradation Halflife", ""}},
    {"Residue", kHalfResidueBiotic, 3,
     {"4. Residue Biotic Halflife", "6. Residue Abiotic Halflife", "5. Residue Photodegradation Halflife", ""}},
    {"Soil Surface", kHalfSurfaceBiotic, 4,
     {"7. Soil Surface Biotic Halflife", "8. Soil Surface Volatilization Halflife",
      "9. Soil Surface Photodegradation Halflife", "10. Soil Profile Lumped Halflife *"}},
    {"Soil Subsurface", kHalfSubAerobic, 3,
     {"11. Soil Subsurface Aerobic Halflife", "12. Soil Subsurface Anaerobic Halflife",
      "13. Soil Subsurface Abiotic Halflife", ""}},
}};

DescriptiveValues LoadDescriptive(const CMasterp& p, int s)
{
    DescriptiveValues v;
    v.name = RecordText(p.pestName[s]);
    v.xmw = p.xmw[s];
    v.xkh = p.xkh[s];
    v.solubility = p.waterSolubility[s];
    v.vapour = p.vaporPressure[s];
    v.ppower = p.ppower[s];
    v.pcoeff = p.pcoeff[s];
    v.rpower = p.rpower[s];
    v.rcoeff = p.rcoeff[s];
    // A Parent keeps the defaults, 0 percent and position -1, whatever the product fields of the
    // record hold.
    v.kind = 0;
    if (p.ipanc[s] > 0) {
        v.kind = p.ipanc[s];
        for (int c = 0; c < 4; ++c) {
            v.percent[std::size_t(c)] = (p.*kPercentFields[c])[s];
            const int process = (p.*kProcessFields[c])[s];
            // Soil surface process 9 becomes position 9 - 7 = 2. Without a percentage above 0 the
            // stored process is ignored.
            v.position[std::size_t(c)] =
                v.percent[std::size_t(c)] > 0 && process != -1 ? process - kFirstProcess[std::size_t(c)] : -1;
        }
        // Process 10 stored for the subsurface gives 10 - 11 = -1 above, so the lumped choice is
        // recognised by the surface position and mirrored from there.
        if (v.position[2] == kLumpedPosition) {
            v.position[3] = kLumpedPosition;
            v.percent[3] = v.percent[2];
        }
    }
    return v;
}

void StoreDescriptive(DescriptiveValues& v, CMasterp& p, int s)
{
    p.pcoeff[s] = v.pcoeff;
    p.ppower[s] = v.ppower;
    p.rpower[s] = v.rpower;
    p.rcoeff[s] = v.rcoeff;
    p.xmw[s] = v.xmw;
    p.waterSolubility[s] = v.solubility;
    p.vaporPressure[s] = v.vapour;
    p.xkh[s] = v.xkh;
    p.ipanc[s] = v.kind < 0 ? 0 : v.kind;
    if (v.kind <= 0) {
        // A parent forms nothing. A compartment that already says so (no
        // percentage, no process: 0 in a new slot, -1 once stored) keeps its
        // bytes, so OK on an untouched slot leaves the file as it was.
        for (int c = 0; c < 4; ++c) {
            float& percent = (p.*kPercentFields[c])[s];
            int32_t& process = (p.*kProcessFields[c])[s];
            if (percent == 0 && (process == 0 || process == -1))
                continue;
            percent = 0;
            process = -1;
        }
        return;
    }
    // Soil surface position 1 is stored as 1 + 7 = 8. The subsurface is handled apart because it
    // may also hold process 10, which lies outside its own 11 to 13.
    for (int c = 0; c < 3; ++c) {
        (p.*kPercentFields[c])[s] = v.percent[std::size_t(c)];
        (p.*kProcessFields[c])[s] =
            v.percent[std::size_t(c)] > 0 ? v.position[std::size_t(c)] + kFirstProcess[std::size_t(c)] : -1;
    }
    if (v.percent[3] > 0) {
        if (v.position[3] == kLumpedPosition || v.position[3] < 0) {
            p.ipcode4[s] = kLumpedProcess;
            // Changes the caller's values too, which is why v is not const: they then agree with
            // what the record holds.
            v.percent[3] = v.percent[2];
        } else {
            p.ipcode4[s] = v.position[3] + kFirstProcess[3];
        }
    } else {
        p.ipcode4[s] = -1;
    }
    p.dyield4[s] = v.percent[3];
}

HalfLives LoadHalfLives(const CMasterp& p, int s)
{
    HalfLives h{};
    for (int k = 0; k < kHalfLives; ++k)
        h[std::size_t(k)] = (p.*kHalfLifeFields[k])[s];
    return h;
}

void StoreHalfLives(const HalfLives& h, CMasterp& p, int s)
{
    for (int k = 0; k < kHalfLives; ++k)
        (p.*kHalfLifeFields[k])[s] = h[std::size_t(k)];
}

int ClampedPesticideSlot(int slot) { return std::clamp(slot, 0, 2); }

double DegradationRate(double halfLife) { return halfLife > 0 ? kLn2 / halfLife : 0; }

// Rates add up, half-lives do not: two processes of 10 days each give 0.0693 + 0.0693 = 0.1386 per
// day, an effective half-life of 5 days. Entries of 0 or less add nothing.
EffectiveRate EffectiveRateOf(const double* halfLives, int count)
{
    EffectiveRate r;
    for (int k = 0; k < count; ++k)
        r.ks += DegradationRate(halfLives[k]);
    r.halfLife = r.ks > 0 ? kLn2 / r.ks : 0;
    return r;
}

float StoredRk2(float entered)
{
    // An entry of 0.5 is stored as 0.693 / 0.5 = 1.386; 0, 1 and 3 are stored as entered.
    return entered > 0 && entered < 1 ? float(kLn2 / double(entered)) : entered;
}
