#ifndef EXPORT_RECORDKEYS_H
#define EXPORT_RECORDKEYS_H

// The site, climate, soil, surface, residue, pesticide, rotation, nutrient
// and management keys of a parameter set, in the engine's order, from
// private copies of the site (P), management (M) and settings (S) images.
// The copies change: the numerical layers are laid out again in P, and the
// what-if date shifts and the irrigation schedule are applied in M.

#include <string>

namespace nivor {

class ParamSetWriter;
struct StoreImage;

// False with `error` when a count lies beyond its list or a shifted date
// leaves the calendar; nothing is written past the failure that matters.
bool WriteRecordKeys(ParamSetWriter& w, StoreImage& P, StoreImage& M, const StoreImage& S, std::string& error);

// The irrigation dates of one period (Julian day numbers): every `interval`
// days from `begin`, the date that passes end - interval kept, at most 10.
int IrrigationSchedule(int begin, int end, int interval, int* dates);

} // namespace nivor

#endif
