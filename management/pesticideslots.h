#ifndef MANAGEMENT_PESTICIDESLOTS_H
#define MANAGEMENT_PESTICIDESLOTS_H

// The scenario's three pesticide slots (CMasterp's per-pesticide arrays,
// slots 0 .. npest-1 in use). Each different chemical of the pesticide
// application rows takes one slot, filled from "pest.dat" when it is first
// chosen; a slot whose chemical no row holds any more is removed and the
// later slots move down with everything the user edited in them.
//
// A slot's kind (ipanc) is Parent 0, Daughter 1 or GrandDaughter 2 while
// the page and the parameter pages edit it; the store and the engine keep
// instead the 1-based number of the slot's parent slot (0 = no parent).
// A slot forms from a parent ("has a formation process") when one of its
// four formation processes (ipcode, ipcode2-4) is above 0.

#include <string>
#include <vector>

struct CMasterp;

enum PesticideKind : int { kParentKind = 0, kDaughterKind = 1, kGrandDaughterKind = 2 };

constexpr int kMaxPesticideSlots = 3;

// Every per-slot field, one table for moving, swapping and clearing.
void MoveSlot(CMasterp& p, int from, int to);
void SwapSlots(CMasterp& p, int a, int b);
// The empty-slot values: name empty, every field 0 except freund 1,
// refph 7 and f 0.5.
void ClearSlot(CMasterp& p, int s);

// The slot holding chemical c (1-based), -1 when none.
int SlotOfChemical(const CMasterp& p, int c);
bool HasFormationProcess(const CMasterp& p, int s);

// Fills slot s with chemical c of "pest.dat" (text; name for messages) and
// the values of a new slot. A refusal changes nothing.
struct SlotResult {
    enum Kind { Ok, ThreeInUse, Unreadable } kind = Ok;
    int slot = -1;
    std::string error; // Unreadable: "pest.dat:<line>: what" or "Cant open pest.dat"
};
SlotResult ReadPesticideRecord(const std::string& text, const std::string& name, int c, CMasterp& p, int s);

// The slot of chemical c (>= 1) for a row that held previous: c's own slot;
// else the slot of previous when no other row holds it (rows: the
// chemicals of all rows, the edited row's new value included); else the
// next free slot; else ThreeInUse. A new slot is read from pestPath.
SlotResult AssignPesticideSlot(CMasterp& p, int c, int previous, const std::vector<int>& rows,
                               const std::string& pestPath);

// Removes every slot in use whose chemical no row holds.
void RemoveOrphanSlots(CMasterp& p, const std::vector<int>& rows);

// Moves a product with a formation process in front of a slot of a higher
// kind (a Daughter before its GrandDaughter); a Parent is never moved.
void SortPesticideSlots(CMasterp& p);

// "" when every Daughter has a Parent and every GrandDaughter a Daughter,
// each before it when it forms from it; else the message of the first
// slot that has none.
std::string CheckDaughterParents(const CMasterp& p);

// Kinds to parent-slot numbers, and back.
void EncodeParentKinds(CMasterp& p);
void DecodeParentKinds(CMasterp& p);

#endif
