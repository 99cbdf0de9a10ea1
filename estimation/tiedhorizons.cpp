/*
 * Converts soil-layer ties between the user's group numbers and the stored zero-based leader
 * indexes, and writes them with the parameter boxes into the settings.
 */
#include "estimation/tiedhorizons.h"

#include "estimation/rangerules.h"
#include "shared/pestsettings.h"

LayerInts LeadersToGroups(const LayerInts& leaders)
{
    LayerInts groups{};
    groups[0] = leaders[0] == 0 ? 1 : 0;
    // A layer that leads itself opens a new group: leaders 0, 0, 2, 2 give groups 1, 1, 2, 2.
    for (int k = 1; k < 10; ++k)
        groups[size_t(k)] = leaders[size_t(k)] == k ? groups[size_t(k - 1)] + 1 : groups[size_t(k - 1)];
    return groups;
}

LayerInts GroupsToLeaders(const LayerInts& groups)
{
    LayerInts leaders{};
    // Layer 0 keeps leader 0 from the initialiser; groups 5, 5, 3 give leaders 0, 0, 2.
    for (int k = 1; k < 10; ++k)
        leaders[size_t(k)] = groups[size_t(k)] != groups[size_t(k - 1)] ? k : leaders[size_t(k - 1)];
    return leaders;
}

void StoreTies(CPestSettings& settings, const LayerInts& groups, const std::array<uint8_t, 7>& tieGroup)
{
    const LayerInts leaders = GroupsToLeaders(groups);
    bool anyTie = false;
    for (int k = 0; k < 7; ++k) {
        settings.TieGroup[k] = tieGroup[size_t(k)] ? 1 : 0;
        anyTie = anyTie || settings.TieGroup[k] == 1;
    }
    for (int k = 0; k < 10; ++k) {
        settings.TiedHorizon[k] = leaders[size_t(k)];
        anyTie = anyTie || leaders[size_t(k)] != 0;
    }
    if (anyTie)
        ClearRunSteps(settings);
}
