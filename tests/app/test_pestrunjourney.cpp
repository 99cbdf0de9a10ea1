// Calibrating the example scenario, walked from the production start-up:
// the scenario is run, "Run Optimization/Uncertainty" opens the run sheet,
// and Write, Check, Run (alone, then with two agents), View and Import go
// through the suite's stand-ins; Advanced Utilities tests the derivatives
// of each log-transformed parameter into "pest/data.jac".

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/resultsstatus.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "estimation/pestadvsheet.h"
#include "estimation/pestrunmain.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunsheet.h"
#include "platform/controls.h"
#include "runs/computedlg.h"
#include "shared/cmastero.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/process.h"
#include "shared/runfolder.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"
#include "standins/pest/beonet.h"

#include "appfixture.h"
#include "calibrationsetup.h"
#include "cancelprogramwindow.h"
#include "examplejourney.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

using namespace nivor;

namespace {

const char* kFinished = "PEST has finished running.\nPlease View to evaluate new parameters\n"
                        "Use Import and Run to accept new parameters into NIVOR2.";

class PestRunJourney : public ExampleJourney {
protected:
    void SetUp() override
    {
        ExampleJourney::SetUp();
        m_scenario = JoinPath(Cwd(), "Loam Maize");
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        ASSERT_EQ(OpenScenarioDir(), m_scenario);
    }
    void TearDown() override
    {
        // The output windows kept open for the user.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QPlainTextEdit*>(w))
                w->close();
        ExampleJourney::TearDown();
        UndoWorkbenchRegistration();
        theApp.Run().calibration.SetProcessorCount(0);
    }

    static void RunScenario() { ASSERT_TRUE(RunScenarioFromMenu()); }

    // A small calibration: the bulk density of every horizon against the
    // layer water contents, PEST's steps few.
    static void PrepareCalibration(int noptmax, bool agents)
    {
        PrepareBulkDensityCalibration(OpenWindowRecords().pest, noptmax, agents);
    }

    std::string Pest(const std::string& name) const { return JoinPath(m_scenario, "pest/" + name); }
    static std::string Read(const std::string& path) { return apptest::Read(path); }

    // Opens the run sheet from the scenario menu; `walk` works on its main page.
    void WithRunSheet(const std::function<void(CPEST_RunSheet&, CPEST_Run_Main&)>& walk,
                      const std::function<void(CPEST_AdvSheet&)>& advanced = {})
    {
        int sheets = 0;
        ModalHookScope hook([&](CDialog& d) {
            if (auto* adv = dynamic_cast<CPEST_AdvSheet*>(&d)) {
                ASSERT_TRUE(advanced);
                EXPECT_EQ(adv->GetWindowText(), "PEST - Advanced Utilities");
                advanced(*adv);
                adv->PressButton(PSBTN_OK);
                return;
            }
            auto* sheet = dynamic_cast<CPEST_RunSheet*>(&d);
            ASSERT_NE(sheet, nullptr);
            ++sheets;
            EXPECT_EQ(sheet->GetWindowText(), "PEST - Run Controls");
            EXPECT_EQ(sheet->GetTabText(0), "Run PEST:");
            walk(*sheet, *sheet->MainPage());
            if (!sheet->IsEnded())
                sheet->PressButton(PSBTN_OK);
        });
        ChooseScenarioMenuItem(ID_PEST_RUN);
        EXPECT_EQ(sheets, 1);
    }

    // The scenario run, then Write, Check and a calibration that completes.
    void RunCompleteCalibration(ScriptedPrompter& script)
    {
        RunScenario();
        PrepareCalibration(2, false);
        script.expectMessage(IDOK, kFinished);
        WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
            Click(page, 1923);
            Click(page, 1968);
            Click(page, 1924);
            ASSERT_EQ(page.Records().pest.StepDone[2], 1) << Read(Pest("main.rec"));
        });
    }

    // An installation in `dir` of links to the built one's programs, with
    // `left` missing from its folder `sub` ("" for the top).
    static void LinkInstallationWithout(const std::string& dir, const std::string& sub, const std::string& left)
    {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(NIVOR_BIN_DIR))
            if (entry.path().filename() != (sub.empty() ? left : sub))
                fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
        if (sub.empty())
            return;
        fs::create_directory(fs::path(dir) / sub);
        for (const auto& entry : fs::directory_iterator(fs::path(NIVOR_BIN_DIR) / sub))
            if (entry.path().filename() != left)
                fs::create_symlink(entry.path(), fs::path(dir) / sub / entry.path().filename());
    }

    static void Click(CPEST_Run_Main& page, int id)
    {
        ASSERT_TRUE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
        page.GetDlgItemAs<CButton>(id)->Click();
    }

    static double Phi(const std::string& rec, const char* after)
    {
        const std::size_t at = rec.find(after);
        const std::size_t line = rec.find("(ie phi)", at == std::string::npos ? 0 : at);
        if (at == std::string::npos || line == std::string::npos)
            return -1;
        double phi = -1;
        ParseLeadingDouble(rec.substr(rec.find('=', line) + 1), phi);
        return phi;
    }

    static CScenarioView* CurrentScenarioView()
    {
        CChildFrame* frame = theApp.GetScenarioTemplate()->GetFirstFrame();
        return frame ? qobject_cast<CScenarioView*>(frame->GetActiveView()) : nullptr;
    }

    std::string m_scenario;
};

// Kills the engine this workbench started (by its process id, below its
// guard), as a user's kill or a crash ends it; false when none is running.
bool KillEngine()
{
    for (pid_t pid : ProcessesBelow(::getpid())) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("DIRIRirudazu", 0) == 0)
            return ::kill(pid, SIGKILL) == 0;
    }
    return false;
}

