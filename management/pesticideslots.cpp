/*
 * Manages the site record's three pesticide slots, which are spread over many parallel arrays. Two
 * tables of member pointers let a whole slot be copied, swapped or cleared as one value. A
 * chemical enters through AssignPesticideSlot, which reads its data from the file, and leaves
 * through RemoveOrphanSlots, which closes the gap. For storing, the slots are sorted by kind,
 * checked for parents and encoded, in that order; DecodeParentKinds brings the kinds back for
 * editing.
 */
#include "management/pesticideslots.h"

#include "management/pestdat.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/recordutil.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

using FloatField = float (CMasterp::*)[3];
using IntField = int32_t (CMasterp::*)[3];

// Every per-slot field of the record but the name.
constexpr FloatField kFloatFields[] = {
    &CMasterp::xmw, &CMasterp::xkh, &CMasterp::dyield, &CMasterp::thetar, &CMasterp::tmpr, &CMasterp::ea,
    &CMasterp::en, &CMasterp::walkerb, &CMasterp::vmax, &CMasterp::pcoeff, &CMasterp::ppower, &CMasterp::rcoeff,
    &CMasterp::rpower, &CMasterp::xpka, &CMasterp::xpkb, &CMasterp::freund, &CMasterp::xkoc, &CMasterp::ankoc,
    &CMasterp::catkoc, &CMasterp::refph, &CMasterp::f, &CMasterp::rk2, &CMasterp::rdif, &CMasterp::halff,
    &CMasterp::halffp, &CMasterp::halffb, &CMasterp::halfr, &CMasterp::halfrp, &CMasterp::halfrb,
    &CMasterp::halfsa, &CMasterp::halfsn, &CMasterp::halfsb, &CMasterp::halfssp, &CMasterp::halfssb,
    &CMasterp::halfbd, &CMasterp::waterSolubility, &CMasterp::vaporPressure, &CMasterp::halfssa,
    &CMasterp::halfssv, &CMasterp::xkow, &CMasterp::pbind, &CMasterp::dyield2, &CMasterp::dyield3,
    &CMasterp::dyield4,
};
// A per-slot field missing from these tables would stay behind when a slot moves, and so end up
// with another chemical.
constexpr IntField kIntFields[] = {
    &CMasterp::ipanc, &CMasterp::ipcode, &CMasterp::ipdep, &CMasterp::pestDbIndex,
    &CMasterp::ipcode2, &CMasterp::ipcode3, &CMasterp::ipcode4,
};

// The per-slot fields of one slot, in and out of the record.
struct SlotFields {
    float floats[std::size(kFloatFields)];
    int32_t ints[std::size(kIntFields)];
    char name[33];
};

SlotFields TakeSlot(const CMasterp& p, int s)
{
    SlotFields v{};
    for (std::size_t k = 0; k < std::size(kFloatFields); ++k)
        v.floats[k] = (p.*kFloatFields[k])[s];
    for (std::size_t k = 0; k < std::size(kIntFields); ++k)
        v.ints[k] = (p.*kIntFields[k])[s];
    // Copies the full 33 bytes, terminator included, so each name array in the record must be at
    // least that long.
    std::memcpy(v.name, p.pestName[s], sizeof v.name);
    return v;
}

void PutSlot(CMasterp& p, int s, const SlotFields& v)
{
    for (std::size_t k = 0; k < std::size(kFloatFields); ++k)
        (p.*kFloatFields[k])[s] = v.floats[k];
    for (std::size_t k = 0; k < std::size(kIntFields); ++k)
        (p.*kIntFields[k])[s] = v.ints[k];
    std::memcpy(p.pestName[s], v.name, sizeof v.name);
}

bool InSlots(int s) { return s >= 0 && s < kMaxPesticideSlots; }

int UsedSlots(const CMasterp& p) { return p.PesticideCount(); }

} // namespace

// Copies rather than moves: the source slot keeps its contents until it is overwritten or cleared.
// An index out of range does nothing.
void MoveSlot(CMasterp& p, int from, int to)
{
    if (InSlots(from) && InSlots(to))
        PutSlot(p, to, TakeSlot(p, from));
}

void SwapSlots(CMasterp& p, int a, int b)
{
    if (!InSlots(a) || !InSlots(b))
        return;
    const SlotFields va = TakeSlot(p, a);
    PutSlot(p, a, TakeSlot(p, b));
    PutSlot(p, b, va);
}

// Three fields do not go to zero but to the defaults 1.0, 7.0 and 0.5. The slot count is left to
// the caller.
void ClearSlot(CMasterp& p, int s)
{
    if (!InSlots(s))
        return;
    PutSlot(p, s, SlotFields{});
    p.freund[s] = 1.0f;
    p.refph[s] = 7.0f;
    p.f[s] = 0.5f;
}

