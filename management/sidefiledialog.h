#ifndef MANAGEMENT_SIDEFILEDIALOG_H
#define MANAGEMENT_SIDEFILEDIALOG_H

// What the cutting and CO2 dialogs share: a side file of the scenario
// folder, replaced whole or deleted, and the Delete Row and Delete All
// buttons of their grids.

#include "shared/fileio.h"

#include <string>

class CControlsHost;
class CSpreadSheet3;
class QWidget;

// The scenario folder's file as it is spelled there, or the name to create.
std::string ScenarioSideFilePath(const std::string& scenarioDir, const std::string& name);

// The file's text; false when the scenario folder has no such file. A file
// that cannot be read gives true with "path: reason" in error.
bool ReadScenarioSideFile(const std::string& scenarioDir, const std::string& name, std::string& text,
                          std::string& error);

// Writes text over the file (through a temporary, so a failure keeps the old
// file), or deletes the file when there is nothing to keep.
nivor::FileResult ReplaceOrDeleteSideFile(const std::string& path, bool keep, const std::string& text);

// A header double-click sorts the data rows ascending by that column; the
// two buttons delete the selected rows and clear the grid, each after its
// question (below).
void WireSideFileGrid(CControlsHost& dlg, QWidget* owner, CSpreadSheet3& grid, int deleteRowId, int deleteAllId);

// "Ok to delete rows?": deletes the rows of the selected block (rows 1 on).
void DeleteSelectedGridRows(QWidget* owner, CSpreadSheet3& grid);
// "Ok to Clear All your data": empties every cell.
void ClearGridData(QWidget* owner, CSpreadSheet3& grid);

#endif