// The words of a line; in a template line a marker ("@bd_1   @") is one word,
// its name between the two "@".
std::vector<std::string> LineWords(const std::string& line, bool isTemplate)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::size_t end = i;
        if (isTemplate && line[i] == '@') {
            end = line.find('@', i + 1);
            end = end == std::string::npos ? line.size() : end + 1;
            std::string name = line.substr(i, end - i);
            std::erase(name, ' ');
            words.push_back(name);
        } else {
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            words.push_back(line.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

// The engine inputs of two runs differ only in words that the template holds
// as markers of the given names ("@bd_1@" for "bd_"); what differs otherwise
// is said.
std::string DifferencesBeyond(const std::vector<std::string>& before, const std::vector<std::string>& after,
                              const std::vector<std::string>& tpl, const std::vector<std::string>& prefixes,
                              int& estimatesChanged)
{
    if (before.size() != after.size() || tpl.size() != before.size() + 1)
        return "line counts differ: " + std::to_string(before.size()) + " " + std::to_string(after.size()) + " " + std::to_string(tpl.size());
    std::string out;
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (before[k] == after[k])
            continue;
        const auto b = LineWords(before[k], false), a = LineWords(after[k], false), t = LineWords(tpl[k + 1], true);
        if (a.size() != b.size() || t.size() != b.size()) {
            out += "line " + std::to_string(k + 1) + ": " + before[k] + " -> " + after[k] + "\n";
            continue;
        }
        for (std::size_t w = 0; w < b.size(); ++w) {
            if (a[w] == b[w])
                continue;
            bool estimated = false;
            for (const std::string& p : prefixes)
                estimated = estimated || t[w].rfind("@" + p, 0) == 0;
            if (estimated)
                ++estimatesChanged;
            else
                out += "line " + std::to_string(k + 1) + " word " + std::to_string(w + 1) + ": " + b[w] + " -> " +
                       a[w] + "\n";
        }
    }
    return out;
}

} // namespace

TEST_F(PestRunJourney, WriteCheckRunViewImportAndJactestFromTheMenu)
{
    RunScenario();
    ASSERT_TRUE(PathExists(JoinPath(m_scenario, "COMP2EXP.OUT")));
    // The engine input of the run before the calibration, and the store images.
    const std::vector<std::string> engineInputBefore = apptest::Lines(FindPathNoCase(JoinPath(m_scenario, "nivor.dat")));
    std::string imagesBefore[7];
    for (int k = 0; k < 7; ++k)
        imagesBefore[k] = Read(StorePath(m_scenario, k));
    PrepareCalibration(2, false);
    const std::string storeBefore = Read(JoinPath(m_scenario, "qvzzzz.005"));

    ScriptedPrompter script;
    script.expectMessage(IDOK, kFinished);
    script.expectMessage(IDOK, "Import complete: the estimated parameters are now the scenario's.");
    script.expectViewer(true);
    WithRunSheet(
        [&](CPEST_RunSheet& sheet, CPEST_Run_Main& page) {
            EXPECT_EQ(sheet.GetPageCount(), 1);
            Click(page, 1923);
            ASSERT_EQ(page.Records().pest.StepDone[0], 1) << "the writers failed";
            EXPECT_FALSE(Read(Pest("main.pst")).empty());
            Click(page, 1968);
            EXPECT_EQ(page.Records().pest.StepDone[1], 1);
            EXPECT_NE(page.GetDlgItemText(1690), "Run pestchek to view errors.");
            Click(page, 1924);
            ASSERT_EQ(page.Records().pest.StepDone[2], 1) << Read(Pest("main.rec"));
            const std::string rec = Read(Pest("main.rec"));
            EXPECT_LT(Phi(rec, "OPTIMISATION RESULTS"), Phi(rec, "INITIAL CONDITIONS")) << rec;
            EXPECT_DOUBLE_EQ(page.Records().pest.PHISTOPTHRESH, page.Records().pest.CalibrationPhi * 1.05);
            EXPECT_TRUE(PathExists(JoinPath(m_scenario, "nivor.pestbackup")) ||
                        PathExists(JoinPath(m_scenario, "NIVOR.pestbackup")));
            EXPECT_FALSE(page.GetDlgItem(1951)->IsWindowEnabled());
            Click(page, 1950);
            // The estimates of a cultivar calibration wait as "*.culnew".
            ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "plant.cul"), "before\n").ok);
            ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "plant.culnew"), "estimated\n").ok);
            const std::string siteBefore = Read(JoinPath(m_scenario, "qvzzzz.000"));
            Click(page, 1951);
            // The estimated bulk densities of "nivor.dat" are the scenario's now.
            EXPECT_NE(Read(JoinPath(m_scenario, "qvzzzz.000")), siteBefore);
            EXPECT_EQ(Read(JoinPath(m_scenario, "plant.cul")), "estimated\n");
            EXPECT_FALSE(PathExists(JoinPath(m_scenario, "plant.culnew")));
            // (The stand-in engine reads every cultivar file: this one goes.)
            EXPECT_TRUE(DeleteOneFile(JoinPath(m_scenario, "plant.cul")).ok);
        });
    ASSERT_EQ(script.viewed().size(), 1u);
    EXPECT_EQ(PathName(script.viewed()[0]), "main.rec");
    // The imported estimates are input the results were not made from.
    QCoreApplication::processEvents();
    CScenarioView* view = CurrentScenarioView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLightBitmap(), 200);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_STATUS_TEXT), "The simulation results need to be Updated");

    // The derivative test starts from the outputs of the scenario's own
    // inputs: refused until it runs with the estimates.
    const auto jactest = [&] {
        WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) { Click(page, 1945); },
                     [&](CPEST_AdvSheet& adv) {
                         EXPECT_EQ(adv.GetTabText(0), "Jactest");
                         adv.m_jactest.GetDlgItemAs<CButton>(1946)->Click();
                     });
    };
    {
        ScriptedPrompter refused;
        refused.expectMessage(IDOK, "Scenario data is not up to date.\nRun scenario before running JACTEST.");
        jactest();
        EXPECT_FALSE(PathExists(Pest("data.jac")));
    }
    RunScenario();
    const std::string qvp = JoinPath(m_scenario, "Scenario.qvp");
    const std::vector<std::string> stampBefore = apptest::Lines(qvp);
    ASSERT_EQ(stampBefore.at(4), "1   0");
    // The scenario's inputs and outputs (its store images, which the sheet
    // saves its settings into, aside).
    const auto inputsAndOutputs = [this] {
        std::map<std::string, std::string> files;
        for (const std::string& name : FindFilesToList(m_scenario, "*", FindKind::Files))
            if (name.rfind("qvzzzz.", 0) != 0)
                files[name] = Read(JoinPath(m_scenario, name));
        return files;
    };
    const auto filesBefore = inputsAndOutputs();
    jactest();
    // Its model runs changed none of the scenario's files: the results are
    // still those of its inputs.
    EXPECT_EQ(apptest::Lines(qvp).at(4), "1   0");
    EXPECT_TRUE(inputsAndOutputs() == filesBefore);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetLightBitmap(), 201);

    // The derivative test: one line per log-transformed parameter, the
    // scenario's inputs as they were, no leftovers.
    const std::vector<std::string> jac = apptest::Lines(Pest("data.jac"));
    ASSERT_FALSE(jac.empty());
    EXPECT_EQ(jac[0], "Parameter    Observation_name       Relative_difference_discrepancy");
    int named = 0;
    for (const std::string& line : jac)
        if (!line.empty() && line[0] != ' ' && line != jac[0])
            ++named;
    std::string message;
    CPestRunner counter; // the sheet's runner has let go of the scenario
    counter.SetScenario(m_scenario, "Loam Maize");
    EXPECT_EQ(named, counter.CountLogParameters(&message)) << Read(Pest("data.jac"));
    EXPECT_GT(named, 0);
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "backup")));
    EXPECT_FALSE(PathExists(Pest("post.jac")));

    // The sheet's settings were saved when it closed.
    EXPECT_NE(Read(JoinPath(m_scenario, "qvzzzz.005")), storeBefore);

    // Import changed the estimated bulk densities and what the calibration
    // derived from them (porosity, saturated water content), nothing else:
    // the other images byte for byte, the site image only in those fields.
    for (int k = 1; k < 5; ++k)
        EXPECT_TRUE(Read(StorePath(m_scenario, k)) == imagesBefore[k]) << "qvzzzz.00" << k << " changed";
    EXPECT_TRUE(Read(StorePath(m_scenario, 6)) == imagesBefore[6]);
    const std::string site = Read(StorePath(m_scenario, 0));
    ASSERT_EQ(site.size(), imagesBefore[0].size());
    const CMasterp& p = OpenWindowRecords().masterp;
    std::vector<std::pair<std::size_t, std::size_t>> estimated; // byte ranges of the estimated fields
    for (int h = 0; h < p.HorizonCount(); ++h)
        for (const float* f : {&p.soilpp[h][2], &p.soilpp[h][3], &p.soilhp[h][5]}) {
            const std::size_t at = static_cast<std::size_t>(reinterpret_cast<const char*>(f) -
                                                            reinterpret_cast<const char*>(&p));
            estimated.emplace_back(at, at + sizeof(float));
        }
    int bytesChanged = 0;
    for (std::size_t b = 0; b < site.size(); ++b) {
        if (site[b] == imagesBefore[0][b])
            continue;
        ++bytesChanged;
        const bool inEstimate = std::any_of(estimated.begin(), estimated.end(),
                                            [b](const auto& r) { return b >= r.first && b < r.second; });
        EXPECT_TRUE(inEstimate) << "qvzzzz.000 byte " << b << " changed, outside the estimated fields";
    }
    EXPECT_GT(bytesChanged, 0);

    // The next run's engine input is the earlier one but for the estimates.
    RunScenario();
    int estimatesChanged = 0;
    EXPECT_EQ(DifferencesBeyond(engineInputBefore, apptest::Lines(FindPathNoCase(JoinPath(m_scenario, "nivor.dat"))),
                                apptest::Lines(Pest("qvdat.tpl")), {"bd_", "por_", "ws_"}, estimatesChanged),
              "");
    EXPECT_GT(estimatesChanged, 0);
}

