/*
 * Builds a small, complete input in memory and writes an input out as the text the parser reads,
 * so a test can change one field or one stretch of text and keep the rest. Both functions count
 * array elements from 1; element 0 is a placeholder that is not written. The groups must be
 * written in the order the parser reads them, because it goes by position and not by title.
 */
#include "poolinit_fixtures.h"

#include <sstream>

using poolinit::PoolInitInput;

PoolInitInput ZeroRateInput(int layers)
{
    PoolInitInput in;
    in.stoi = 0.1;
    in.ftof = 0.05;
    in.ftoi = 0.2;
    in.itof = 0.05;
    in.itos = 0.1;
    in.stof = 0.02;
    in.misc = {0, 0.8, 0.4, 6, 0.1, 1.2, 1, 1, 1};
    in.cn = {0, 20, 80, 10, 12, 14, 10, 6, 6, 6};
    in.kp = {0, 0.5, 0.5, 0.5};
    in.minAirTemperature = 2;
    in.maxAirTemperature = 24;
    in.hemisphere = 1;
    in.uptakeStartDay = 120;
    in.uptakeLength = 100;
    in.seasonalUptake = 180;
    in.wetCycles = 2;
    in.wetPhase = 30;
    in.residueMass = 5000;
    in.residueCN = 40;
    in.tillageDay = 110;
    in.startDay = 90;
    in.years = 2;
    in.layerCount = layers;
    for (int i = 1; i <= layers; ++i) {
        poolinit::PoolInitLayer& l = in.layers[i];
        l.depth = 20.0 * i;
        l.thickness = 20;
        l.bulkDensity = 1.35;
        l.particleDensity = 2.65;
        // The shares add up to 1 over the layers, 0.5 each for two. With layers at 0 the loop body
        // does not run, so the division is not reached.
        l.rootFraction = 1.0 / layers;
        l.saturated = 0.45;
        l.wiltingPoint = 0.12;
        l.initial = {0, 100, 50, 300, 2000, 8000, 0, 100, 10, 10};
    }
    return in;
}

std::string PoolInitText(const PoolInitInput& in)
{
    std::ostringstream s;
    // Each value is followed by two spaces, the last one too. Tests search for such stretches
    // literally, so a change of spacing breaks their replacements. The stream keeps its default
    // six significant digits: 1.0 / 3 is written as 0.333333 and does not come back exactly.
    auto line = [&](const auto& values, int from, int to) {
        for (int i = from; i <= to; ++i)
            s << values[i] << "  ";
        s << "\n";
    };
    s << "= OM TRANSFORMATION DISTRIBUTION CONSTANTS\n"
      << in.stoi << "  " << in.ftof << "  " << in.ftoi << "  " << in.itof << "  " << in.itos << "  " << in.stof
      << "\n= MISC CONSTANTS\n";
    line(in.misc, 1, 8);
    s << "= REACTION RATE CONSTANT A VALUES\n";
    line(in.rateA, 1, 4);
    s << "= INDIVIDUAL OM DECAY A VALUES\n";
    line(in.decayA, 1, 5);
    s << "= DEATH EQUATION A VALUES\n";
    line(in.deathA, 1, 3);
    s << "= KP VALUES\n";
    line(in.kp, 1, 3);
    s << "= C:N RATIOS\n";
    line(in.cn, 1, 9);
    s << "= DRIVING VARIABLES\n"
      << in.minAirTemperature << "  " << in.maxAirTemperature << "  " << in.hemisphere << "  " << in.uptakeStartDay
      << "  " << in.uptakeLength << "  " << in.seasonalUptake << "  " << in.wetCycles << "  " << in.wetPhase << "  "
      << in.residueMass << "  " << in.residueCN << "  " << in.tillageDay << "  " << in.startDay << "  " << in.years
      << "  \n= Soil physical description / horizon\n"
      << in.layerCount << "\n";
    for (int i = 1; i <= in.layerCount; ++i) {
        const poolinit::PoolInitLayer& l = in.layers[i];
        s << l.depth << "  " << l.thickness << "  " << l.bulkDensity << "  " << l.particleDensity << "  "
          << l.rootFraction << "  " << l.saturated << "  " << l.wiltingPoint << "  \n";
    }
    s << "= Soil initial nutrient profile\n";
    for (int i = 1; i <= in.layerCount; ++i)
        line(in.layers[i].initial, 1, 9);
    return s.str();
}
