#ifndef ESTIMATION_TIEDHORIZONS_H
#define ESTIMATION_TIEDHORIZONS_H

// Tied soil layers. The user numbers the ten layers by group; the settings
// keep, per layer, the index of the first layer of its group. Only equality of
// neighbouring numbers matters: groups are runs of consecutive layers.

#include <array>
#include <cstdint>

struct CPestSettings;

using LayerInts = std::array<int32_t, 10>;

LayerInts LeadersToGroups(const LayerInts& leaders);
LayerInts GroupsToLeaders(const LayerInts& groups);

// The groups and the seven parameter-kind boxes into the settings; the run
// steps are cleared whenever any tie is in force afterwards.
void StoreTies(CPestSettings& settings, const LayerInts& groups, const std::array<uint8_t, 7>& tieGroup);

#endif
