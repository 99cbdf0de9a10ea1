#ifndef TESTS_INPUT_HORIZON_FIXTURE_H
#define TESTS_INPUT_HORIZON_FIXTURE_H

// Records whose per-horizon entries carry a byte tag per slot, so a test can
// see where each horizon went and that nothing else moved. NotifyCapture
// comes along for the tests that check the messages.

#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "notifycapture.h"

#include <cstddef>
#include <memory>
#include <vector>

struct Profile {
    std::unique_ptr<CMasterp> site = std::make_unique<CMasterp>();
    std::unique_ptr<CMasteri> init = std::make_unique<CMasteri>();
    Profile();
    Profile(const Profile& other);
};

// The byte ranges of one slot that a horizon move carries (as written by
// hand here, independently of the code under test).
struct Slice {
    unsigned char* bytes;
    std::size_t size;
};
std::vector<Slice> HorizonSlices(CMasterp& site, CMasteri& init, int slot);

// Fills both records with the byte 0x22, then every slot's slices with
// 0x40 + slot.
Profile TaggedProfile();
// The tag all of a slot's slices hold, -1 when they differ.
int SlotTag(Profile& p, int slot);
// Both records equal, outside the slices of every slot.
bool SameOutsideHorizons(const Profile& a, const Profile& b);

#endif
