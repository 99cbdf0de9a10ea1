#include "weather/metselect.h"

#include "shared/paths.h"

CMetSelect::CMetSelect(bool openDialog, const std::string& metDir, const std::string& defaultExt,
                       const std::string& defaultName, const std::string& filter)
{
    m_request.save = !openDialog;
    m_request.defaultExt = defaultExt;
    m_request.initialName = defaultName;
    m_request.filter = filter;
    m_request.title = "Open Meteorology Datafile";
    m_request.initialDir = metDir;
    m_request.okLabel = "Open File";
    // A new name creates a file.
    m_request.mustExist = false;
}

std::vector<std::string> CMetSelect::DoModal() { return CurrentPrompter().chooseFiles(m_request); }

int SelectMetFile(const std::string& metDir, std::string& path)
{
    // No name to start from: a file name typed without an extension is a
    // daily weather file, the first kind the filter lists.
    CMetSelect dlg(true, metDir, "met", "",
                   "NIVOR2 Daily Meteorology Datafiles (*.met)|*.met|NIVOR2 Hourly Meteorology Datafiles "
                   "(*.hmt)|*.hmt|NIVOR2 Breakpoint Rainfall Datafiles (*.brk)|*.brk||");
    const std::vector<std::string> chosen = dlg.DoModal();
    if (chosen.empty())
        return 2;
    path = chosen.front();
    const std::string name = nivor::ToUpperAscii(nivor::PathName(path));
    for (const char* ext : {".MET", ".HMT", ".BRK"})
        if (name.find(ext) != std::string::npos)
            return 1;
    return 4;
}
