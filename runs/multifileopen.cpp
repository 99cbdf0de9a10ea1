/*
 * Asks the current prompter for existing files, several at once, and adds the answers behind
 * whatever the caller's list already holds.
 */
#include "runs/multifileopen.h"

#include "platform/prompter.h"

void CMultiFileOpen::Open(std::vector<std::string>& paths, const std::string& filter, const std::string& defaultExt,
                          const std::string& initialDir)
{
    FileRequest r;
    r.filter = filter;
    r.defaultExt = defaultExt;
    r.initialDir = initialDir;
    r.multiSelect = true;
    r.mustExist = true;
    for (const std::string& path : CurrentPrompter().chooseFiles(r))
        paths.push_back(path);
}
