#ifndef OLDFEED_LEGACYIMPORT_H
#define OLDFEED_LEGACYIMPORT_H

// The legacy import as a C++ API: a legacy folder's "nivor.dat" and
// "qvinit.dat" become the store images "qvzzzz.000" (CMasterp), "qvzzzz.001"
// (CMasteri) and "qvzzzz.002" (CMasterm) of a scenario folder.
//
// Everything is read into records of the call's own before anything is
// written, so a file that ends early, a count beyond a record's capacity or
// a value that is not a number fails the whole import with "file:line: what"
// and leaves the scenario folder as it was. The legacy files are only read
// (the legacy reader used to right-trim them on disk; here that happens in
// memory). It is given no records: the caller loads the new images with its
// store loaders.

#include "oldfeed/legacymainfile.h"
#include "oldfeed/oldfeedapi.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"

#include <memory>
#include <string>

struct CMasterm;

namespace oldfeed {

struct ImportResult {
    bool ok = true;
    std::string message; // when !ok: "Can't open nivor.dat", or "path:line: part: what"
};

// The records a legacy folder gives, built in memory; first words 0, every
// field the files leave out 0 unless the format gives a default.
struct OLDFEED_API LegacyRecords {
    LegacyRecords();
    ~LegacyRecords();
    CMasterp masterp{};
    CMasteri masteri{};
    std::unique_ptr<CMasterm> masterm; // 345 kB, so on the heap
    LegacyMainInfo info;
};

// Readers of the two texts as they stand in memory (no file access); label
// names the file in messages.
OLDFEED_API ImportResult ReadLegacyMainText(const std::string& text, const std::string& label, CMasterp& p,
                                            CMasterm& m, LegacyMainInfo& info);
OLDFEED_API ImportResult ReadLegacyInitText(const std::string& text, const std::string& label, int nhor,
                                            int npest, CMasteri& i);

// Reads importDir's "nivor.dat" and then "qvinit.dat" (found whatever their
// letter case) into out.
OLDFEED_API ImportResult ReadLegacyFolder(const std::string& importDir, LegacyRecords& out);

// Reads importDir, then writes "qvzzzz.000", "qvzzzz.002" and "qvzzzz.001"
// into scenarioDir, each through a temporary file, and removes the irrigation
// grid files ("ITDeficit.ss2" ...) that the imported rules replace. When a
// write fails the images already written are put back as they were.
OLDFEED_API ImportResult ImportLegacyFolder(const std::string& importDir, const std::string& scenarioDir);

} // namespace oldfeed

#endif
