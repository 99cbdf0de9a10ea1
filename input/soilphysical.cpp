/*
 * Translates between the site record's physical values and the rows of a grid, without touching
 * the grid or a window. PhysicalRowsFrom copies record values out and StorePhysicalProperties
 * writes them back, so the two must agree on which slot feeds which field. The remaining functions
 * work out what the page needs beside that: default microporosities, locked columns, cell tips and
 * whether a filled grid has gone stale.
 */
#include "input/soilphysical.h"

#include "input/horizontexture.h"
#include "shared/cmasterp.h"
#include "shared/numericallayers.h"
#include "shared/soilproperties.h"

#include <algorithm>
#include <tuple>

using namespace nivor;

namespace {

// Macropore row order in the record: mcpor, rp, wp, pl, agsz, fdep.
enum { kMcpor = 0, kRp, kWp, kPl, kAgsz, kFdep };

bool ValidHorizon(int h) { return h >= 0 && h < kMaxHorizons; }

} // namespace

// A horizon outside the record gives a row of zeros instead of reading past the arrays. Texture
// groups are stored from 1 but combo entries count from 0, so group 2 becomes index 1.
PhysicalRow PhysicalRowFrom(const CMasterp& site, int h)
{
    PhysicalRow row;
    if (!ValidHorizon(h))
        return row;
    const float* m = site.mcpor[h];
    row.textureGroupIndex = site.textureGroup[h] - 1;
    row.heatCapacity = site.horizonCoef[h];
    row.microporosity = site.micp[h];
    row.macroporosity = m[kMcpor];
    row.deadEnd = m[kFdep];
    row.poreRadius = m[kRp];
    row.crackWidth = m[kWp];
    row.crackLength = m[kPl];
    row.crackDepth = m[kAgsz];
    return row;
}

std::vector<PhysicalRow> PhysicalRowsFrom(const CMasterp& site, int n)
{
    std::vector<PhysicalRow> rows;
    n = std::clamp(n, 0, kMaxHorizons);
    for (int h = 0; h < n; ++h)
        rows.push_back(PhysicalRowFrom(site, h));
    return rows;
}

// Floats are compared exactly, which suits values copied from the same record. Differing row
// counts also make the result false.
bool SameHorizonsBehindGrid(const std::vector<PhysicalRow>& shown, const std::vector<PhysicalRow>& now)
{
    const auto key = [](const PhysicalRow& r) {
        return std::make_tuple(r.textureGroupIndex, r.heatCapacity, r.macroporosity, r.deadEnd, r.poreRadius,
                               r.crackWidth, r.crackLength, r.crackDepth);
    };
    return std::equal(shown.begin(), shown.end(), now.begin(), now.end(),
                      [&](const PhysicalRow& a, const PhysicalRow& b) { return key(a) == key(b); });
}

void SetDefaultMicroporosity(CMasterp& site, int n)
{
    n = std::clamp(n, 0, kMaxHorizons);
    for (int h = 0; h < n; ++h)
        site.micp[h] = DefaultMicroporosity(site.soilhp[h][kTheta15000], site.soilhp[h][kThetaS], site.aef);
}

void StorePhysicalProperties(CMasterp& site, const std::vector<PhysicalRow>& rows, bool macropores,
                             bool knownMicroporosity)
{
    // Rows beyond kMaxHorizons are dropped; horizons with no row keep their stored values.
    const int n = std::min(static_cast<int>(rows.size()), int(kMaxHorizons));
    for (int h = 0; h < n; ++h) {
        const PhysicalRow& r = rows[h];
        float* m = site.mcpor[h];
        site.textureGroup[h] = r.textureGroupIndex + 1;
        site.horizonCoef[h] = r.heatCapacity;
        site.micp[h] = r.microporosity;
        m[kMcpor] = r.macroporosity;
        m[kFdep] = r.deadEnd;
        m[kRp] = r.poreRadius;
        m[kWp] = r.crackWidth;
        m[kPl] = r.crackLength;
        m[kAgsz] = r.crackDepth;
    }
    // A switch keeps its stored value while its box says the same.
    if ((site.yesmac != 0) != macropores)
        site.yesmac = macropores ? 1 : 0;
    if ((site.nmicp != 0) != knownMicroporosity)
        site.nmicp = knownMicroporosity ? 1 : 0;
    // Has to follow the loop, which would otherwise overwrite it with the row's 0. Only the first
    // horizon is adjusted.
    if (macropores && site.mcpor[0][kRp] == 0)
        site.mcpor[0][kRp] = 0.1f;
}

// With macropores present and microporosity unknown, for example, columns 1 to 3 are locked and 4
// to 9 open.
PhysicalColumnState PhysicalGridState(bool knownMicroporosity, bool macropores)
{
    PhysicalColumnState s;
    s.locked[1] = s.locked[2] = true;
    s.locked[3] = !knownMicroporosity;
    for (int c = 4; c <= 9; ++c)
        s.locked[c] = !macropores;
    s.showMicroporeButton = knownMicroporosity;
    s.showMacroporeButton = macropores;
    return s;
}

std::string PhysicalGridTip(int col)
{
    switch (col) {
    case 1: return "1,2,or 3";
    case 2: return "range (0...9.00000)";
    case 3: return "range (0...1.000)";
    case 4: return "range (0...1.00000)";
    case 5: return "range (0...1.000)";
    case 6: return "range (.010...10.000)";
    case 7:
    case 8:
    case 9: return "range (0...10.000)";
    default: return "";
    }
}
