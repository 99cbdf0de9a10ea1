/*
 * Builds a scenario named Base on disk, saves its settings, reads its records back and installs
 * replacement scenario services, so that CaseScenarioMaker can run against real files. Hooks then
 * hands out the process callbacks. Services and callbacks capture the fixture and append to its
 * public members as the maker works, so the fixture has to outlive the maker. The services are set
 * through a free function rather than held per fixture, and the destructor clears them, so two
 * fixtures should not be alive at once.
 */
#include "casefixture.h"

#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariofilecopy.h"
#include "shared/scenarioservices.h"
#include "shared/store.h"

#include "scenariorecordsfixture.h"

#include <gtest/gtest.h>


using namespace nivor;

namespace {

// Creates the parent folder first, so the constructor can list its files in any order. A failed
// ASSERT_TRUE returns from this helper alone: the failure is recorded and the constructor carries
// on.
void Write(const std::string& path, const std::string& text)
{
    MakeDirectory(PathFolder(path));
    ASSERT_TRUE(WriteFileAtomic(path, text).ok) << path;
}

} // namespace

CaseFixture::CaseFixture()
{
    const std::string base = source();
    // The leading 1 of the fifth line is the state IsScenarioUpToDate reports for Base.
    Write(base + "/Scenario.qvp", "Base\r\nfixture\r\n100\r\n100\r\n1   0\r\n");
    Write(base + "/cntrl.dat", "control\n");
    Write(base + "/nivor.dat", "BD 1.3 POR 0.51\n");
    Write(base + "/QVCropSel.qvq", "1 crops\n7001  maize PC0001 2500-2600 GDD\n");
    Write(base + "/mzcer040.cul", "*MAIZE\nIB0001 TEST   200 0.5\n");
    // por_1 is derived from bd_1: for the initial 1.3 it is 1-(1.3/2.65), about 0.51, which is the
    // value in "nivor.dat".
    Write(base + "/DistInput/par2par.tpl",
          "ptf @\n* parameter data\nbd_1 = @bd_1    @\npor_1 = 1-(bd_1/2.65)\n"
          "* template and model input data\n\"./DistInput/qvdat.tpl\"    \"./nivor.dat\"\n");
    Write(base + "/DistInput/par2par.in",
          "* parameter data\nbd_1 = 1.3\npor_1 = 1-(bd_1/2.65)\n"
          "* template and model input data\n\"./DistInput/qvdat.tpl\"    \"./nivor.dat\"\n");
    Write(base + "/DistInput/qvdat.tpl", "ptf @\nBD @bd_1        @ POR @por_1       @\n");
    Write(base + "/DistInput/cul1.tpl", "ptf @\n*MAIZE\nIB0001 TEST  @1p1@ 0.5\n");
    // The cultivar takes two steps: TEMPCHEK fills this template to give "p2pcul1.in", and par2par
    // then uses that to turn "cul1.tpl" into "mzcer040.cul".
    Write(base + "/DistInput/p2pcul1.tpl",
          "ptf @\n* parameter data\n1p1= @1p1@\n* template and model input files\n"
          "./DistInput/cul1.tpl     ./mzcer040.cul\n");
    Write(base + "/DistInput/p2pcul1.in",
          "* parameter data\n1p1=200\n* template and model input files\n./DistInput/cul1.tpl     ./mzcer040.cul\n");
    for (auto [c, bd, p1] : {std::tuple{3, "1.45", "250"}, std::tuple{7, "1.62", "310"}}) {
        Write(base + "/DistInput/Input/layercase" + std::to_string(c) + ".par",
              std::string("single point 1.0 0.0\nbd_1 ") + bd + " 1.0 0.0\n");
        Write(base + "/DistInput/Input/cul1case" + std::to_string(c) + ".par",
              std::string("single point 1.0 0.0\n1p1 ") + p1 + " 1.0 0.0\n");
    }
    // Case 5 is listed here but gets no parameter files above, which gives the tests a case that
    // cannot be built.
    Write(base + "/DistInput/rmse.unc", "Set-ID,LAI,ET,\n7,0.41,12.5,\n3,0.38,9.5,\n5,0.52,10.1,\n");
    Write(base + "/DistInput/r2.unc", "Set-ID,LAI,ET,\n7,0.81,0.5,\n3,0.88,0.7,\n5,0.62,0.1,\n");

    CDistInputSettings settings{};
    settings.bVaryLayers = 1;
    settings.nCrops = 1;
    settings.abCropVaried[0] = 1;
    settings.anCropModelType[0] = 1;
    settings.abVaryP1[0] = 1;
    // The settings must be on disk before the next line reads the records, or the open records
    // would lack them.
    EXPECT_TRUE(SaveStores(base, settings).ok);
    m_open = ReadScenarioRecords(base);

    ScenarioServices s;
    s.saveScenarioAs = [](const std::string& projectDir, const std::string& scenarioDir, const std::string& name,
                          const std::string&, std::string& newDir, ScenarioRecords& records) {
        ScenarioCopyResult r;
        // A taken name returns before anything is copied, so the earlier folder is intact while
        // the maker asks about it.
        if (!FindPathNoCase(JoinPath(projectDir, name)).empty()) {
            r.exists = true;
            return r;
        }
        newDir = JoinPath(projectDir, name);
        MakeDirectory(newDir);
        // A partial copy is deleted, or the next attempt would take it for an existing scenario.
        if (const FileResult c = CopyScenarioFiles(scenarioDir, newDir); !c.ok) {
            DeleteFolderTree(newDir);
            r.error = c.error;
            return r;
        }
        // The import service below fails without this file, so a case gets through only if
        // "cntrl.dat" has been written again by then.
        EXPECT_TRUE(RemoveIfPresent(JoinPath(newDir, "cntrl.dat")).ok);
        if (const StoreResult loaded = LoadStore(records.distInput, newDir); !loaded.ok) {
            r.error = loaded.message;
            return r;
        }
        r.ok = true;
        return r;
    };
    s.retargetScenarioFiles = [](const std::string&, const std::string&, const std::string&) {
        return FileResult{true, {}};
    };
    // An empty string means success; other text is the problem reported.
    s.importFromLegacyFolder = [this](const std::string& folder, ScenarioRecords&) {
        imported.push_back(folder);
        return FindPathNoCase(JoinPath(folder, "cntrl.dat")).empty() ? std::string("CNTRL.DAT not found") : "";
    };
    SetScenarioServices(s);
}

