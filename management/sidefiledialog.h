#ifndef MANAGEMENT_SIDEFILEDIALOG_H
#define MANAGEMENT_SIDEFILEDIALOG_H

// What the editors of a side file share (cuttings, CO2, the irrigation grid
// files): the file of the scenario folder, replaced whole or deleted, the
// one order of their OK, and the Delete Row and Delete All buttons of the
// dialogs' grids.

#include "shared/fileio.h"

#include <functional>
#include <cstddef>
#include <string>
#include <vector>

class CControlsHost;
class CSpreadSheet3;
class QWidget;

// The scenario folder's file as it is spelled there, or the name to create.
std::string ScenarioSideFilePath(const std::string& scenarioDir, const std::string& name);

// The file's text; false when the scenario folder has no such file. A file
// that cannot be read gives true with "path: reason" in error.
bool ReadScenarioSideFile(const std::string& scenarioDir, const std::string& name, std::string& text,
                          std::string& error);

namespace nivor {
struct UnreadRecords;
}

// What an editor's OK would write, and what it stores once that is written.
struct SideFileSave {
    std::string path;                   // the file, spelled as it is in the folder
    bool keep = true;                   // false: nothing left to keep, the file is deleted
    std::function<std::string()> text;  // the file's new text, made only when it is written
    std::string notSaved;               // leads the error box: "The cuttings were not saved: "
    // The records into the scenario: after the file is written, or on an
    // unedited OK when they are all the file held (nothing left unread).
    std::function<void()> store;
};

// An editor's OK, in the order every side-file editor keeps (the
// unread-records rule of shared/unreadrecords.h):
//  1. edited rows that do not make records (`problem` set) are shown and the
//     editor stays open;
//  2. a save that would drop records the editor could not read asks first;
//     No keeps the editor open;
//  3. nothing edited: the file stays byte for byte;
//  4. otherwise the file is written (or deleted); when that fails the box
//     names the reason and the editor stays open with the records unstored.
// True when the editor may close.
bool SaveSideFileOnOk(QWidget* owner, const nivor::UnreadRecords& unread, bool edited, const std::string& problem,
                      const SideFileSave& save);

// The side files of several editors saved by one OK (the pages of a sheet):
// every editor's checks and questions come first, and a refusal anywhere
// writes nothing; then the files are written together, all or none, and only
// then are the records stored.
struct SideFileGroup {
    std::vector<SideFileSave> saves;           // the files to write or delete
    std::vector<std::function<void()>> stores; // in order, once all are written
};
// Steps 1 to 3 of SaveSideFileOnOk for one editor of the group: what it
// would write and store joins the group, and nothing is written yet; false
// when the editor stays open.
bool PrepareSideFileSave(QWidget* owner, const nivor::UnreadRecords& unread, bool edited, const std::string& problem,
                         const SideFileSave& save, SideFileGroup& group);
// Step 4 for the whole group: true once every file is written (or deleted)
// and the stores have run. A failure (a file to delete that stays among
// them) is told with the reason, leaves every file as it was, stores
// nothing, and sets `failed` (when given) to the index of the save it names.
bool WriteSideFileGroup(QWidget* owner, const SideFileGroup& group, std::size_t* failed = nullptr);

// A header double-click sorts the data rows ascending by that column; the
// two buttons delete the selected rows and clear the grid, each after its
// question (below).
void WireSideFileGrid(CControlsHost& dlg, QWidget* owner, CSpreadSheet3& grid, int deleteRowId, int deleteAllId);

// "Ok to delete rows?": deletes the rows of the selected block (rows 1 on).
void DeleteSelectedGridRows(QWidget* owner, CSpreadSheet3& grid);
// "Ok to Clear All your data": empties every cell.
void ClearGridData(QWidget* owner, CSpreadSheet3& grid);

#endif
