#ifndef INPUT_VERIFYHORIZONS_H
#define INPUT_VERIFYHORIZONS_H

// The profile check that must pass before the user may leave the horizon
// page: the grid's rows go into the records, the horizons are sorted by
// depth, depths must differ, each horizon's sand, silt and clay must sum to
// 1, a horizon whose fractions now fall in another texture class gets that
// class's hydraulics, and the numerical layering must succeed (it may move
// horizon bottoms onto nodes). The records keep what was written before a
// failing check; the caller refills its grid from the records either way.

#include "input/horizongridrow.h"

#include <string>
#include <vector>

struct CMasterp;
struct CMasteri;

struct HorizonCheck {
    bool accepted = false;
    std::string message; // the text to show (information icon) when refused
};

// rows: the grid's first nHorizons rows (1..10), in row order.
HorizonCheck VerifyHorizons(CMasterp& site, CMasteri& init, int nHorizons, const std::vector<HorizonGridRow>& rows);

#endif
