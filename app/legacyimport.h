#ifndef APP_LEGACYIMPORT_H
#define APP_LEGACYIMPORT_H

// The legacy import without its dialog: the legacy input files of
// importFolder ("NIVOR.DAT", "QVINIT.DAT", "CNTRL.DAT" and their
// companions) become the store images of the scenario in scenarioDir
// through liboldfeed, the derived soil values are completed, and the
// scenario's records (site, initial state, management) are read again.
//
//   // re-import the scenario's own files
//   const std::string message = ImportFromLegacyFiles(scenarioDir, scenarioDir, records);
//   if (!message.empty()) AfxMessageBox(message);     // the caller shows it
//
// Every check (main files, companion groups, the library's reading) comes
// before anything is reloaded or saved: a failed import leaves the records
// as they were and writes no store image; the companions are copied only
// once the library has written the new images. The library writes into the
// current directory: the scenario folder is current only while it runs.

#include "shared/fileio.h"

#include <string>

struct CMasterp;
struct ScenarioRecords;

// Empty on success, else the text to show. records: the scenario's;
// importFolder: absolute, or relative to scenarioDir.
std::string ImportFromLegacyFiles(const std::string& importFolder, const std::string& scenarioDir,
                                  ScenarioRecords& records);

// Every "*.culnew" of dir replaces the ".cul" of the same name and is then
// removed; stops at the first that cannot, the error naming it.
[[nodiscard]] nivor::FileResult PromoteNewCultivarFiles(const std::string& dir);

// Sets pestDbIndex of each of p's pesticides to the 1-based position of the
// first entry of databaseDir's "pest.dat" that begins with its name;
// a name found nowhere (or a missing database) keeps its index.
void ResolvePesticideIds(CMasterp& p, const std::string& databaseDir);

#endif
