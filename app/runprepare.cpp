#include "app/runprepare.h"

#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/numericallayers.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include <string_view>
#include <vector>

namespace nivor {

void DeleteNewCultivarFiles(const std::string& folder)
{
    DeleteFilesByPattern(folder, "*.culnew");
}

namespace {
constexpr const char* kRunAgain = "\nThe run was not started. Free space on the disk (or make the scenario folder "
                                  "writable), then run the scenario again.";
}

std::string PrepareRunFolder(const std::string& scenarioDir)
{
    const std::string tmp = FindPathNoCase(JoinPath(scenarioDir, "expdata.tmp"));
    if (!tmp.empty()) {
        // A run on the previous observations would compare with data the user has replaced.
        const std::string dat = ResolvePathNoCase(JoinPath(scenarioDir, "expdata.dat"));
        if (const FileResult c = CopyOneFile(tmp, dat, true); !c.ok)
            return "The observed data could not be copied:\n" + c.error + kRunAgain;
    }
    DeleteNewCultivarFiles(scenarioDir);
    // A progress file left by an earlier run would show its days as this run's.
    if (const FileResult r = RemoveIfPresent(JoinPath(scenarioDir, "ZUVIZAV.OUT")); !r.ok)
        return "The run's progress file could not be removed:\n" + r.error + kRunAgain;
    return {};
}

bool NeedsLegacyImport(const std::string& scenarioDir)
{
    // An image cut short is no older layout: the run refuses it with its
    // length rather than offering to import over it.
    if (!CheckStoreImageLength(scenarioDir, 0).ok)
        return false;
    const int64_t size = FileSize(StorePath(scenarioDir, 0));
    return size <= 0 || !IsAcceptedMasterpImageSize(static_cast<std::size_t>(size));
}

RunQueueResult QueueScenarioRun(const IpnamesInput& in, ScenarioRecords& records, std::vector<std::string>& batchDirs)
{
    RunQueueResult r;
    batchDirs.clear();
    IpnamesResult w = WriteIpnames(in);
    if (!w.ok) {
        r.outcome = MissingWeatherChoice(in).empty() ? RunQueueResult::WriteFailed : RunQueueResult::MissingWeather;
        r.message = w.message;
        return r;
    }
    r.simStartDayOfYear = w.simStartDayOfYear;
    batchDirs.push_back(in.scenarioDir);
    // The site as stored is laid out; the window's records take it once saved.
    CMasterp site{};
    if (const StoreResult l = LoadStore(site, in.scenarioDir); !l.ok) {
        batchDirs.clear();
        r.outcome = RunQueueResult::WriteFailed;
        r.message = l.message + "\nThe run was not started. Put the file right (or restore it from a copy) and run "
                                "the scenario again.";
        return r;
    }
    float nodeDepth[kMaxNumericalLayers] = {};
    if (BuildNumericalLayers(site, nodeDepth) == 0) {
        // The run stops with nothing queued and nothing saved.
        batchDirs.clear();
        r.outcome = RunQueueResult::LayeringFailed;
        return r;
    }
    // Images that already hold these bytes are not written again: a run of
    // a saved scenario changes none of its inputs, so that a cancel leaves
    // its results as current as they were.
    std::vector<StoreImage> changed;
    for (const StoreImage& image : {ImageOf(site), ImageOf(records.masterm)}) {
        std::string held;
        if (!ReadFileBytes(StorePath(in.scenarioDir, image.index), held).ok ||
            held != std::string_view(static_cast<const char*>(image.bytes), image.size))
            changed.push_back(image);
    }
    if (const StoreResult s = changed.empty() ? StoreResult{} : SaveStoreImages(in.scenarioDir, changed); !s.ok) {
        batchDirs.clear();
        r.outcome = RunQueueResult::WriteFailed;
        r.message = s.message + kRunAgain;
        return r;
    }
    records.masterp = site;
    r.outcome = RunQueueResult::Queued;
    return r;
}

} // namespace nivor