namespace {

// The names of the observations in the control file's "* observation data" and those the
// instruction file reads, each sorted.
std::vector<std::string> ControlFileObservations(const std::vector<std::string>& pst)
{
    std::vector<std::string> names;
    bool inside = false;
    for (const std::string& line : pst) {
        if (!line.empty() && line[0] == '*')
            inside = line.rfind("* observation data", 0) == 0;
        else if (inside && !LineWords(line, false).empty())
            names.push_back(LineWords(line, false)[0]);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> InstructionFileObservations(const std::string& ins)
{
    std::vector<std::string> names;
    for (std::size_t at = ins.find('!'); at != std::string::npos; at = ins.find('!', at + 1)) {
        const std::size_t end = ins.find('!', at + 1);
        if (end == std::string::npos)
            break;
        names.push_back(ins.substr(at + 1, end - at - 1));
        at = end;
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// With the crop's phenology observed besides the layer water contents, the engine's
// comparison file holds phenology rows that end at an empty line, sections whose header lines
// hold words and a summary naming more than ten variables: all of it is calibrated.
TEST_F(PestRunJourney, ObservedPhenologyAndLayerWaterAreCalibratedToTheEnd)
{
    const std::string expdata = FindPathNoCase(JoinPath(m_scenario, "expdata.dat"));
    std::string observed = Read(expdata);
    const std::string flags = "   0   1   0   0   1   0   0   1   1   1   0   0   0   ";
    const std::size_t at = observed.find(flags);
    ASSERT_NE(at, std::string::npos);
    observed.replace(at, flags.size(), "   0   1   0   0   1   0   0   1   1   1   1   0   0   ");
    observed += "======================================================================================\r\n"
                "=   PHENOLOGY: planting date, emergence, anthesis and maturity (days after planting)   =\r\n"
                "======================================================================================\r\n"
                "1\r\n"
                "  1    5   2021       10.0      75.0     130.0\r\n";
    ASSERT_TRUE(WriteFileAtomic(expdata, observed).ok);
    RunScenario();
    const std::string comparison = Read(JoinPath(m_scenario, "COMP2EXP.OUT"));
    ASSERT_NE(comparison.find("PHENOLOGY DATES"), std::string::npos) << comparison;
    ASSERT_NE(comparison.find("COMPARED CONCENTRATION OF SWC"), std::string::npos) << comparison;
    PrepareCalibration(2, false);
    OpenWindowRecords().pest.WeightAnthesis = OpenWindowRecords().pest.WeightMaturity = 1;

    ScriptedPrompter script; // a warning of observations left out would fail the walk
    script.expectMessage(IDOK, kFinished);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        ASSERT_EQ(page.Records().pest.StepDone[0], 1) << "the writers failed";
        const std::vector<std::string> names = ControlFileObservations(apptest::Lines(Pest("main.pst")));
        EXPECT_EQ(names, InstructionFileObservations(Read(Pest("main.ins"))));
        for (const char* name : {"anthesis_1", "maturity_1", "soilwat_1", "soilwat_12", "profwat_4", "lai_6"})
            EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name << "\n" << Read(Pest("main.ins"));
        EXPECT_FALSE(std::binary_search(names.begin(), names.end(), "anthesis_2"));
        Click(page, 1968);
        EXPECT_EQ(page.Records().pest.StepDone[1], 1);
        Click(page, 1924);
        ASSERT_EQ(page.Records().pest.StepDone[2], 1) << Read(Pest("main.rec"));
        const std::string rec = Read(Pest("main.rec"));
        EXPECT_LT(Phi(rec, "OPTIMISATION RESULTS"), Phi(rec, "INITIAL CONDITIONS")) << rec;
    });
}

TEST_F(PestRunJourney, RunWithTwoAgentsLowersPhi)
{
    // A file whose name differs only in case from the scenario's weather
    // file: each agent's copy must keep both, so that its engine reads the
    // year it was given and not these three days.
    const std::string met = JoinPath(theApp.Project().GetMetDir(), "Example.met");
    std::string days;
    for (const std::string& line : apptest::Lines(met)) {
        days += line + "\r\n";
        if (line.starts_with("   3   2021"))
            break;
    }
    ASSERT_TRUE(WriteFileAtomic(JoinPath(theApp.Project().GetMetDir(), "Example.MET"), days).ok);
    RunScenario();
    PrepareCalibration(2, true);
    // Two processors, all of them shared out: two agents.
    theApp.Run().calibration.SetProcessorCount(2);
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    ScriptedPrompter script;
    script.expectMessage(IDOK, kFinished);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        EXPECT_TRUE(page.IsDlgButtonChecked(1715));
        Click(page, 1923);
        Click(page, 1968);
        Click(page, 1924);
    });
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    ASSERT_EQ(OpenWindowRecords().pest.StepDone[2], 1) << Read(Pest("beopest32.log"));
    const std::string rec = Read(Pest("main.rec"));
    EXPECT_LT(Phi(rec, "OPTIMISATION RESULTS"), Phi(rec, "INITIAL CONDITIONS")) << rec;
    EXPECT_TRUE(PathExists(Pest("main.rmr")));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "NIVOR2_slaves")));
    EXPECT_EQ(theApp.Run().calibration.m_nSlaves, 2);
}

