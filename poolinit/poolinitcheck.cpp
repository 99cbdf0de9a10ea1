/*
 * Tests an input that has already been read for values the model cannot work with, first the
 * driving variables and then each layer in turn. The first failed test builds the message through
 * one helper and ends the check, so a single problem is reported at a time. The input is not
 * changed, and error is written only on refusal.
 */
#include "poolinitcheck.h"

#include <cmath>
#include <sstream>

namespace poolinit {

namespace {

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

// Default stream formatting gives six significant digits, so 0.123456789 appears in a message as
// 0.123457.
std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

bool CheckPoolInitInput(const PoolInitInput& in, const std::string& name, std::string& error)
{
    // Returns false so that a test can set the message and leave the check in one statement.
    auto refuse = [&](int line, const std::string& what) {
        error = Where(name, line) + what;
        return false;
    };

    // Drivers: a finite year, temperatures above absolute zero in the right order,
    // a residue that has a carbon to nitrogen ratio when there is residue.
    const double drivers[] = {in.minAirTemperature, in.maxAirTemperature, in.seasonalUptake,
                              in.residueMass, in.residueCN};
    // Must come before the range tests: a comparison with NaN is false, so a NaN would pass tests
    // such as "< 0.0" unnoticed.
    for (double v : drivers)
        if (!std::isfinite(v))
            return refuse(in.drivingLine, "a driving variable is not a finite number");
    if (in.minAirTemperature <= -273.15 || in.maxAirTemperature <= -273.15)
        return refuse(in.drivingLine, "an air temperature is at or below absolute zero");
    if (in.minAirTemperature > in.maxAirTemperature)
        return refuse(in.drivingLine, "the minimum air temperature " + Number(in.minAirTemperature) +
                                          " is above the maximum " + Number(in.maxAirTemperature));
    if (in.seasonalUptake < 0.0)
        return refuse(in.drivingLine, "the seasonal nitrogen uptake " + Number(in.seasonalUptake) + " is negative");
    if (in.residueMass < 0.0)
        return refuse(in.drivingLine, "the residue mass " + Number(in.residueMass) + " is negative");
    // The ratio matters only when there is residue; a mass of 0 with a ratio of 0 passes.
    if (in.residueMass > 0.0 && in.residueCN <= 0.0)
        return refuse(in.drivingLine, "the residue C:N ratio " + Number(in.residueCN) + " is not above 0");
    if (in.years < 0)
        return refuse(in.drivingLine, "the number of years " + std::to_string(in.years) + " is negative");

    // Layers are 1-based. The count is not tested here; ParsePoolInitInput refuses one above
    // kMaxLayers.
    for (int i = 1; i <= in.layerCount; ++i) {
        const PoolInitLayer& l = in.layers[i];
        const double values[] = {l.depth, l.thickness, l.bulkDensity, l.particleDensity,
                                 l.rootFraction, l.saturated, l.wiltingPoint};
        for (double v : values)
            if (!std::isfinite(v))
                return refuse(l.line, "layer " + std::to_string(i) + " has a value that is not a finite number");
        const std::string layer = "layer " + std::to_string(i) + ": ";
        if (l.thickness <= 0.0)
            return refuse(l.line, layer + "the thickness " + Number(l.thickness) + " is not above 0");
        if (l.bulkDensity <= 0.0)
            return refuse(l.line, layer + "the bulk density " + Number(l.bulkDensity) + " is not above 0");
        // Keeps the pore share 1 - bulk/particle above 0: densities of 1.3 and 2.6 give 0.5, equal
        // ones would give 0. The bulk density is known to be positive by now, so the particle
        // density is too.
        if (l.particleDensity <= l.bulkDensity)
            return refuse(l.line, layer + "the particle density " + Number(l.particleDensity) +
                                      " is not above the bulk density " + Number(l.bulkDensity));
        if (l.saturated <= 0.0 || l.saturated > 1.0)
            return refuse(l.line, layer + "the saturated water content " + Number(l.saturated) +
                                      " is outside 0 to 1");
        // Both ends are allowed, so a wilting point equal to the saturated content passes. The
        // saturated content was tested just before, which makes it a valid upper limit.
        if (l.wiltingPoint < 0.0 || l.wiltingPoint > l.saturated)
            return refuse(l.line, layer + "the wilting point " + Number(l.wiltingPoint) +
                                      " is outside 0 to the saturated water content");
        if (l.rootFraction < 0.0)
            return refuse(l.line, layer + "the root fraction " + Number(l.rootFraction) + " is negative");
        for (int k = 1; k <= 9; ++k)
            if (!std::isfinite(l.initial[k]))
                return refuse(l.line, layer + "initial value " + std::to_string(k) + " is not a finite number");
    }
    return true;
}

}  // namespace poolinit
