#include "runs/batchprepare.h"

#include "runs/enginerun.h"
#include "runs/ipnamesretarget.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kCurrent000 = sizeof(CMasterp);
constexpr std::size_t kCurrent002 = sizeof(CMasterm);
constexpr std::size_t kOldManagementAccepted = 232496;

std::size_t ImageSize(const std::string& dir, int index)
{
    const std::int64_t n = nivor::FileSize(StorePath(dir, index));
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

// Loads the image through its loader (which sets what an older layout
// lacks) and saves it whole.
template <class Record>
StoreResult Upgrade(const std::string& dir)
{
    auto rec = std::make_unique<Record>();
    StoreResult r = LoadStore(*rec, dir);
    if (r.ok)
        r = SaveStore(*rec, dir);
    return r;
}

std::string leftOutOfTheBatch(const std::string& name) { return "Scenario " + name + " is left out of the batch:\n"; }

} // namespace

BatchPrepareResult CheckBatchScenario(const std::string& dir, const std::string& name)
{
    // Refused here, not when its turn comes: by then it would be readied.
    if (const nivor::RunPathCheck path = nivor::CheckRunPathLength(dir); path.refuse)
        return {false, leftOutOfTheBatch(name) + path.message};
    const std::string legacy = "Batch Execution Not Allowed on Legacy Binary \nUse OPEN, INPUT IMPORT & SAVE on: " + name;
    if (!nivor::PathExists(StorePath(dir, 0)))
        return {false, legacy};
    // An image cut short (a full disk, a crash) would be taken for an older
    // layout and saved back padded with zeros: the scenario is left out.
    const std::string skipped = leftOutOfTheBatch(name);
    for (int index = 0; index <= 6; ++index)
        if (StoreResult r = CheckStoreImageLength(dir, index); !r.ok)
            return {false, skipped + r.message};
    const std::size_t count000 = ImageSize(dir, 0);
    const std::size_t count002 = ImageSize(dir, 2);
    if (!IsAcceptedMasterpImageSize(count000) && count002 != kOldManagementAccepted)
        return {false, legacy};
    // The run reads the initial state, management, output and settings
    // stores too: one that is missing would be made up of defaults and zeros
    // here and run as if the user had chosen them.
    std::string missing;
    for (int index = 1; index <= 4; ++index)
        if (!nivor::PathExists(StorePath(dir, index)))
            missing += (missing.empty() ? "" : ", ") + std::string(kStoreFileNames[index]);
    if (!missing.empty())
        return {false, "Batch Execution Not Allowed: " + name + " has no " + missing +
                           ".\nUse OPEN, INPUT IMPORT & SAVE on: " + name};
    return {true, {}};
}

BatchPrepareResult PrepareBatchScenario(const std::string& dir, const std::string& name)
{
    // Checked again: the folder may have changed while earlier scenarios ran.
    if (BatchPrepareResult checked = CheckBatchScenario(dir, name); !checked.accepted)
        return checked;
    const std::string skipped = leftOutOfTheBatch(name);
    const std::size_t count000 = ImageSize(dir, 0);
    const std::size_t count002 = ImageSize(dir, 2);
    if (count000 < kCurrent000)
        if (StoreResult r = Upgrade<CMasterp>(dir); !r.ok)
            return {false, skipped + r.message};
    if (ImageSize(dir, 1) < sizeof(CMasteri))
        if (StoreResult r = Upgrade<CMasteri>(dir); !r.ok)
            return {false, skipped + r.message};
    if (count002 < kCurrent002)
        if (StoreResult r = Upgrade<CMasterm>(dir); !r.ok)
            return {false, skipped + r.message};

    // An earlier run's progress must not show as this one's.
    if (const nivor::FileResult stale = nivor::RemoveIfPresent(nivor::JoinPath(dir, "ZUVIZAV.OUT")); !stale.ok)
        return {false, skipped + "The progress file of an earlier run could not be removed:\n" + stale.error};
    const RetargetResult retarget = RewriteIpnamesForBatch(dir);
    if (!retarget.ok)
        return {false, retarget.message};
    return {true, {}};
}
