#ifndef DISTINPUT_CULTIVARRECORD_H
#define DISTINPUT_CULTIVARRECORD_H

// The cultivar block of the distributed-input record as the Cultivar page's
// slots: per coefficient and crop the range, the initial value and the vary
// mark; per crop the model type and the cultivar's position in the list of
// the scenario's DSSAT-family crop lines (in the selection file's order).

#include "estimation/cultivarslots.h"

struct CDistInputSettings;

void LoadCultivarSlots(CultivarSlots& slots, const CDistInputSettings& s);
// Also sets each crop's varied flag from its marks.
void StoreCultivarSlots(const CultivarSlots& slots, CDistInputSettings& s);

#endif
