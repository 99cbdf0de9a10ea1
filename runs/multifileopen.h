#ifndef RUNS_MULTIFILEOPEN_H
#define RUNS_MULTIFILEOPEN_H

// An "Open" chooser that takes several files at once, through the prompter.
//
//   std::vector<std::string> paths;
//   CMultiFileOpen().Open(paths, "NIVOR2 Output Files(*.OUT) | *.OUT||", "OUT", analysisDir);

#include <string>
#include <vector>

class CMultiFileOpen {
public:
    // Appends the chosen files' full paths; nothing when cancelled.
    void Open(std::vector<std::string>& paths, const std::string& filter, const std::string& defaultExt,
              const std::string& initialDir);
};

#endif
