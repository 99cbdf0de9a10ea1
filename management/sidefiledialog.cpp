#include "management/sidefiledialog.h"

#include "platform/controlshost.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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
    // A file to delete goes aside first, by a rename that needs no space: one
    // that stays stops the save before anything is written, and a write
    // that fails puts it back. The files change together or not at all.
    nivor::FileResult done{true, {}};
    std::size_t named = 0; // the save whose file failed leads the box
    std::vector<std::pair<std::size_t, std::string>> asides;
    for (std::size_t k = 0; done.ok && k < group.saves.size(); ++k)
        if (!group.saves[k].keep && nivor::PathExists(group.saves[k].path)) {
            std::string aside;
            done = nivor::SetFileAside(group.saves[k].path, aside);
            if (done.ok)
                asides.emplace_back(k, aside);
            else
                named = k;
        }
    if (done.ok && !writes.empty()) {
        std::size_t failedWrite = 0;
        done = nivor::WriteFilesAtomic(writes, nullptr, &failedWrite);
        if (!done.ok)
            named = saveOfWrite[failedWrite];
    }
    for (auto it = asides.rbegin(); it != asides.rend(); ++it) {
        const std::string& path = group.saves[it->first].path;
        if (done.ok)
            // One that stays is a write temporary, which the next open removes.
            (void)nivor::DeleteOneFile(it->second);
        else if (!nivor::StepRename(it->second, path))
            done.error += "\n" + path + " could not be put back (" + std::strerror(errno) + "); it is in " + it->second;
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