// A scenario made on Windows holds its calibration folder as "PEST": Write,
// Check, a run with two agents, View and Import all take that folder, the
// agents' copies keep its spelling, and no "pest" folder appears.
TEST_F(PestRunJourney, ACalibrationFolderSpeltPESTServesWriteCheckRunViewAndImport)
{
    ASSERT_TRUE(MakeDirectory(JoinPath(m_scenario, "PEST")).ok);
    const auto inPest = [&](const std::string& name) { return JoinPath(m_scenario, "PEST/" + name); };
    RunScenario();
    PrepareCalibration(2, true);
    theApp.Run().calibration.SetProcessorCount(2);
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    ScriptedPrompter script;
    script.expectMessage(IDOK, kFinished);
    script.expectMessage(IDOK, "Import complete: the estimated parameters are now the scenario's.");
    script.expectViewer(true);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        ASSERT_EQ(page.Records().pest.StepDone[0], 1) << "the writers failed";
        const std::string control = Read(inPest("main.pst"));
        EXPECT_NE(control.find("./PEST/par2par.tpl     ./PEST/par2par.in"), std::string::npos) << control;
        EXPECT_EQ(control.find("./pest/"), std::string::npos) << control;
        Click(page, 1968);
        EXPECT_EQ(page.Records().pest.StepDone[1], 1);
        // The suite found every file it was named: no errors reported.
        EXPECT_EQ(page.GetDlgItemText(1690), "Errors ----->No errors encountered.");
        Click(page, 1924);
        ASSERT_EQ(page.Records().pest.StepDone[2], 1) << Read(inPest("beopest32.log"));
        const std::string rec = Read(inPest("main.rec"));
        EXPECT_LT(Phi(rec, "OPTIMISATION RESULTS"), Phi(rec, "INITIAL CONDITIONS")) << rec;
        Click(page, 1950);
        const std::string siteBefore = Read(JoinPath(m_scenario, "qvzzzz.000"));
        Click(page, 1951);
        EXPECT_NE(Read(JoinPath(m_scenario, "qvzzzz.000")), siteBefore);
    });
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    ASSERT_EQ(script.viewed().size(), 1u);
    EXPECT_EQ(script.viewed()[0], inPest("main.rec"));
    EXPECT_TRUE(PathExists(inPest("main.rmr")));
    // (PathExists finds any spelling: the exact name is what matters here.)
    EXPECT_FALSE(std::filesystem::exists(JoinPath(m_scenario, "pest")));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "NIVOR2_slaves")));
}

