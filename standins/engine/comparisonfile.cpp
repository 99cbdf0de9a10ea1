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
    if (observedPath.empty()) {
        if (!FindPathNoCase(target).empty())
            DeleteOneFile(target);
        return true;
    }
    std::string text;
    FileResult r = ReadFileBytes(observedPath, text);
    ObservedData observed;
    if (!r.ok || !ParseObservedData(text, PathName(observedPath), observed, error)) {
        if (!r.ok)
            error = r.error;
        if (!FindPathNoCase(target).empty())
            DeleteOneFile(target);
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
    const SimulatedDays days =
        ReadSimulatedDays(sim.AnalysisText(), profile == outputs.end() ? std::string() : profile->second, run.beginYear);
    r = WriteFileAtomic(target, BuildComparisonText(observed, days, DeriveComparisonFactors(nivorText, cultivars)),
                        FileSync::NoSync);
    if (!r.ok)
        error = r.error;
    return r.ok;
}

} // namespace nivor::standin
