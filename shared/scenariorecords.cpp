/*
 * Reads a scenario folder's seven store images into the caller's record set, a new heap one or the
 * open scenario's, through one sequence of LoadOne calls that share an ok flag and go on after a
 * failure.
 */
#include "shared/scenariorecords.h"

#include "shared/scenario.h"
#include "shared/store.h"

namespace {

// Reads one record; the first failure is the one reported.
template <class Record>
void LoadOne(Record& rec, const std::string& folder, int index, ScenarioRecordsLoad* failure, bool& ok)
{
    const StoreResult r = LoadStore(rec, folder);
    // Once ok is false, a later failure leaves the first one's details in place.
    if (r.ok || !ok)
        return;
    ok = false;
    if (!failure)
        return;
    failure->ok = false;
    failure->path = StorePath(folder, index);
    const std::string prefix = failure->path + ": ";
    // A detail of "<path>: why" is cut to "why", as the path is reported on its own; other text
    // stays whole.
    failure->reason = r.detail.compare(0, prefix.size(), prefix) == 0 ? r.detail.substr(prefix.size()) : r.detail;
    failure->message = r.message;
}

} // namespace

bool LoadScenarioRecords(const std::string& folder, ScenarioRecords& records, ScenarioRecordsLoad* failure)
{
    bool ok = true;
    // The number only names the image in a failure; LoadStore is not given it.
    LoadOne(records.masters, folder, 4, failure, ok);
    LoadOne(records.mastero, folder, 3, failure, ok);
    LoadOne(records.masteri, folder, 1, failure, ok);
    LoadOne(records.masterm, folder, 2, failure, ok);
    LoadOne(records.masterp, folder, 0, failure, ok);
    LoadOne(records.pest, folder, 5, failure, ok);
    LoadOne(records.distInput, folder, 6, failure, ok);
    return ok;
}

ScenarioRecordsLoad LoadScenarioRecords(const std::string& folder)
{
    ScenarioRecordsLoad result;
    result.records = std::make_unique<ScenarioRecords>();
    LoadScenarioRecords(folder, *result.records, &result);
    return result;
}

// --- The open scenario ---------------------------------------------------------

Scenario::Scenario(std::string folder) : m_folder(std::move(folder)), m_records(std::make_unique<ScenarioRecords>())
{
}

ScenarioRecordsLoad Scenario::Load(const std::string& folder)
{
    m_folder = folder;
    ScenarioRecordsLoad result;
    // The data goes into m_records, so the returned result.records stays null.
    LoadScenarioRecords(folder, *m_records, &result);
    return result;
}