TEST_F(PestRunJourney, AnOutOfDateScenarioStartsNoRun)
{
    // Never run: no comparison output, so the sheet opens with every step off.
    PrepareCalibration(2, false);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Unable to find Comp2Exp.out.");
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        EXPECT_FALSE(page.GetDlgItem(1923)->IsWindowEnabled());
    });
    // Results older than the inputs: Run starts nothing.
    RunScenario();
    OpenWindowRecords().pest.StepDone[0] = OpenWindowRecords().pest.StepDone[1] = 1;
    std::vector<std::string> qvp = apptest::Lines(JoinPath(m_scenario, "Scenario.qvp"));
    ASSERT_GE(qvp.size(), 5u);
    qvp[4] = "0" + qvp[4].substr(1);
    std::string text;
    for (const std::string& l : qvp)
        text += l + "\n";
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "Scenario.qvp"), text).ok);
    script.expectMessage(IDOK, "Scenario data is not up to date.\nRun scenario before running PEST.");
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) { Click(page, 1924); });
    EXPECT_FALSE(PathExists(Pest("main.rec")));
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "nivor.pestbackup")));
}

// Cancel in the middle of a calibration run, with the engine slowed: the
// model inputs go back as they were before the run, View says the run was
// cancelled and Import is refused; the earlier run's record and uncertainty
// page do not pass for this run's.
// A two-pass run cut in its second pass: the results are stale from the
// run's start (what a killed workbench leaves too), the light red while it
// runs, and the calibration is refused until a run completes.
TEST_F(PestRunJourney, ARunCutInItsSecondPassLeavesTheResultsStaleUntilARunCompletes)
{
    CMastero output{};
    ASSERT_TRUE(LoadStore(output, m_scenario).ok);
    output.numberOfPasses = 2;
    ASSERT_TRUE(SaveStore(output, m_scenario).ok);
    RunScenario();
    PrepareCalibration(2, false);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        Click(page, 1968);
    });
    const std::string qvp = JoinPath(m_scenario, "Scenario.qvp");
    ASSERT_EQ(apptest::Lines(qvp).at(4), "1   0");
    const std::string comparison = FindPathNoCase(JoinPath(m_scenario, "COMP2EXP.OUT"));
    const std::string comparisonBefore = Read(comparison);
    CScenarioView* view = CurrentScenarioView();
    ASSERT_NE(view, nullptr);

    ::setenv("NIVOR_STANDIN_DAY_MS", "5", 1);
    ChooseScenarioMenuItem(ID_RUN_SCENARIO);
    EXPECT_EQ(view->GetLightBitmap(), 200);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_STATUS_TEXT), kRunGoingText);
    ASSERT_TRUE(apptest::PumpUntil(
        [] { return FindRunDialog() && FindRunDialog()->GetWindowText().find("Iteration: 2 of 2") != std::string::npos; },
        60000));
    // What the folder holds if the workbench dies now.
    EXPECT_EQ(apptest::Lines(qvp).at(4), "0   1");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The run failed; its results are not current.");
        // (The pass's engine starts on the run's worker thread.)
        ASSERT_TRUE(apptest::PumpUntil([] { return KillEngine(); }, 10000));
        ASSERT_TRUE(WaitForRunEnd(30000));
    }
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
    EXPECT_EQ(apptest::Lines(qvp).at(4), "0   1");
    EXPECT_EQ(view->GetLightBitmap(), 200);
    // The stand-in removes its earlier outputs as it starts; an engine that
    // leaves them would leave this one, and the calibration could start.
    ASSERT_TRUE(WriteFileAtomic(comparison, comparisonBefore).ok);

    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Scenario data is not up to date.\nRun scenario before running PEST.");
        WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) { Click(page, 1924); });
        EXPECT_FALSE(PathExists(Pest("main.rec")));
    }

    RunScenario();
    EXPECT_EQ(apptest::Lines(qvp).at(4), "1   0");
    EXPECT_EQ(view->GetLightBitmap(), 201);
    ScriptedPrompter script;
    script.expectMessage(IDOK, kFinished);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) { Click(page, 1924); });
    EXPECT_TRUE(PathExists(Pest("main.rec")));
}

// The calibration fails after its model runs: the weights are balanced by
// a first PEST run, and PWTADJ1 is missing from the installation. Every
// file of the scenario folder is as before the run, none the model runs
// made stays (their raw outputs), and the project's analysis file is back.
TEST_F(PestRunJourney, AFailedCalibrationLeavesNoFileOfItsRuns)
{
    RunScenario();
    PrepareCalibration(2, false);
    OpenWindowRecords().pest.BalanceWeights = 1;
    TempDir install;
    LinkInstallationWithout(install.path(), "pest", "PWTADJ1");
    CPestRunner& runner = theApp.Run().calibration;
    const std::string installed = runner.ExecutableDir();

    const std::string analysis = JoinPath(JoinPath(Cwd(), "Analysis"), "Loam Maize.ana");
    const std::string analysisBefore = Read(analysis);
    ASSERT_FALSE(analysisBefore.empty());
    std::map<std::string, std::string> before;
    ScriptedPrompter script;
    script.expectMessage(IDOK, "PWTADJ1");
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        Click(page, 1968);
        for (const std::string& name : FindFilesToList(m_scenario, "*", FindKind::Files))
            before[name] = Read(JoinPath(m_scenario, name));
        runner.SetExecutableDir(install.path());
        Click(page, 1924);
        runner.SetExecutableDir(installed);
        EXPECT_NE(page.LastRun(), CPEST_Run_Main::RunOutcome::Finished);
        // (Closing the sheet saves its settings afterwards: that is no file of the run.)
        // The raw outputs a complete scenario run turns into plot files.
        for (const char* output : {"avg6in", "nuptak", "nutri", "pest1", "pestp", "pest2", "pest3", "plant0",
                                   "plant1", "plant2", "plant3", "plant4", "plant5", "plprod", "profile"})
            EXPECT_TRUE(FindPathNoCase(JoinPath(m_scenario, std::string(output) + ".OUT")).empty()) << output;
        std::size_t kept = 0;
        for (const std::string& name : FindFilesToList(m_scenario, "*", FindKind::Files)) {
            if (name.find(".pestbackup") != std::string::npos) // Import's backup, made before the run
                continue;
            ++kept;
            const auto was = before.find(name);
            if (was == before.end())
                ADD_FAILURE() << name << " was made by the failed run";
            else
                EXPECT_TRUE(Read(JoinPath(m_scenario, name)) == was->second) << name << " differs";
        }
        EXPECT_EQ(kept, before.size());
    });
    runner.SetExecutableDir(installed);
    EXPECT_TRUE(Read(analysis) == analysisBefore) << analysis << " differs";
    EXPECT_TRUE(RunFoldersLeftBeside(m_scenario).empty());
}

