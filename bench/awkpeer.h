#ifndef BENCH_AWKPEER_H
#define BENCH_AWKPEER_H

// awk timed beside the workbench: its whole process summing every field of
// a file, start included (awk has no other way to be run).

#include "bench/benchclock.h"
#include "shared/process.h"

#include <string>
#include <vector>

namespace benchclock {

// Median seconds of `rounds` runs; 0 when awk is missing or fails.
inline double AwkSumSeconds(const std::string& dir, const std::string& file, int rounds)
{
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        nivor::ProcessSpec spec;
        spec.program = "/usr/bin/awk";
        spec.args = {"{ for (i = 1; i <= NF; i++) s += $i } END { print s }", file};
        spec.workDir = dir;
        spec.out = nivor::StreamTarget::Null;
        const auto start = Clock::now();
        const nivor::RunResult r = nivor::RunAndWait(spec);
        if (!r.ok() || r.status.code != 0)
            return 0;
        t.push_back(SecondsSince(start));
    }
    return Median(t);
}

} // namespace benchclock

#endif
