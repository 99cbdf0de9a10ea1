#include "app/runprepare.h"

#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/numericallayers.h"
#include "shared/paths.h"
#include "shared/store.h"

namespace nivor {

void DeleteNewCultivarFiles(const std::string& folder)
{
    DeleteFilesByPattern(folder, "*.culnew");
}

void PrepareRunFolder(const std::string& scenarioDir)
{
    const std::string tmp = FindPathNoCase(JoinPath(scenarioDir, "expdata.tmp"));
    if (!tmp.empty())
        CopyOneFile(tmp, ResolvePathNoCase(JoinPath(scenarioDir, "expdata.dat")), true);
    DeleteNewCultivarFiles(scenarioDir);
    const std::string progress = FindPathNoCase(JoinPath(scenarioDir, "ZUVIZAV.OUT"));
    if (!progress.empty())
        DeleteOneFile(progress);
}

bool NeedsLegacyImport(const std::string& scenarioDir)
{
    const int64_t size = FileSize(StorePath(scenarioDir, 0));
    return size <= 0 || !IsAcceptedMasterpImageSize(static_cast<std::size_t>(size));
}

RunQueueResult QueueScenarioRun(const IpnamesInput& in, std::vector<std::string>& batchDirs)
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
    CheckStore(LoadStore000(in.scenarioDir));
    float nodeDepth[kMaxNumericalLayers] = {};
    if (BuildNumericalLayers(g_masterp, nodeDepth) == 0) {
        // The run stops with nothing queued and nothing saved.
        batchDirs.clear();
        r.outcome = RunQueueResult::LayeringFailed;
        return r;
    }
    CheckStore(SaveStore000(in.scenarioDir));
    CheckStore(SaveStore002(in.scenarioDir));
    r.outcome = RunQueueResult::Queued;
    return r;
}

} // namespace nivor