// A calibration cancelled after a complete one, saved: the scenario's
// files and every file of the calibration folder are as the complete run
// left them, its record is still viewed and imported, and the window has
// nothing to save.
TEST_F(PestRunJourney, ACancelledRunKeepsTheLastCompleteCalibration)
{
    ScriptedPrompter script;
    RunCompleteCalibration(script);
    script.expectMessage(IDOK, "Saving Scenario Information");
    ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    QCoreApplication::processEvents();
    CScenarioView* view = CurrentScenarioView();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->HasUnsavedChanges());
    const auto filesOf = [](const std::string& folder) {
        std::map<std::string, std::string> files;
        for (const std::string& name : FindFilesToList(folder, "*", FindKind::Files))
            files[name] = Read(JoinPath(folder, name));
        return files;
    };
    const auto scenarioBefore = filesOf(m_scenario), calibrationBefore = filesOf(JoinPath(m_scenario, "pest"));
    ASSERT_TRUE(calibrationBefore.count("main.rec"));

    script.expectMessage(IDOK, "PEST was stopped by Cancel.\nThe scenario's inputs and results are as they were "
                               "before the run, and so are the calibration files");
    // While it runs the user puts notes into the scenario and a measurement
    // file into the calibration folder: they stay where the user put them.
    const auto addFiles = [this] {
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "notes.txt"), "my notes").ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "pest/measured.csv"), "1,2").ok);
    };
    WithRunSheet([&](CPEST_RunSheet& sheet, CPEST_Run_Main& page) {
        ::setenv("NIVOR_STANDIN_DAY_MS", "20", 1);
        {
            CancelProgramWindow cancel("pest", 2500, addFiles);
            Click(page, 1924);
            EXPECT_TRUE(cancel.Pressed());
        }
        ::unsetenv("NIVOR_STANDIN_DAY_MS");
        EXPECT_EQ(page.LastRun(), CPEST_Run_Main::RunOutcome::Cancelled);
        EXPECT_EQ(page.Records().pest.StepDone[2], 1);
        EXPECT_EQ(sheet.GetPageCount(), 2);
    });
    // A while later still: no model run of the cancelled suite (each in a
    // process group of its own) writes into the scenario.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto scenarioExpected = scenarioBefore, calibrationExpected = calibrationBefore;
    scenarioExpected["notes.txt"] = "my notes";
    calibrationExpected["measured.csv"] = "1,2";
    EXPECT_TRUE(filesOf(m_scenario) == scenarioExpected);
    const auto calibrationAfter = filesOf(JoinPath(m_scenario, "pest"));
    EXPECT_TRUE(calibrationAfter == calibrationExpected);
    for (const auto& [name, text] : calibrationAfter)
        EXPECT_TRUE(calibrationExpected.count(name) && calibrationExpected.at(name) == text) << name;
    EXPECT_TRUE(RunFoldersLeftBeside(m_scenario).empty());
    EXPECT_FALSE(view->HasUnsavedChanges());

    script.expectViewer(true);
    script.expectMessage(IDOK, "Import complete: the estimated parameters are now the scenario's.");
    const std::string site = JoinPath(m_scenario, "qvzzzz.000");
    const std::string siteBefore = Read(site);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1950);
        Click(page, 1951);
    });
    ASSERT_EQ(script.viewed().size(), 1u);
    EXPECT_EQ(PathName(script.viewed()[0]), "main.rec");
    EXPECT_NE(Read(site), siteBefore);
}

// A user's file of any name, added to the scenario or its calibration
// folder while a calibration runs, and an edit of an input or of a
// calibration file that was there before, survive byte for byte whether the
// run completes, is cancelled or fails: nothing is put beside them, and the
// run's folder is gone when its box is shown. A run that completed while its
// inputs changed is published but not told current: its box names them, and
// its estimates are not offered for Import.
TEST_F(PestRunJourney, TheUsersFilesOfAnyNameSurviveACalibrationThatCompletesIsCancelledOrFails)
{
    ScriptedPrompter script;
    RunCompleteCalibration(script);
    // A cultivar file the engine reads (its name in columns 1-24, its
    // ecotype in 25-30) and the user's notes, there before the runs.
    const std::string cultivar = "MZCER048.cul", line = "PC0001 TEST CULTIVAR    IB0001 ";
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, cultivar), line + "0.47\n").ok);
    ASSERT_TRUE(WriteFileAtomic(Pest("main.txt"), "notes\n").ok);
    enum class End { Completes, Cancelled, Fails };
    const struct {
        End end;
        const char* box;
    } cases[] = {
        {End::Completes, "PEST has finished running and its files were published into the scenario, but its "
                         "estimates are not offered for Import"},
        {End::Cancelled, "PEST was stopped by Cancel.\nThe scenario's inputs and results are as they were before the "
                         "run, and so are the calibration files"},
        {End::Fails, "PEST ended with an error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::string mark = std::to_string(static_cast<int>(c.end));
        const std::map<std::string, std::string> users = {
            {"pest/main.pst.bak", "the user's backup " + mark},
            {"pest/main.old", "an old control file " + mark},
            {"pest/case.notes", "notes on the cases " + mark},
            {"pest/case-study.par", "the user's parameters " + mark},
            {"pest/best.par", "bd_1 1.4 1 0 " + mark},
            {"pest/main.txt", "notes, edited during run " + mark},
            {"expdata.dat", Read(JoinPath(m_scenario, "expdata.dat")) + "edited " + mark + "\n"},
            {cultivar, line + "0.4" + mark + "\n"},
        };
        // The user writes while the suite runs; the suite ends as the case says.
        auto previous = std::make_shared<ToolLauncher>();
        *previous = CPestRunner::SetLauncher([&, previous](const ProcessSpec& spec, const ToolStart& start) {
            const bool suite = PathName(spec.program) == "pest" && PathName(PathFolder(spec.program)) == "pest";
            if (suite) {
                for (const auto& [name, bytes] : users)
                    EXPECT_TRUE(WriteFileAtomic(JoinPath(m_scenario, name), bytes).ok) << name;
            }
            RunResult r = (*previous)(spec, start);
            if (suite && c.end == End::Cancelled)
                r.cancelled = true;
            if (suite && c.end == End::Fails)
                r.status.code = 3;
            return r;
        });
        script.expectMessage(IDOK, c.box);
        WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
            Click(page, 1924);
            EXPECT_NE(page.LastRun(), CPEST_Run_Main::RunOutcome::Finished);
            EXPECT_FALSE(page.RunEndedWell() && c.end == End::Completes);
        });
        if (c.end == End::Completes) {
            const std::string box = script.messages().back().text;
            for (const std::string& input : {JoinPath(m_scenario, "expdata.dat"), JoinPath(m_scenario, cultivar)})
                EXPECT_NE(box.find(input + " (changed while the run went)"), std::string::npos) << box;
        }
        CPestRunner::SetLauncher(*previous);
        for (const auto& [name, bytes] : users)
            EXPECT_TRUE(Read(JoinPath(m_scenario, name)) == bytes) << name;
        for (const std::string& folder : {m_scenario, Pest("")})
            for (const std::string& name : FindFilesToList(folder, "*", FindKind::Files))
                EXPECT_EQ(name.find(".from-run"), std::string::npos) << name;
        EXPECT_TRUE(RunFoldersLeftBeside(m_scenario).empty());
    }
}

