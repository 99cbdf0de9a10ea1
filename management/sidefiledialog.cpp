#include "management/sidefiledialog.h"

#include "platform/controlshost.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <algorithm>

std::string ScenarioSideFilePath(const std::string& scenarioDir, const std::string& name)
{
    const std::string path = nivor::JoinPath(scenarioDir, name);
    const std::string existing = nivor::FindPathNoCase(path);
    return existing.empty() ? path : existing;
}

bool ReadScenarioSideFile(const std::string& scenarioDir, const std::string& name, std::string& text,
                          std::string& error)
{
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(scenarioDir, name));
    if (path.empty())
        return false;
    const nivor::FileResult read = nivor::ReadFileBytes(path, text);
    if (!read.ok)
        error = read.error;
    return true;
}

nivor::FileResult ReplaceOrDeleteSideFile(const std::string& path, bool keep, const std::string& text)
{
    if (keep)
        return nivor::WriteFileAtomic(path, text);
    if (nivor::PathExists(path))
        return nivor::DeleteOneFile(path);
    return {true, {}};
}

bool SaveSideFileOnOk(QWidget* owner, const nivor::UnreadRecords& unread, bool edited, const std::string& problem,
                      const SideFileSave& save)
{
    SideFileGroup group;
    return PrepareSideFileSave(owner, unread, edited, problem, save, group) && WriteSideFileGroup(owner, group);
}

bool PrepareSideFileSave(QWidget* owner, const nivor::UnreadRecords& unread, bool edited, const std::string& problem,
                         const SideFileSave& save, SideFileGroup& group)
{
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
    std::vector<std::size_t> saveOfWrite;
    for (std::size_t k = 0; k < group.saves.size(); ++k)
        if (group.saves[k].keep) {
            texts[k] = group.saves[k].text();
            writes.push_back({group.saves[k].path, texts[k]});
            saveOfWrite.push_back(k);
        }
    std::size_t failedWrite = 0;
    nivor::FileResult done =
        writes.empty() ? nivor::FileResult{true, {}} : nivor::WriteFilesAtomic(writes, nullptr, &failedWrite);
    // The save whose file failed leads the box.
    std::size_t named = done.ok || saveOfWrite.empty() ? 0 : saveOfWrite[failedWrite];
    // A file to delete goes once the others are in place: it holds nothing
    // the user kept, so a write that failed leaves it too.
    for (std::size_t k = 0; done.ok && k < group.saves.size(); ++k)
        if (!group.saves[k].keep) {
            done = ReplaceOrDeleteSideFile(group.saves[k].path, false, {});
            named = k;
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
    const int r1 = grid.GetSelBlockRow(), r2 = grid.GetSelBlockRow2();
    if (r1 < 1 || r2 < 1)
        return;
    if (NivorMessageBox(owner, "Ok to delete rows?", "NIVOR2", MB_YESNO) == IDYES)
        grid.Core().deleteRows(std::min(r1, r2), std::max(r1, r2));
}

void ClearGridData(QWidget* owner, CSpreadSheet3& grid)
{
    if (NivorMessageBox(owner, "Ok to Clear All your data", "NIVOR2", MB_YESNO) == IDYES)
        grid.Core().clearAll();
}

void WireSideFileGrid(CControlsHost& dlg, QWidget* owner, CSpreadSheet3& grid, int deleteRowId, int deleteAllId)
{
    grid.onDblClick = [&grid](int col, int row) {
        if (row == 0 && col >= 1)
            grid.Sort(1, 1, grid.GetDataColCnt(), grid.GetDataRowCnt(), col, true);
    };
    dlg.OnClicked(deleteRowId, [owner, &grid] { DeleteSelectedGridRows(owner, grid); });
    dlg.OnClicked(deleteAllId, [owner, &grid] { ClearGridData(owner, grid); });
}
