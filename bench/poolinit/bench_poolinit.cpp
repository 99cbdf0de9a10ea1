// A 100-year run of a 10-layer profile: 36,500 days x 10 layers x 4 rate
// evaluations, without file output, against a plain program doing the same
// work in the same run: the same kinetics stepped by a classical
// Runge-Kutta loop over plain arrays, layer by layer, under the layer's
// conditions of the first day (no daily weather, uptake, residue, totals or
// day lines). Alternating rounds, medians printed: wall (workbench_ms,
// reference_ms, ratio) and the processor time of every thread
// (workbench_cpu_ms, reference_cpu_ms, cpu_ratio).
//
//   build/bench/bench_poolinit

#include "bench/benchclock.h"
#include "poolinit/kinetics.h"
#include "poolinit/poolinitinput.h"
#include "poolinit/poolinitmodel.h"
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

// The plain reference: each layer's state after day 0, advanced one day at
// a time by four rate evaluations, kept at 0 or above where the pools are.
double PlainKineticsRun(const poolinit::PoolInitInput& in)
{
    using poolinit::kStateSize;
    std::ostringstream console;
    poolinit::PoolInitModel model(in, console);
    model.SetUp();
    model.DayZero();
    poolinit::NutrientKinetics kinetics(in, console);
    const auto floor = [](int i, double a) { return a < 0.0 && (i <= 5 || (i >= 10 && i <= 12)) ? 0.0 : a; };
    const long long days = model.LastDay();
    double sum = 0;
    for (int i = 1; i <= in.layerCount; ++i) {
        const poolinit::LayerData& l = model.layer(i);
        kinetics.conditions = model.conditions(i);
        double y[kStateSize + 1] = {};
        for (int k = 1; k <= kStateSize; ++k)
            y[k] = l.Y[k];
        y[10] = l.U * 3.571428571428572e-05;
        y[11] = l.NO3 * 7.142857142857143e-05;
        y[12] = l.NH4 * 7.142857142857143e-05;
        double k1[kStateSize + 1], k2[kStateSize + 1], k3[kStateSize + 1], k4[kStateSize + 1];
        double t[kStateSize + 1];
        for (long long day = 1; day <= days; ++day) {
            kinetics.nutder(y, k1);
            for (int k = 1; k <= kStateSize; ++k)
                t[k] = floor(k, y[k] + 0.5 * k1[k]);
            kinetics.nutder(t, k2);
            for (int k = 1; k <= kStateSize; ++k)
                t[k] = floor(k, y[k] + 0.5 * k2[k]);
            kinetics.nutder(t, k3);
            for (int k = 1; k <= kStateSize; ++k)
                t[k] = floor(k, y[k] + k3[k]);
            kinetics.nutder(t, k4);
            for (int k = 1; k <= kStateSize; ++k)
                y[k] = floor(k, y[k] + (k1[k] + 2.0 * k2[k] + 2.0 * k3[k] + k4[k]) / 6.0);
        }
        for (int k = 1; k <= kStateSize; ++k)
            sum += y[k];
    }
    return sum;
}

void BM_HundredYearsTenLayers(benchmark::State& state)
{
    const poolinit::PoolInitInput in = TenLayerProfile();
    benchclock::AlternateRounds(
        state,
        [&] {
            std::ostringstream console;
            std::ostringstream omni;
            auto rows = poolinit::SimulatePoolInit(in, console, &omni);
            benchmark::DoNotOptimize(rows);
            return true;
        },
        [&] {
            benchmark::DoNotOptimize(PlainKineticsRun(in));
            return true;
        });
}
BENCHMARK(BM_HundredYearsTenLayers)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
