#ifndef SHARED_SCENARIORECORDS_H
#define SHARED_SCENARIORECORDS_H

// The seven records of one scenario folder, each byte for byte its store
// image ("qvzzzz.000" ... "qvzzzz.006", shared/store.h). A scenario window
// holds one set (Scenario), a sheet edits a copy of it, and a command that
// works on another folder (a case scenario, a run) fills its own:
//
//   ScenarioRecordsLoad loaded = LoadScenarioRecords(folder);
//   if (!loaded.ok) show(loaded.message);     // what was read is kept
//   SaveStores(folder, loaded.records->masters);
//
// The set is large (the management record alone is 353020 bytes): keep it on
// the heap.

#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/distinputsettings.h"
#include "shared/pestsettings.h"

#include <memory>
#include <string>

struct ScenarioRecords {
    CMasterp masterp{};
    CMasteri masteri{};
    CMasterm masterm{};
    CMastero mastero{};
    CMasters masters{};
    CPestSettings pest{};
    CDistInputSettings distInput{};
};

struct ScenarioRecordsLoad {
    std::unique_ptr<ScenarioRecords> records; // never null: what could be read
    bool ok = true;
    // when !ok: the first image that could not be read, why, and the text to show
    std::string path;
    std::string reason;
    std::string message;
};

// Reads the seven images of folder, in the order the project window always
// opened a scenario (.004, .003, .001, .002, .000, .005, .006), upgrading
// older images. A missing image reads as nothing (the two settings records
// keep their defaults). A failure is reported, never fatal; the records after
// it are still read.
ScenarioRecordsLoad LoadScenarioRecords(const std::string& folder);

// Reads them into records in place; false after the first failure, with path,
// reason and message filled in.
bool LoadScenarioRecords(const std::string& folder, ScenarioRecords& records, ScenarioRecordsLoad* failure);

#endif
