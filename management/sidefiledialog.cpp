/*
 * Takes an editor's OK from its checks to the disk and then to the scenario's records, and gives a
 * side file's grid its sort and delete actions. PrepareSideFileSave puts the questions to the user
 * and only adds to a SideFileGroup; WriteSideFileGroup then changes the files in one atomic call
 * and runs the stores. SaveSideFileOnOk joins the two for a single editor. Several editors have to
 * be prepared into the same group before it is written, because a write in between could not be
 * taken back by a later refusal.
 */
#include "management/sidefiledialog.h"

#include "platform/controlshost.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"

#include <algorithm>
#include <utility>

std::string ScenarioSideFilePath(const std::string& scenarioDir, const std::string& name)
{
    // Where file names are case-sensitive, the joined name could create a second file beside one
    // spelled in other capitals, so a match found in the folder wins.
    const std::string path = nivor::JoinPath(scenarioDir, name);
    const std::string existing = nivor::FindPathNoCase(path);
    return existing.empty() ? path : existing;
}

bool ReadScenarioSideFile(const std::string& scenarioDir, const std::string& name, std::string& text,
                          std::string& error)
{
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(scenarioDir, name));
    // Leaves `text` and `error` alone, which tells a missing file from an unreadable one.
    if (path.empty())
        return false;
    const nivor::FileResult read = nivor::ReadFileBytes(path, text);
    // `error` is set here only on failure, so the caller passes it in empty and looks at it even
    // when the result is true.
    if (!read.ok)
        error = read.error;
    return true;
}

bool SaveSideFileOnOk(QWidget* owner, const nivor::UnreadRecords& unread, bool edited, const std::string& problem,
                      const SideFileSave& save)
{
    SideFileGroup group;
    // A refusal stops before the write. When the file is to be left as it is, the group has no
    // saves and the second call only runs the store, if one was added.
    return PrepareSideFileSave(owner, unread, edited, problem, save, group) && WriteSideFileGroup(owner, group);
}

bool PrepareSideFileSave(QWidget* owner, const nivor::UnreadRecords& unread, bool edited, const std::string& problem,
                         const SideFileSave& save, SideFileGroup& group)
{
    // A problem in unedited rows does not stop the OK; it only keeps the records from being stored
    // below.
    if (edited && !problem.empty()) {
        NivorMessageBox(owner, problem, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    switch (AskBeforeSideFileSave(owner, unread, edited)) {
    case SaveStep::StayOpen:
        return false;
    case SaveStep::LeaveFile:
        // Records that are only part of the file would stand for all of it.
        if (problem.empty() && !unread.any() && save.store)
            group.stores.push_back(save.store);
        return true;
    case SaveStep::Write:
        break;
    }
    // The save is copied with its functions, so whatever they capture must live until
    // WriteSideFileGroup has run.
    group.saves.push_back(save);
    if (save.store)
        group.stores.push_back(save.store);
    return true;
}

bool WriteSideFileGroup(QWidget* owner, const SideFileGroup& group, std::size_t* failed)
{
    // The files first: when one cannot be written the old ones stay, and so
    // do the records, with the editors open on the user's rows.
    std::vector<std::string> texts(group.saves.size());
    std::vector<nivor::FileToWrite> writes;
    // Positions in `writes` skip the saves to delete, so the index of each save is kept to find
    // the right error text. With keep = false, true, true this holds 1, 2, and saveOfStep below
    // becomes 1, 2, 0: a failed step 2 then names save 0, the deletion.
    std::vector<std::size_t> saveOfWrite;
    for (std::size_t k = 0; k < group.saves.size(); ++k)
        if (group.saves[k].keep) {
            texts[k] = group.saves[k].text();
            writes.push_back({group.saves[k].path, texts[k]});
            saveOfWrite.push_back(k);
        }
    // A file to delete is part of the group: it goes with the writes, or,
    // when one fails, stays; a crash between is finished by the next open.
    // The saves in the group's order: writes, then deletes.
    std::vector<std::string> deletes;
    std::vector<std::size_t> saveOfStep = saveOfWrite;
    for (std::size_t k = 0; k < group.saves.size(); ++k)
        if (!group.saves[k].keep) {
            deletes.push_back(group.saves[k].path);
            saveOfStep.push_back(k);
        }
    nivor::FileResult done{true, {}};
    std::size_t named = 0; // the save whose file failed leads the box
    // A group without files leaves `done` ok and goes straight to the stores.
    if (!saveOfStep.empty()) {
        std::size_t failedStep = 0;
        done = nivor::WriteFilesAtomic(writes, deletes, nullptr, &failedStep);
        // The step is capped to the last one so that it cannot index past the list; the list is
        // not empty here, so size() - 1 does not wrap.
        if (!done.ok)
            named = saveOfStep[std::min(failedStep, saveOfStep.size() - 1)];
    }
    if (!done.ok) {
        if (failed)
            *failed = named;
        NivorMessageBox(owner, group.saves[named].notSaved + done.error, "NIVOR2", MB_OK | MB_ICONERROR);
        return false;
    }
    for (const std::function<void()>& store : group.stores)
        store();
    return true;
}

void DeleteSelectedGridRows(QWidget* owner, CSpreadSheet3& grid)
{
    // The block's ends may come in either order, hence the min and max below: 7 and 4 delete rows
    // 4 to 7. An end below 1, such as the header row 0, deletes nothing and asks nothing.
    const int r1 = grid.GetSelBlockRow(), r2 = grid.GetSelBlockRow2();
    if (r1 < 1 || r2 < 1)
        return;
    if (AskBeforeDestroying(owner, "Ok to delete rows?", "NIVOR2", MB_YESNO, IDYES, "Delete Rows") == IDYES)
        grid.Core().deleteRows(std::min(r1, r2), std::max(r1, r2));
}

void ClearGridData(QWidget* owner, CSpreadSheet3& grid)
{
    if (AskBeforeDestroying(owner, "Ok to Clear All your data", "NIVOR2", MB_YESNO, IDYES, "Clear All") == IDYES)
        grid.Core().clearAll();
}

void WireSideFileGrid(CControlsHost& dlg, QWidget* owner, CSpreadSheet3& grid, int deleteRowId, int deleteAllId)
{
    // Row 0 is the header, and column 0 is left out of sorting. The handler refers to the grid, as
    // do the two button handlers below, so the grid must outlive the dialog's use of them.
    grid.onDblClick = [&grid](int col, int row) {
        if (row == 0 && col >= 1)
            grid.Sort(1, 1, grid.GetDataColCnt(), grid.GetDataRowCnt(), col, true);
    };
    dlg.OnClicked(deleteRowId, [owner, &grid] { DeleteSelectedGridRows(owner, grid); });
    dlg.OnClicked(deleteAllId, [owner, &grid] { ClearGridData(owner, grid); });
}
