// A 100-year run of a 10-layer profile: 36,500 days x 10 layers x 4 rate
// evaluations, without file output.

#include "poolinit/poolinitinput.h"
#include "poolinit/poolinitrun.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

poolinit::PoolInitInput TenLayerProfile()
{
    poolinit::PoolInitInput in;
    in.stoi = 0.1;
    in.ftof = 0.05;
    in.ftoi = 0.2;
    in.itof = 0.05;
    in.itos = 0.1;
    in.stof = 0.02;
    in.misc = {0, 0.8, 0.4, 6, 0.1, 1.2, 1, 1, 1};
    in.rateA = {0, 0.0004, 1e-05, 1e-08, 0.001};
    in.decayA = {0, 0.002, 0.02, 0.001, 0.0001, 1e-05};
    in.deathA = {0, 2e-30, 2e-30, 2e-30};
    in.cn = {0, 60, 20, 10, 12, 14, 10, 6, 6, 6};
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
    in.startDay = 0;
    in.years = 100;
    in.layerCount = 10;
    for (int i = 1; i <= 10; ++i) {
        poolinit::PoolInitLayer& l = in.layers[i];
        l.depth = 10.0 * i;
        l.thickness = 10;
        l.bulkDensity = 1.3 + 0.02 * i;
        l.particleDensity = 2.65;
        l.rootFraction = 0.1;
        l.saturated = 0.45;
        l.wiltingPoint = 0.12;
        l.initial = {0, 100.0 / i, 50.0 / i, 300, 2000, 8000, 0, 100.0 / i, 10.0 / i, 10.0 / i};
    }
    return in;
}

void BM_HundredYearsTenLayers(benchmark::State& state)
{
    const poolinit::PoolInitInput in = TenLayerProfile();
    for (auto _ : state) {
        std::ostringstream console;
        std::ostringstream omni;
        auto rows = poolinit::SimulatePoolInit(in, console, &omni);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_HundredYearsTenLayers)->Unit(benchmark::kMillisecond);

}  // namespace
