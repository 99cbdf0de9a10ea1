#ifndef ESTIMATION_ANALYSISFILEASIDE_H
#define ESTIMATION_ANALYSISFILEASIDE_H

// Every model run writes the scenario's daily analysis file into the
// project's Analysis folder ("<project>/Analysis/<scenario>.ana"), outside
// the scenario folder whose files a calibration sets aside. It is kept as
// it was before the calibration and put back when the run does not
// complete (one that was not there is removed again).
//
//   AnalysisFileAside ana;
//   if (!ana.Keep(projectDir, scenarioName).ok) ... nothing is run
//   ... runs ...
//   if (!complete) ana.PutBack();

#include "shared/fileio.h"

#include <string>

namespace nivor {

class AnalysisFileAside {
public:
    [[nodiscard]] FileResult Keep(const std::string& projectDir, const std::string& scenarioName);
    [[nodiscard]] FileResult PutBack();

private:
    std::string m_path;
    bool m_existed = false;
    std::string m_bytes;
};

} // namespace nivor

#endif
