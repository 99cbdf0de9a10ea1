/*
 * Holds one file's bytes in memory from Keep to PutBack, which writes them back or removes the
 * file if Keep found none.
 */
#include "estimation/analysisfileaside.h"

#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

namespace nivor {

FileResult AnalysisFileAside::Keep(const std::string& projectDir, const std::string& scenarioName)
{
    m_bytes.clear();
    m_existed = false;
    m_path = ResolvePathNoCase(JoinPath(AnalysisDirOf(projectDir), scenarioName + ".ana"));
    if (!PathExists(m_path))
        return {true, {}};
    if (FileResult r = ReadFileBytes(m_path, m_bytes); !r.ok) {
        // With the path empty, PutBack does nothing after a failed read; otherwise it would remove
        // a file whose bytes were not held.
        m_path.clear();
        return r;
    }
    m_existed = true;
    return {true, {}};
}

FileResult AnalysisFileAside::PutBack()
{
    if (m_path.empty())
        return {true, {}};
    const FileResult r = m_existed ? WriteFileAtomic(m_path, m_bytes) : RemoveIfPresent(m_path);
    if (!r.ok)
        return {false, "The analysis file could not be put back as it was before the run:\n" + r.error};
    return r;
}

} // namespace nivor
