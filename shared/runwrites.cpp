#include "shared/runwrites.h"

namespace nivor {

const char* const kEngineOutputs[kEngineOutputCount] = {
    "avg6in", "nuptak", "nutri",  "pest1",  "pestp",  "pest2",  "pest3",  "plant0",
    "plant1", "plant2", "plant3", "plant4", "plant5", "plprod", "profile"};

std::vector<std::string> ReplacedOutputPatterns()
{
    std::vector<std::string> names;
    for (const char* name : kEngineOutputs) {
        names.push_back(std::string(name) + ".OUT");
        names.push_back(std::string(name) + ".plt");
    }
    for (const char* name : {"LAYER.PLT", "COMP2EXP.OUT", "NIVOR.OUT", "OVERVIEW.OUT", "Nutri-*.plt", "STATE.BIN"})
        names.push_back(name);
    return names;
}

std::vector<std::string> EngineWrittenNames()
{
    std::vector<std::string> names = ReplacedOutputPatterns();
    for (const char* name : {"ZUVIZAV.OUT", "NIVOR2.LOG", "NIVOR2-*.log", "NIVOR.DAT", "QVINIT.DAT", "CNTRL.DAT",
                             "newout.dat", "newint.dat", "newcntrl.dat"})
        names.push_back(name);
    return names;
}

std::vector<std::string> SuiteWrittenNames()
{
    return {// The cases' files: records, control files, values, Jacobians,
            // residuals, the agents' records, the real suite's working files.
            "main.*", "main2.pst", "case.*", "case*.par", "run.info",
            // What the workbench writes for the suite: templates,
            // instructions, the derivation files, the model command.
            "cul*.tpl", "p2pcul*.tpl", "p2pcul*.in", "par2par.in", "par2par.tpl", "qvdat.tpl", "runmodel.sh",
            "pestargs*.txt", "newweights.pst",
            // The uncertainty and sampling tools' inputs, outputs and tables.
            "cov.mat", "data.jac", "post.jac", "test.jac", "lhs.dat", "lhs.lsp", "lhs_*.out", "lhsIn.txt", "pestIn.txt",
            "preduncIn.txt", "randparIn.txt", "pstchk.txt", "pestcheck.txt", "output.unc", "params.unc", "rmse.unc",
            "beopest32.log"};
}

std::vector<std::string> ModelInputPatterns()
{
    return {"*.dat", "*.cul", "Scenario.qvp"};
}

} // namespace nivor
