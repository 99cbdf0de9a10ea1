// The model inputs of a calibration's control file: what the runner backs
// up and the publish of a calibration's folder leaves alone.

#include "estimation/controlfileinputs.h"
#include "estimation/fuzz/calibrationrunfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Names = std::vector<std::string>;

struct Case {
    const char* what;
    std::string control;
    std::map<std::string, std::string> derivations;
    nivor::ControlFileInputs expected;
};

// The control file as the suite writes it, and as a user's edit or the
// other system may spell it; and the names a run must never reach: a
// further folder, a folder above, an absolute path.
TEST(ControlFileInputs, NamesTheTemplateTargetsAndTheCultivarFilesTheyDerive)
{
    const std::string pcf = "pcf\n* model command line\n\"/opt/run.sh\" \"./pest/pestargs.txt\"\n";
    const std::string par2par = "* parameter data\n* template and model input data\n"
                                "\"./pest/qvdat.tpl\"    \"./NIVOR.DAT\"\n";
    const std::vector<Case> cases = {
        {"as written",
         pcf + "* model input/output\n./pest/par2par.tpl     ./pest/par2par.in\n"
               "./pest/p2pcul1.tpl     ./pest/p2pcul1.in\n./pest/p2pcul2.tpl     ./pest/p2pcul2.in\n"
               "./pest/main.ins    ./COMP2EXP.OUT\n* prior information\n",
         {{"par2par.in", par2par},
          {"p2pcul1.in", "* parameter data\n1p1=200\n* template and model input files\n./pest/cul1.tpl     ./whcer040.cul\n"},
          {"p2pcul2.in", "* template and model input files\n./pest/cul2.tpl     ./mzcer040.cul\n"}},
         {{}, {"par2par.in", "p2pcul1.in", "p2pcul2.in"}, {"whcer040.cul", "mzcer040.cul"}}},
        {"backslashes, quotes, capitals and CR LF",
         "* model input/output\r\n.\\PEST\\p2pcul1.tpl     .\\PEST\\p2pcul1.in\r\n"
         "\"./pest/qvdat.tpl\"\t\"./NIVOR.DAT\"\r\n\".\\pest\\main.ins\"    \".\\COMP2EXP.OUT\"\r\n* prior information\r\n",
         {{"p2pcul1.in", "* template and model input files\r\n\".\\pest\\cul1.tpl\"    \".\\b.CUL\"\r\n"}},
         {{"NIVOR.DAT"}, {"p2pcul1.in"}, {"b.CUL"}}},
        {"a name with a blank, quoted",
         "* model input/output\n\"./pest/cul 1.tpl\" \"./pest/p2p cul.in\"\n",
         {{"p2p cul.in", "* template and model input files\n\"./pest/cul 1.tpl\"  \"./my wheat.cul\"\n"}},
         {{}, {"p2p cul.in"}, {"my wheat.cul"}}},
        // Each named once; an instruction file's output is no input.
        {"twice, and an instruction pair",
         "* model input/output\n./pest/a.tpl ./pest/p2pcul1.in\n./pest/b.tpl ./PEST/P2PCUL1.IN\n"
         "./pest/c.ins ./pest/x.in\n",
         {{"p2pcul1.in", "* template and model input files\n./pest/cul1.tpl ./A.cul\n"}},
         {{}, {"p2pcul1.in"}, {"A.cul"}}},
        // The section ends at the next header, "* prior information" or not.
        {"the next section",
         "* model input/output\n./pest/a.tpl ./pest/p2pcul1.in\n* regularisation\n./pest/b.tpl ./pest/p2pcul2.in\n",
         {{"p2pcul1.in", "* template and model input files\n./pest/cul1.tpl ./A.cul\n"},
          {"p2pcul2.in", "* template and model input files\n./pest/cul2.tpl ./B.cul\n"}},
         {{}, {"p2pcul1.in"}, {"A.cul"}}},
        // Only files of the run's folder and of its calibration folder: the
        // derivation input in another folder is not the calibration
        // folder's of that name, and a cultivar file elsewhere is not the
        // scenario's.
        {"elsewhere",
         "* model input/output\n./pest/a.tpl ./other/p2pcul1.in\n./pest/b.tpl ../p2pcul1.in\n"
         "./pest/c.tpl /tmp/x.dat\n./pest/d.tpl ./pest/sub/x.in\n./pest/e.tpl ./pest/..\n./pest/f.tpl ./pest/p2pcul2.in\n",
         {{"p2pcul2.in", "* template and model input files\n./pest/cul2.tpl ../B.cul\n"}},
         {{}, {"p2pcul2.in"}, {}}},
        // par2par's own model input is the run's result, no cultivar file;
        // so is one named in a folder of its own.
        {"no cultivar file",
         "* model input/output\n./pest/par2par.tpl ./pest/par2par.in\n./pest/b.tpl ./pest/p2pcul2.in\n",
         {{"par2par.in", par2par}, {"p2pcul2.in", "* template and model input files\n./pest/cul2.tpl ./pest/B.cul\n"}},
         {{}, {"par2par.in", "p2pcul2.in"}, {}}},
        {"no section", "pcf\n./pest/a.tpl ./pest/p2pcul1.in\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Names asked;
        const nivor::ControlFileInputs read =
            nivor::ReadControlFileInputs(c.control, [&](const std::string& name, std::string& text) {
                asked.push_back(name);
                const auto found = c.derivations.find(name);
                if (found == c.derivations.end())
                    return false;
                text = found->second;
                return true;
            });
        EXPECT_EQ(read.ownFolder, c.expected.ownFolder);
        EXPECT_EQ(read.derivationInputs, c.expected.derivationInputs);
        EXPECT_EQ(read.cultivarFiles, c.expected.cultivarFiles);
        EXPECT_EQ(asked, c.expected.derivationInputs);
    }
}

TEST(ControlFileInputs, FuzzCorpusReplays)
{
    ReplayCorpus("estimation/fuzz-calibrationrun", estimation::CheckCalibrationRunReaders);
}

} // namespace
