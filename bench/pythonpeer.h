#ifndef BENCH_PYTHONPEER_H
#define BENCH_PYTHONPEER_H

// A peer written in Python (numpy, pandas from the system's packages) timed
// beside the workbench: the script times its own work and prints the median
// seconds on its last line, so interpreter start and imports are not counted.

#include "shared/process.h"

#include <charconv>
#include <string>
#include <vector>

namespace benchclock {

struct PythonPeer {
    bool ran = false;  // false: python3 or the module is missing, or the script failed
    double seconds = 0;
    std::string why;   // why it did not run
};

inline PythonPeer RunPythonPeer(const std::string& module, const std::string& script,
                                const std::vector<std::string>& args, const std::string& workDir)
{
    PythonPeer peer;
    nivor::ProcessSpec probe;
    probe.program = "/usr/bin/python3";
    probe.args = {"-c", "import " + module};
    probe.workDir = workDir;
    probe.out = nivor::StreamTarget::Null;
    probe.err = nivor::StreamTarget::Null;
    const nivor::RunResult probed = nivor::RunAndWait(probe);
    if (!probed.ok() || probed.status.code != 0) {
        peer.why = "python3 with " + module + " is not installed";
        return peer;
    }
    nivor::ProcessSpec run;
    run.program = "/usr/bin/python3";
    run.args = {"-c", script};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.workDir = workDir;
    run.out = nivor::StreamTarget::Pipe;
    const nivor::RunResult r = nivor::RunAndWait(run);
    std::string out = r.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    const std::size_t last = out.find_last_of('\n');
    if (last != std::string::npos)
        out.erase(0, last + 1);
    if (!r.ok() || r.status.code != 0 ||
        std::from_chars(out.data(), out.data() + out.size(), peer.seconds).ec != std::errc()) {
        peer.why = "the " + module + " peer failed";
        return peer;
    }
    peer.ran = true;
    return peer;
}

} // namespace benchclock

#endif
