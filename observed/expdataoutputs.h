#ifndef OBSERVED_EXPDATAOUTPUTS_H
#define OBSERVED_EXPDATAOUTPUTS_H

// The soil-profile output list of the output-control record (CMastero:
// nProfileOut codes in profileOutCodes, at most 20): the observed-data
// writer registers there the outputs the engine needs to compare its
// results with the measurements. Registrations only ever add.

struct CMastero;

namespace observed {

// Appends the code when the list holds fewer than 20 codes (no duplicate
// check; callers ask IsProfileOutputVariable first).
void AddProfileOutputVariable(CMastero& rec, int code);
// Whether the code is among the codes in use (slots beyond the count are
// left-overs of earlier selections and do not count).
bool IsProfileOutputVariable(const CMastero& rec, int code);
// Adds the code unless it is in use or the list is full.
void RegisterProfileOutput(CMastero& rec, int code);

} // namespace observed

#endif
