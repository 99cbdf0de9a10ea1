#include "estimation/inputsaside.h"

#include "shared/fileops.h"
#include "shared/paths.h"

#include <algorithm>

namespace nivor {

FileResult ModelInputsAside::SetAside(const std::string& scenarioDir, const std::vector<std::string>& patterns)
{
    m_scenarioDir = scenarioDir;
    m_names.clear();
    m_patterns = patterns;
    m_present.clear();
    if (FileResult made = MakeUniqueFolder(scenarioDir, "inputs-aside.", m_folder); !made.ok)
        return made;
    for (const std::string& pattern : patterns)
        for (const std::string& name : FindFilesToList(scenarioDir, pattern, FindKind::Files)) {
            m_present.push_back(name);
            if (IsWriteTemporaryName(name))
                continue;
            FileResult r = CopyOneFile(JoinPath(scenarioDir, name), JoinPath(m_folder, name), false, TargetName::Exact);
            if (!r.ok) {
                if (const FileResult gone = DeleteFolderTree(m_folder); !gone.ok)
                    r.error += "\n" + gone.error;
                m_folder.clear();
                m_names.clear();
                return r;
            }
            m_names.push_back(name);
        }
    return {true, {}};
}

FileResult ModelInputsAside::PutBack()
{
    if (m_folder.empty())
        return {true, {}};
    // The inputs the runs rewrote are what the renames replace: they go
    // with the folder.
    std::string replaced;
    FileResult r = MakeUniqueFolder(m_folder, "replaced.", replaced);
    if (r.ok)
        r = MoveEntriesIn(m_folder, m_names, m_scenarioDir, {}, replaced);
    if (!r.ok) {
        r.error = "The scenario's model inputs could not be put back:\n" + r.error + "\nThe originals are kept in " +
                  m_folder + ".";
        return r;
    }
    // A run that did not complete leaves none of its own files either (the
    // engine's raw outputs of a calibration's model runs, the temporaries of
    // a program stopped while it wrote).
    std::string stayed;
    for (const std::string& pattern : m_patterns)
        for (const std::string& name : FindFilesToList(m_scenarioDir, pattern, FindKind::Files))
            if (std::find(m_present.begin(), m_present.end(), name) == m_present.end())
                if (const FileResult gone = DeleteOneFile(JoinPath(m_scenarioDir, name)); !gone.ok)
                    stayed += "\n" + gone.error;
    const std::string folder = m_folder;
    m_folder.clear();
    m_names.clear();
    m_present.clear();
    FileResult removed = DeleteFolderTree(folder);
    if (!stayed.empty())
        removed = {false, "Files of the run that did not complete could not be removed:" + stayed +
                              (removed.ok ? std::string() : "\n" + removed.error)};
    return removed;
}

FileResult ModelInputsAside::Discard()
{
    if (m_folder.empty())
        return {true, {}};
    const std::string folder = m_folder;
    m_folder.clear();
    m_names.clear();
    return DeleteFolderTree(folder);
}

} // namespace nivor