int SlotOfChemical(const CMasterp& p, int c)
{
    for (int s = 0; s < UsedSlots(p); ++s)
        if (p.pestDbIndex[s] == c)
            return s;
    return -1;
}

// One positive code among the four is enough. Sorting, checking and encoding use this to tell a
// product tied to a parent from one that stands alone.
bool HasFormationProcess(const CMasterp& p, int s)
{
    return p.ipcode[s] > 0 || p.ipcode2[s] > 0 || p.ipcode3[s] > 0 || p.ipcode4[s] > 0;
}

// Parses the line before it touches the slot, so an unreadable chemical changes nothing. After
// that the whole slot is reset, which drops parameters of the chemical it held before. The caller
// adjusts npest.
SlotResult ReadPesticideRecord(const std::string& text, const std::string& name, int c, CMasterp& p, int s)
{
    PestChemical chem;
    const PestRead r = ParsePestChemical(text, name, c, chem);
    if (!r.ok)
        return {SlotResult::Unreadable, -1, r.error};
    if (!InSlots(s))
        return {SlotResult::ThreeInUse, -1, {}};
    const auto& v = chem.values;
    SlotFields fresh{};
    PutSlot(p, s, fresh);
    p.pestDbIndex[s] = c;
    SetRecordText(p.pestName[s], chem.name);
    p.xmw[s] = v[0];
    p.waterSolubility[s] = v[1];
    p.vaporPressure[s] = v[2];
    p.xkh[s] = v[3];
    p.xpka[s] = v[4];
    p.xpkb[s] = v[5];
    p.halff[s] = v[6];
    p.pcoeff[s] = v[7];
    p.ppower[s] = v[8];
    p.xkoc[s] = v[9];
    p.refph[s] = v[10];
    p.halfsa[s] = v[11];
    p.xkow[s] = v[12];
    // The residue starts with the foliage's wash-off and biotic half-life.
    p.rcoeff[s] = p.pcoeff[s];
    p.rpower[s] = p.ppower[s];
    p.halfr[s] = p.halff[s];
    p.thetar[s] = 0.3f;
    p.tmpr[s] = 25.0f;
    p.ea[s] = 54000.0f;
    p.en[s] = 54000.0f;
    p.walkerb[s] = 0.8f;
    p.vmax[s] = 9.0f;
    p.freund[s] = 1.0f;
    p.f[s] = 0.5f;
    // Every other process starts switched off.
    for (FloatField h : {&CMasterp::halffp, &CMasterp::halffb, &CMasterp::halfrp, &CMasterp::halfrb,
                         &CMasterp::halfssa, &CMasterp::halfssv, &CMasterp::halfssp, &CMasterp::halfssb,
                         &CMasterp::halfsn, &CMasterp::halfsb, &CMasterp::halfbd})
        (p.*h)[s] = -1.0f;
    return {SlotResult::Ok, s, {}};
}

// Returns the slot c already has, or else fills one: the slot of the chemical it replaces, or the
// next free one. When neither exists the answer is ThreeInUse. Pass previous equal to c when
// nothing is being replaced.
SlotResult AssignPesticideSlot(CMasterp& p, int c, int previous, const std::vector<int>& rows,
                               const std::string& pestPath)
{
    const int own = SlotOfChemical(p, c);
    if (own >= 0)
        return {SlotResult::Ok, own, {}};
    // Say the slots hold 3, 7, 9 and a row changes from 7 to 12. If no other row names 7, chemical
    // 12 takes slot 1. If one does, the slot of 7 must stay, all three are in use and 12 is
    // refused.
    int slot = -1;
    const int previousSlot = previous != c ? SlotOfChemical(p, previous) : -1;
    // rows holds the edited row's new value: previous counts only in the others.
    if (previousSlot >= 0 && std::count(rows.begin(), rows.end(), previous) == 0)
        slot = previousSlot;
    else if (UsedSlots(p) < kMaxPesticideSlots)
        slot = UsedSlots(p);
    else
        return {SlotResult::ThreeInUse, -1, {}};

    std::string text;
    if (!nivor::ReadFileBytes(pestPath, text).ok)
        return {SlotResult::Unreadable, -1, "Cant open pest.dat"};
    // Read into a copy: a refused chemical leaves the slots as they were.
    auto copy = std::make_unique<CMasterp>(p);
    SlotResult r = ReadPesticideRecord(text, "pest.dat", c, *copy, slot);
    if (r.kind != SlotResult::Ok)
        return r;
    // Only an appended slot raises the count; one taken over was counted already.
    if (slot == UsedSlots(p))
        copy->npest = slot + 1;
    p = *copy;
    return r;
}