CaseFixture::~CaseFixture()
{
    // The import service holds a pointer to this fixture, so it must not stay installed after it.
    SetScenarioServices({});
}

std::string CaseFixture::Read(const std::string& relative) const
{
    std::string text;
    ReadFileBytes(JoinPath(project(), relative), text);
    return text;
}

CaseScenarioHooks CaseFixture::Hooks(bool askAnswer)
{
    CaseScenarioHooks h;
    h.executableDir = NIVOR_BIN_DIR;
    h.askReplace = [this, askAnswer](int caseNumber) {
        asked.push_back(caseNumber);
        return askAnswer;
    };
    h.runHidden = [this](const ProcessSpec& spec) {
        // Recorded before the run, so a program that fails is listed too.
        hidden.push_back(PathName(spec.program));
        return RunAndWait(spec);
    };
    h.runShown = [this](const ProcessSpec& spec) {
        std::string nivor;
        // Read before the outputs are written, this shows what the engine was given. The map is
        // keyed by folder, so a second run in one folder replaces the first entry.
        ReadFileBytes(JoinPath(spec.workDir, "nivor.dat"), nivor);
        engineSaw[spec.workDir] = nivor;
        RunResult r;
        r.started = true;
        r.status.exited = true;
        // engineFails is read when the engine runs, so a test may set it after calling Hooks.
        r.status.code = engineFails ? 2 : 0;
        if (!engineFails) {
            for (const char* name : {"COMP2EXP.OUT", "NIVOR.OUT", "OVERVIEW.OUT"})
                WriteFileAtomic(JoinPath(spec.workDir, name), "the case's own\n");
            r.output = "Day 1\n NORMAL TERMINATION\n";
        } else {
            r.output = "DIRIRirudazu: NIVOR.DAT:1: bad\n";
        }
        return r;
    };
    return h;
}
