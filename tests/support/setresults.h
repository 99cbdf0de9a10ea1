#ifndef TESTS_SUPPORT_SETRESULTS_H
#define TESTS_SUPPORT_SETRESULTS_H

// What a PEST run of parameter set n leaves in its folder, as the suite
// writes it: the run record (with phi unless noPhi), the improved values,
// the control file and the engine's comparison, each with set n's numbers.

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <string>

inline void LeaveSetResults(const std::string& folder, int n, bool noPhi = false)
{
    const auto write = [&folder](const std::string& name, const std::string& text) {
        (void)nivor::MakeDirectory(nivor::PathFolder(nivor::JoinPath(folder, name)));
        (void)nivor::WriteFileAtomic(nivor::JoinPath(folder, name), text);
    };
    const std::string v = std::to_string(n);
    std::string rec = "PEST RUN RECORD: CASE case\n\n      OPTIMISATION RESULTS\n\n";
    if (!noPhi)
        rec += "    Sum of squared weighted residuals (ie phi)   =  " + v + "0.5\n";
    rec += "Parameters ----->\n\n Parameter   Estimated   95% percent confidence limits\n"
           " x           0." + v + "    0.1    0.9\n\n"
           "Observations ----->\n\n Observation  Measured  Calculated  Residual\n   value  value\n"
           " sw_1   1.0   1." + v + "   0.1\n\n";
    write("pest/case.rec", rec);
    write("COMP2EXP.OUT", "x\n ROOT MEAN SQUARE ERRORS FOR SW\n ---\n SW ET\n 0." + v + " 1." + v + "\n");
    write("LAYER.PLT", "NIVOR2-3D\n");
    write("pest/case.par", "single point\nx 0." + v + "5 1 0\n");
    write("pest/case.pst", "pcf\n* observation data\nsw_1 1.0 1 g\n* model command line\n");
}

#endif