// With the weights balanced, the first PEST run fails (its model program
// is missing from the installation): the box says so and names the copy of
// that run's record, which holds why, kept where the put-back cannot reach.
TEST_F(PestRunJourney, AFailedWeightBalancingRunKeepsItsRecordBesideTheCalibration)
{
    RunScenario();
    PrepareCalibration(2, false);
    OpenWindowRecords().pest.BalanceWeights = 1;
    TempDir install;
    LinkInstallationWithout(install.path(), "", "NIVOR2_PEST_RUN");
    CPestRunner& runner = theApp.Run().calibration;
    const std::string installed = runner.ExecutableDir();
    const std::string kept = JoinPath(m_scenario, "pest-failed-main.rec");
    ScriptedPrompter script;
    // Nothing is written for a calibration that will not run: the only
    // box is the failure's.
    script.expectMessage(IDOK, "The weights were not balanced, so the calibration did not run.\n");
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        Click(page, 1968);
        runner.SetExecutableDir(install.path());
        Click(page, 1924);
        runner.SetExecutableDir(installed);
        EXPECT_EQ(page.LastRun(), CPEST_Run_Main::RunOutcome::Failed);
    });
    ASSERT_EQ(script.messages().size(), 1u);
    const std::string box = script.messages()[0].text;
    EXPECT_NE(box.find("What PEST wrote about this run is kept as " + kept + "; View shows it."), std::string::npos)
        << box;
    const std::string record = Read(kept);
    EXPECT_NE(record.find("NOPTMAX: 0"), std::string::npos) << record;
    EXPECT_NE(record.find("model run failed: "), std::string::npos) << record;
}

// A calibration that fails after a complete one: a model run of PEST fails
// (its model template names a parameter the run has no value for). The box
// says why, as the record does, and names the copy of the failed run's
// record beside the calibration folder; View offers that copy, and the
// complete run's main.rec is still the one viewed and imported.
TEST_F(PestRunJourney, AFailedRunAfterACompleteOneKeepsItsRecordBesideTheCalibration)
{
    ScriptedPrompter script;
    RunCompleteCalibration(script);
    const std::string completeRecord = Read(Pest("main.rec"));
    const std::string tpl = Read(Pest("qvdat.tpl"));
    const std::size_t marker = tpl.find("@bd_");
    ASSERT_NE(marker, std::string::npos);
    std::string damaged = tpl;
    damaged.replace(marker, 4, "@zz_");
    ASSERT_TRUE(WriteFileAtomic(Pest("qvdat.tpl"), damaged).ok);

    const std::string kept = JoinPath(m_scenario, "pest-failed-main.rec");
    script.expectMessage(IDOK, "Its run record ends:\n");
    script.expectMessage(IDNO, "The last PEST run did not run to completion; what it wrote is kept as " + kept);
    script.expectViewer(true);
    script.expectMessage(IDYES, "View that?");
    script.expectViewer(true);
    script.expectMessage(IDOK, "Import complete: the estimated parameters are now the scenario's.");
    const std::string site = JoinPath(m_scenario, "qvzzzz.000");
    const std::string siteBefore = Read(site);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1924);
        EXPECT_EQ(page.LastRun(), CPEST_Run_Main::RunOutcome::Failed);
        const std::string box = script.messages().back().text;
        EXPECT_NE(box.find("What PEST wrote about this run is kept as " + kept + "; View shows it."),
                  std::string::npos)
            << box;
        EXPECT_NE(box.find("and so are the calibration files"), std::string::npos) << box;
        const std::string failedRecord = Read(kept);
        EXPECT_NE(failedRecord.find("model run failed: "), std::string::npos) << failedRecord;
        EXPECT_NE(box.find("model run failed: "), std::string::npos) << box;
        EXPECT_TRUE(Read(Pest("main.rec")) == completeRecord);
        ASSERT_TRUE(WriteFileAtomic(Pest("qvdat.tpl"), tpl).ok);
        Click(page, 1950); // No: the complete run's record
        Click(page, 1950); // Yes: the failed run's
        Click(page, 1951);
    });
    ASSERT_EQ(script.viewed().size(), 2u);
    EXPECT_EQ(script.viewed()[0], Pest("main.rec"));
    EXPECT_EQ(script.viewed()[1], kept);
    EXPECT_NE(Read(site), siteBefore);
}

