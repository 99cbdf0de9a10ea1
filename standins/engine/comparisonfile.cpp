/*
 * Turns a simulation's outputs into the comparison with the measurements in three stages: find and
 * parse the observations, gather the cultivar texts and the simulated days, then build and write
 * the text. Relative names count from the current folder. Both early exits try to remove the old
 * output before they return, one as a normal outcome and one as a failure.
 */
#include "standins/engine/comparisonfile.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "standins/engine/comparison.h"
#include "standins/engine/model.h"

namespace nivor::standin {

bool WriteComparisonFile(const Ipnames& run, const std::string& nivorText, const Simulation& sim, std::string& error)
{
    const std::string target = ResolvePathNoCase("COMP2EXP.OUT");
    const std::string observedPath = FindPathNoCase("expdata.dat");
    // Without observations there is no comparison: one of an earlier run
    // must not pass for this run's.
    if (observedPath.empty()) {
        const FileResult gone = RemoveIfPresent(target);
        if (!gone.ok)
            error = "the comparison of an earlier run could not be removed: " + gone.error;
        return gone.ok;
    }
    std::string text;
    FileResult r = ReadFileBytes(observedPath, text);
    ObservedData observed;
    // The parser runs only after a good read and reports through error itself, so r.ok tells below
    // which of the two failed.
    if (!r.ok || !ParseObservedData(text, PathName(observedPath), observed, error)) {
        if (!r.ok)
            error = r.error;
        if (const FileResult gone = RemoveIfPresent(target); !gone.ok)
            error += "\nthe comparison of an earlier run could not be removed: " + gone.error;
        return false;
    }
    std::vector<std::string> cultivars;
    for (const std::string& name : FindFilesToList(".", "*.cul", FindKind::Files)) {
        std::string cul;
        if (ReadFileBytes(name, cul).ok)
            cultivars.push_back(cul);
    }
    const auto outputs = sim.Outputs();
    const auto profile = outputs.find("profile");
    // A run without a "profile" output passes an empty text instead of dereferencing end().
    const SimulatedDays days =
        ReadSimulatedDays(sim.AnalysisText(), profile == outputs.end() ? std::string() : profile->second, run.beginYear);
    r = WriteFileAtomic(target, BuildComparisonText(observed, days, DeriveComparisonFactors(nivorText, cultivars)),
                        FileSync::NoSync);
    if (!r.ok)
        error = r.error;
    return r.ok;
}

} // namespace nivor::standin
