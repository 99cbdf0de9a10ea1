// A small model for the suite stand-in's tests: reads "a <value>" and
// "b <value>" from its input file and writes y(x) = a * exp(-b x) + b for
// x = 1..5, one row " x y" under the title "RESULTS". Appends a line to
// "runs.log" in its folder per run, so tests can count the runs.
// NIVOR_TOY_SLEEP_MS makes each run take that long (benchmarks).
#include "shared/checkednumbers.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    std::ifstream in(argv[1]);
    double a = 0, b = 0;
    std::string name, value;
    while (in >> name >> value) {
        double v = 0;
        if (ParseDouble(value, v) != NumberStatus::Ok)
            return 2;
        (name == "a" ? a : b) = v;
    }
    std::ofstream out(argv[2]);
    out << "RESULTS\n";
    for (int x = 1; x <= 5; ++x) {
        char line[64];
        std::snprintf(line, sizeof line, " %d %.10g\n", x, a * std::exp(-b * x) + b);
        out << line;
    }
    std::ofstream("runs.log", std::ios::app) << "run\n";
    int sleepMs = 0;
    if (const char* env = std::getenv("NIVOR_TOY_SLEEP_MS"); env && ParseIntInRange(env, sleepMs, 0, 60000) == NumberStatus::Ok)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    return 0;
}