namespace {

// The master of a calibration with agents that this workbench started (its
// first argument names the control file; an agent's names its host), or -1.
pid_t AgentsMaster()
{
    for (pid_t pid : ProcessesBelow(::getpid())) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
        const std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        if (name == "beopest32" && args.find("/p1") != std::string::npos)
            return pid;
    }
    return -1;
}

} // namespace

// With agents, a master ended from outside (a crash, the out-of-memory
// killer, a user's kill: here SIGKILL to its process) is a failure, not the
// user's Cancel, as a serial run's is: the box says how it ended and keeps
// what it wrote beside the calibration folder, where View finds it.
TEST_F(PestRunJourney, AMasterKilledFromOutsideIsAFailureAndKeepsItsRecord)
{
    RunScenario();
    PrepareCalibration(4, true);
    theApp.Run().calibration.SetProcessorCount(2);
    const std::string kept = JoinPath(m_scenario, "pest-failed-main.rec");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "BEOPEST did not finish: \"" + JoinPath(NIVOR_BIN_DIR, "pest/beopest32") +
                                   "\" was ended by signal 9 (Killed).\n");
    // Killed once its record, in the run's own folder, holds the first model run.
    pid_t killed = -1;
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, [&] {
        const pid_t master = AgentsMaster();
        const std::vector<std::string> runs = RunFoldersLeftBeside(m_scenario);
        if (master > 0 && runs.size() == 1 &&
            Read(JoinPath(runs.front(), "pest/main.rec")).find("INITIAL CONDITIONS") != std::string::npos &&
            ::kill(master, SIGKILL) == 0) {
            killed = master;
            killer.stop();
        }
    });
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    ::setenv("NIVOR_STANDIN_DAY_MS", "2", 1);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        Click(page, 1968);
        killer.start(20);
        Click(page, 1924);
        EXPECT_EQ(page.LastRun(), CPEST_Run_Main::RunOutcome::Failed);
    });
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    EXPECT_GT(killed, 0) << "the master was not seen";
    ASSERT_EQ(script.messages().size(), 1u);
    const std::string box = script.messages()[0].text;
    EXPECT_EQ(box.find("Cancel"), std::string::npos) << box;
    EXPECT_NE(box.find("What PEST wrote about this run is kept as " + kept + "; View shows it."), std::string::npos)
        << box;
    EXPECT_NE(Read(kept).find("INITIAL CONDITIONS"), std::string::npos);
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "NIVOR2_slaves")));
}

// With agents, the user's Cancel in the progress window is told as a serial
// run's Cancel is: the run is cancelled, nothing is kept as a failed run's
// record, and the agents' copies and the run's folder are gone. Enter on
// that window (its Cancel focused) stops nothing.
TEST_F(PestRunJourney, TheUsersCancelOfACalibrationWithAgentsIsACancel)
{
    RunScenario();
    PrepareCalibration(4, true);
    theApp.Run().calibration.SetProcessorCount(2);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "PEST was stopped by Cancel.\nThe scenario's inputs and results are as they were "
                               "before the run");
    // Pressed once the master's record, in the run's own folder, holds the
    // first model run.
    bool pressed = false, enterStoppedNothing = false;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        const std::vector<std::string> runs = RunFoldersLeftBeside(m_scenario);
        if (runs.size() != 1 ||
            Read(JoinPath(runs.front(), "pest/main.rec")).find("INITIAL CONDITIONS") == std::string::npos)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<QDialog*>(w);
            auto* cancel = w->findChild<QPushButton*>();
            if (!window || !cancel || w->objectName() != "programOutputWindow" ||
                w->windowTitle() != "PEST with agents" || !w->isVisible() || !window->isModal())
                continue;
            presser.stop();
            cancel->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(cancel, &enter);
            enterStoppedNothing = cancel->isEnabled() && AgentsMaster() > 0;
            pressed = true;
            cancel->click();
            return;
        }
    });
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    ::setenv("NIVOR_STANDIN_DAY_MS", "2", 1);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        Click(page, 1968);
        presser.start(20);
        Click(page, 1924);
        EXPECT_EQ(page.LastRun(), CPEST_Run_Main::RunOutcome::Cancelled);
    });
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    EXPECT_TRUE(pressed) << "the progress window was not seen";
    EXPECT_TRUE(enterStoppedNothing);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text.find("BEOPEST"), std::string::npos) << script.messages()[0].text;
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "pest-failed-main.rec")));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "NIVOR2_slaves")));
    EXPECT_TRUE(RunFoldersLeftBeside(m_scenario).empty());
}

// With agents, a suite that stops on an error (a model run fails: the
// template names a parameter the run has no value for) gives its reason
// once, though its log and its record end alike.
TEST_F(PestRunJourney, AnAgentRunsErrorIsGivenOnce)
{
    RunScenario();
    PrepareCalibration(2, true);
    theApp.Run().calibration.SetProcessorCount(2);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "BEOPEST ended with an error:\n");
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    WithRunSheet([&](CPEST_RunSheet&, CPEST_Run_Main& page) {
        Click(page, 1923);
        Click(page, 1968);
        const std::string tpl = Read(Pest("qvdat.tpl"));
        const std::size_t marker = tpl.find("@bd_");
        ASSERT_NE(marker, std::string::npos);
        ASSERT_TRUE(WriteFileAtomic(Pest("qvdat.tpl"), std::string(tpl).replace(marker, 4, "@zz_")).ok);
        Click(page, 1924);
        EXPECT_EQ(page.LastRun(), CPEST_Run_Main::RunOutcome::Failed);
    });
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    ASSERT_FALSE(script.messages().empty());
    const std::string box = script.messages()[0].text;
    const std::size_t reason = box.find("model run failed: ");
    ASSERT_NE(reason, std::string::npos) << box;
    EXPECT_EQ(box.find("model run failed: ", reason + 1), std::string::npos) << box;
    EXPECT_NE(box.find("What PEST wrote about this run is kept as " + JoinPath(m_scenario, "pest-failed-main.rec")),
              std::string::npos)
        << box;
}