// Frees slots whose chemical no row names, moving later slots down so that the used ones stay
// contiguous. With slots 3, 7, 9 and rows 3, 9, chemical 9 moves to slot 1, slot 2 is cleared and
// the count becomes 2. Slot numbers held elsewhere are not updated.
void RemoveOrphanSlots(CMasterp& p, const std::vector<int>& rows)
{
    int s = 0;
    while (s < UsedSlots(p)) {
        if (std::find(rows.begin(), rows.end(), p.pestDbIndex[s]) != rows.end()) {
            ++s;
            continue;
        }
        // s is not advanced after a removal, because the next chemical has just moved into this
        // position and must be tested too.
        const int n = UsedSlots(p);
        for (int k = s; k + 1 < n; ++k)
            MoveSlot(p, k + 1, k);
        ClearSlot(p, n - 1);
        p.npest = n - 1;
    }
}

// Moves a product forward past a neighbour with a higher ipanc, then starts again from the front.
// Each swap undoes one wrongly ordered pair and equal values stay put, so the loop ends. ipanc
// must hold kinds here, and rows that refer to slots by number have to be stored afterwards.
void SortPesticideSlots(CMasterp& p)
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < UsedSlots(p); ++i) {
            if (p.ipanc[i] < p.ipanc[i - 1] && HasFormationProcess(p, i)) {
                SwapSlots(p, i - 1, i);
                swapped = true;
                break;
            }
        }
    }
}

// Returns the message for the first slot that lacks its parent, or an empty string. A daughter
// with a formation process in slot 0 is refused, as there is no slot before it to search. Run it
// on sorted slots, or a parent further back would be missed.
std::string CheckDaughterParents(const CMasterp& p)
{
    const int n = UsedSlots(p);
    const auto found = [&](int kind, int before) {
        for (int j = 0; j < before; ++j)
            if (p.ipanc[j] == kind)
                return true;
        return false;
    };
    for (int s = 0; s < n; ++s) {
        // A product that forms from its parent must come after it: the stored
        // form can only point back. One without a formation process is stored
        // as a parent itself, so any parent of the scenario will do.
        const int before = HasFormationProcess(p, s) ? s : n;
        if (p.ipanc[s] == kDaughterKind && !found(kParentKind, before))
            return "ERROR -- Didn't specify a parent to go with your daughter";
        if (p.ipanc[s] == kGrandDaughterKind && !found(kDaughterKind, before))
            return "ERROR -- Didn't specify a daughter to go with your granddaughter";
    }
    return {};
}

// Replaces kinds by the 1-based number of the nearest earlier slot of the kind above. A parent
// without formation process, then a forming daughter and granddaughter, become 0, 1, 2. The walk
// runs from the last slot down because the search needs the lower slots still as kinds; going
// upward, the granddaughter would meet a daughter already turned into a number.
void EncodeParentKinds(CMasterp& p)
{
    for (int n = UsedSlots(p) - 1; n >= 0; --n) {
        if (!HasFormationProcess(p, n)) {
            // Without a formation process the slot is stored as standing alone, whatever kind it
            // had.
            p.ipanc[n] = 0;
            continue;
        }
        int want = -1;
        if (p.ipanc[n] == kGrandDaughterKind)
            want = kDaughterKind;
        else if (p.ipanc[n] == kDaughterKind)
            want = kParentKind;
        else
            continue;
        // Stays 0 when no earlier slot has the wanted kind.
        int parent = 0;
        for (int j = n; j >= 0; --j) {
            if (p.ipanc[j] == want) {
                parent = j + 1;
                break;
            }
        }
        p.ipanc[n] = parent;
    }
}

// Rebuilds kinds from parent slot numbers. For 0, 1, 2 with the last two forming, slot 2 points to
// slot 1, itself a product, and becomes a granddaughter; slot 1 points to slot 0 and becomes a
// daughter, which also marks slot 0 as a parent. Slots without a formation process are skipped, so
// apart from that marking of slot 0 they keep their value.
void DecodeParentKinds(CMasterp& p)
{
    for (int n = UsedSlots(p) - 1; n >= 0; --n) {
        if (!HasFormationProcess(p, n))
            continue;
        // A 2 means the parent is in slot 1. Only if that slot forms from something itself is this
        // one a granddaughter; otherwise it is a daughter.
        if (p.ipanc[n] == 2 && HasFormationProcess(p, 1)) {
            p.ipanc[n] = kGrandDaughterKind;
        } else if (p.ipanc[n] == 1 || p.ipanc[n] == 2) {
            p.ipanc[n] = kDaughterKind;
            p.ipanc[0] = kParentKind;
        } else {
            p.ipanc[n] = kParentKind;
        }
    }
}
