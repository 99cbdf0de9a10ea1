// Project calibration: two scenarios whose calibration sets the real writers made, joined into
// one set in "ProjectPEST" (byte for byte against golden files); the numbering of observation
// names; the agreement of parameters; every refusal leaving an earlier "ProjectPEST" as it was;
// NOPTMAX; the pestchek texts of the page; Check and Run in a folder of their own beside
// "ProjectPEST", which only a complete run's publish changes, whatever a user does there
// meanwhile and wherever the workbench is killed.

#include "estimationfixtures.h"

#include "estimation/pestrunner.h"
#include "estimation/projectpestrunfolder.h"
#include "estimation/projectpestsheet.h"
#include "estimation/projectpestwrite.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/scenariolock.h"
#include "shared/stepjournal.h"
#include "shared/words.h"
#include "smallfs.h"
#include "cutatstep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// The installation's program folder the writers are given.
const char* const kExecutableDir = "/opt/nivor2/bin";

std::string readFile(const std::string& path)
{
    std::string s;
    nivor::ReadFileBytes(path, s);
    return s;
}

std::vector<std::string> fileLines(const std::string& path)
{
    return nivor::SplitLines(readFile(path));
}

std::string GoldenFolder()
{
    return std::string(NIVOR_SOURCE_DIR) + "/tests/data/estimation/golden/projectpest";
}

// A project with the scenarios "Field A" and "Field B", each holding the calibration set the
// single-scenario writers make for the small scenario, an "ipnames.dat" and a ".qvx" file
// naming the scenario's own folder.
class ProjectPest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_project = m_root.file("Proj (1)");
        for (const char* name : {"Field A", "Field B"})
            addScenario(name);
        nivor::WriteFileAtomic(nivor::JoinPath(m_project, "Project.qvp"),
                               "=================\n== Description ==\n=================\nTwo fields\n"
                               "======================\n== Active Scenarios ==\n======================\n"
                               "Field B=second\nField A=first\n");
    }

    void addScenario(const std::string& name)
    {
        TempDir source;
        EstimationRecords records;
        CPestFileWriter writer{records.pest, records.site};
        SetUpScenario(source, records, writer);
        const PestResult r = WriteAll(writer);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string dir = scenario(name);
        ASSERT_TRUE(nivor::CopyFolderTree(source.path(), dir).ok);
        nivor::WriteFileAtomic(nivor::JoinPath(dir, "ipnames.dat"),
                               dir + "/NIVOR.DAT\n" + dir + "/QVINIT.DAT\n/met/Data.analysis/weather.dat\n" + dir + "/out/run.ana\n");
        nivor::WriteFileAtomic(nivor::JoinPath(dir, "MZCER.qvx"),
                               "*DATA\n= DATABASE FILE LOCATIONS\n/DB/\n" + nivor::ToUpperAscii(dir) + "/\n");
        nivor::WriteFileAtomic(nivor::JoinPath(dir, "Scenario.qvp"), name + "\n");
        // Run once: the engine's control file is there.
        nivor::WriteFileAtomic(nivor::JoinPath(dir, "CNTRL.DAT"), "control\n");
    }

    std::string scenario(const std::string& name) const { return nivor::JoinPath(m_project, name); }
    std::string folder() const { return nivor::JoinPath(m_project, "ProjectPEST"); }
    std::string pestFile(const std::string& name) const { return nivor::JoinPath(folder(), "pest/" + name); }

    std::string write(bool sameSoil = false)
    {
        return m_writer.OnWrite({"Field A", "Field B"}, sameSoil);
    }

    // Changes a scenario's control file line by line.
    void editControlFile(const std::string& name, const std::function<void(std::vector<std::string>&)>& edit)
    {
        const std::string path = nivor::JoinPath(scenario(name), "pest/main.pst");
        std::vector<std::string> lines = fileLines(path);
        edit(lines);
        nivor::WriteFileAtomic(path, nivor::JoinLines(lines, nivor::LineEnd::LF));
    }

    static std::size_t find(const std::vector<std::string>& lines, const std::string& part)
    {
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k].find(part) != std::string::npos)
                return k;
        return lines.size();
    }

    TempDir m_root;
    std::string m_project;
    nivor::CProjectPestWriter m_writer{"", ""};
};

// Raises PARUBND of a parameter line.
void shiftUpperBound(std::string& line, double by)
{
    std::vector<std::string> w = SplitWords(line);
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", std::strtod(w[5].c_str(), nullptr) + by);
    w[5] = text;
    line = w[0];
    for (std::size_t i = 1; i < w.size(); ++i)
        line += " " + w[i];
}

} // namespace

TEST(ProjectObservationNames, NumberingTable)
{
    const struct {
        const char* name;
        unsigned k;
        const char* expected;
    } cases[] = {
        {"plantht_12", 2, "ht_s2_12"},         {"tf_water_3", 2, "tfw_s2_3"},
        {"comp_p1abs_5", 2, "cmp_s2_p1abs_5"}, {"tot_no3_7", 2, "tno3_s2_7"},
        {"plantht_3", 1, "ht_s1_3"},           {"soilpres_1", 11, "sph_s11_1"},
        {"maturity_x_2", 3, "mat_s3_2"},       {"nothing_1", 1, ""},
        {"lai", 4, "lai_s4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectObservationName(c.name, c.k), c.expected) << c.name;
}

TEST(ProjectObservationNames, CultivarCoefficientCodes)
{
    for (const char* name : {"1p1", "2CS", "0tc", "4pd"})
        EXPECT_TRUE(IsCultivarParameter(kCultivarCoefficientCodes, name)) << name;
    for (const char* name : {"p1", "1cs", "bd1", "1P1", "", "ksat2"})
        EXPECT_FALSE(IsCultivarParameter(kCultivarCoefficientCodes, name)) << name;
}

TEST(ProjectScenarioList, NamesAfterTheHeaderAndUnsafeOnesLeftOut)
{
    const nivor::ProjectScenarioNames n = nivor::ParseProjectScenarioNames(
        {"=====", "== Description ==", "=====", "line one", "line two", "=====", "== Active Scenarios ==", "=====",
         "Field A=first", "Plain", "", "../up=x", "a/b=x", "..=x", "c:d=x", "q\"=x", "Last=y=z"});
    EXPECT_EQ(n.names, (std::vector<std::string>{"Field A", "Plain", "Last"}));
    EXPECT_EQ(n.refused, (std::vector<std::string>{"../up", "a/b", "..", "c:d", "q\""}));
    // No second block: nothing, and reading stops at the end.
    EXPECT_TRUE(nivor::ParseProjectScenarioNames({"=", "x"}).names.empty());
}

TEST_F(ProjectPest, TwoScenariosJoinIntoTheGoldenFiles)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(write(), "");

    std::map<std::string, std::string> files;
    for (const std::string& name : nivor::FindFilesToList(nivor::JoinPath(folder(), "pest"), "*", nivor::FindKind::Files))
        files[name] = readFile(pestFile(name));
    const std::string golden = GoldenFolder();
    if (std::getenv("NIVOR_UPDATE_GOLDEN")) {
        nivor::DeleteFolderTree(golden);
        nivor::MakeDirectory(golden);
        for (const auto& [name, bytes] : files)
            nivor::WriteFileAtomic(golden + "/" + name, bytes);
    }
    std::set<std::string> expected;
    for (const std::string& name : nivor::FindFilesToList(golden, "*", nivor::FindKind::Files)) {
        expected.insert(name);
        ASSERT_TRUE(files.count(name)) << name << " was not written";
        EXPECT_EQ(files.at(name), readFile(golden + "/" + name)) << name;
    }
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(expected.count(name)) << name << " has no golden file";

    // What the golden files must show, whatever they hold.
    const std::vector<std::string> single = fileLines(nivor::JoinPath(scenario("Field A"), "pest/main.pst"));
    const std::vector<std::string> joined = fileLines(pestFile("main.pst"));
    const std::vector<std::string> counts = SplitWords(single[3]), joinedCounts = SplitWords(joined[3]);
    EXPECT_EQ(joinedCounts[1], std::to_string(2 * std::stoi(counts[1])));
    EXPECT_EQ(joinedCounts[0], counts[0]);
    const std::size_t cultivars = nivor::FindFilesToList(nivor::JoinPath(scenario("Field A"), "pest"), "p2pcul*.tpl").size();
    ASSERT_GT(cultivars, 0u);
    EXPECT_EQ(SplitWords(joined[4])[0], std::to_string(cultivars + 1));
    EXPECT_EQ(SplitWords(joined[4])[1], "2");
    EXPECT_EQ(joined[find(joined, "* model command line") + 1], "./pest/runmodel.sh");
    EXPECT_EQ(readFile(pestFile("runmodel.sh")),
              "#!/bin/sh\nexec '/opt/nivor2/bin/NIVOR2_PROJPEST_RUN' './pest/pestargs.txt'\n");
    const std::size_t io = find(joined, "* model input/output");
    EXPECT_EQ(joined[io + 1 + cultivars + 1], "\"./pest/S1main.ins\"\t\"./Field_A/COMP2EXP.OUT\"");
    EXPECT_EQ(joined[io + 1 + cultivars + 2], "\"./pest/S2main.ins\"\t\"./Field_B/COMP2EXP.OUT\"");
    // Every named file exists under the name the control file gives it.
    for (std::size_t k = io + 1; k < joined.size() && joined[k][0] != '*'; ++k)
        for (const std::string& word : SplitWords(joined[k]))
            if (word.find(".ins") != std::string::npos || word.find(".tpl") != std::string::npos) {
                std::string path = word.substr(word.front() == '"' ? 3 : 2);
                if (path.back() == '"')
                    path.pop_back();
                EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(folder(), path))) << path;
            }
    // One par2par line per scenario, each from its own numbered template into its own copy
    // (the copies named without blanks).
    const std::vector<std::string> par2par = fileLines(pestFile("par2par.in"));
    EXPECT_EQ(par2par[par2par.size() - 2], "./pest/S1qvdat.tpl\t\"./Field_A/NIVOR.DAT\"");
    EXPECT_EQ(par2par.back(), "./pest/S2qvdat.tpl\t\"./Field_B/NIVOR.DAT\"");
    EXPECT_EQ(readFile(pestFile("S2qvdat.tpl")), readFile(nivor::JoinPath(scenario("Field B"), "pest/qvdat.tpl")));

    // The copies point at themselves; a folder whose name holds ".ana" is no analysis file.
    const std::string copy = nivor::JoinPath(folder(), "Field_B");
    EXPECT_EQ(readFile(nivor::JoinPath(copy, "ipnames.dat")),
              copy + "/NIVOR.DAT\n" + copy + "/QVINIT.DAT\n/met/Data.analysis/weather.dat\nrun.ana\n");
    EXPECT_EQ(readFile(nivor::JoinPath(copy, "MZCER.qvx")), "*DATA\n= DATABASE FILE LOCATIONS\n/DB/\n" + copy + "/\n");
    EXPECT_EQ(readFile(nivor::JoinPath(scenario("Field B"), "MZCER.qvx")),
              "*DATA\n= DATABASE FILE LOCATIONS\n/DB/\n" + nivor::ToUpperAscii(scenario("Field B")) + "/\n");

    // Run names the scenarios of this write; a new writer takes them from the joined file.
    std::string message;
    ASSERT_TRUE(m_writer.WritePestArgs(message)) << message;
    EXPECT_EQ(readFile(pestFile("pestargs.txt")), "\"Field_A\"\n\"Field_B\"\n");
    EXPECT_TRUE(nivor::DeleteOneFile(pestFile("pestargs.txt")).ok);
    nivor::CProjectPestWriter reopened(m_project, kExecutableDir);
    ASSERT_TRUE(reopened.WritePestArgs(message)) << message;
    EXPECT_EQ(readFile(pestFile("pestargs.txt")), "\"Field_A\"\n\"Field_B\"\n");
}

TEST(ProjectPestCopies, NamesInTheSuitesCharactersThatNeverMeet)
{
    EXPECT_EQ(nivor::ProjectCopyNames({"Loam Maize", "Plain", "Loam_Maize", "a\tb c", "Loam  Maize"}),
              (std::vector<std::string>{"Loam_Maize", "Plain", "Loam_Maize_2", "a_b_c", "Loam__Maize"}));
    // Quotes and other characters the suite strips or parts at; names that
    // differ only in case; the calibration folder's name in any case.
    EXPECT_EQ(nivor::ProjectCopyNames({"Farmer's Field", "Loam Maize", "loam_maize", "PEST", "pest", "Feld \xC3\x9C",
                                       "a-b.c", "x\"y"}),
              (std::vector<std::string>{"Farmer_s_Field", "Loam_Maize", "loam_maize_2", "PEST_2", "pest_3", "Feld__",
                                        "a-b.c", "x_y"}));
}

TEST_F(ProjectPest, ParAndCultivarFilesFollowTheAdjustableParameters)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    // Only cultivar coefficients adjustable in the first scenario: the par2par line and files go,
    // unless the same soil parameters are asked for.
    for (const char* name : {"Field A", "Field B"})
        editControlFile(name, [](std::vector<std::string>& lines) {
            for (std::size_t k = find(lines, "* parameter data") + 1; k < find(lines, "* observation groups"); ++k) {
                std::vector<std::string> w = SplitWords(lines[k]);
                if (w.size() == 10 && !IsCultivarParameter(kCultivarCoefficientCodes, w[0]))
                    lines[k] = w[0] + " fixed relative " + w[3] + " " + w[4] + " " + w[5] + " " + w[6] + " 1 0 1";
            }
        });
    ASSERT_EQ(write(), "");
    std::vector<std::string> joined = fileLines(pestFile("main.pst"));
    EXPECT_EQ(find(joined, "par2par"), joined.size());
    EXPECT_FALSE(nivor::PathExists(pestFile("par2par.in")));
    EXPECT_FALSE(nivor::PathExists(pestFile("S1qvdat.tpl")));
    const std::size_t cultivars = nivor::FindFilesToList(nivor::JoinPath(folder(), "pest"), "p2pcul*.tpl").size();
    EXPECT_EQ(SplitWords(joined[4])[0], std::to_string(cultivars));

    ASSERT_EQ(write(true), "");
    joined = fileLines(pestFile("main.pst"));
    EXPECT_LT(find(joined, "par2par"), joined.size());
    EXPECT_TRUE(nivor::PathExists(pestFile("S2qvdat.tpl")));
    EXPECT_EQ(SplitWords(joined[4])[0], std::to_string(cultivars + 1));
}

TEST_F(ProjectPest, ParametersAgreeByPositionAndFixedOnesAreSkipped)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    const std::string mismatch = "Scenario \"Field B\" has a pest control file with parameters not matching the first: ";
    const struct {
        const char* name;
        std::function<void(std::vector<std::string>&, std::size_t)> edit; // first parameter line given
        bool agrees;
    } cases[] = {
        {"another order", [](std::vector<std::string>& l, std::size_t p) { std::swap(l[p], l[p + 1]); }, false},
        {"fixed against log",
         [](std::vector<std::string>& l, std::size_t p) {
             std::vector<std::string> w = SplitWords(l[p]);
             l[p] = w[0] + " fixed " + w[2] + " 99 " + w[4] + " " + w[5] + " " + w[6] + " 1 0 1";
         },
         true},
        {"upper bound 5e-6 higher", [](std::vector<std::string>& l, std::size_t p) { shiftUpperBound(l[p], 5e-6); },
         true},
        {"upper bound 1e-4 higher", [](std::vector<std::string>& l, std::size_t p) { shiftUpperBound(l[p], 1e-4); },
         false},
        {"one parameter fewer", [](std::vector<std::string>& l, std::size_t p) { l.erase(l.begin() + long(p)); }, false},
        {"another group",
         [](std::vector<std::string>& l, std::size_t p) {
             std::vector<std::string> w = SplitWords(l[p]);
             w[6] = "other";
             l[p] = w[0];
             for (std::size_t i = 1; i < w.size(); ++i)
                 l[p] += " " + w[i];
         },
         false},
    };
    const std::string original = readFile(nivor::JoinPath(scenario("Field B"), "pest/main.pst"));
    for (const auto& c : cases) {
        nivor::WriteFileAtomic(nivor::JoinPath(scenario("Field B"), "pest/main.pst"), original);
        editControlFile("Field B", [&](std::vector<std::string>& l) {
            std::size_t p = find(l, "* parameter data") + 1;
            while (SplitWords(l[p])[1] == "fixed")
                ++p;
            c.edit(l, p);
        });
        const std::string written = write();
        EXPECT_EQ(written.empty(), c.agrees) << c.name << ": " << written;
        if (!c.agrees) {
            EXPECT_EQ(written.rfind(mismatch, 0), 0u) << c.name << ": " << written;
        }
    }
}

TEST_F(ProjectPest, EveryRefusalLeavesAnEarlierProjectFolderAsItWas)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(write(), "");
    nivor::WriteFileAtomic(pestFile("main.rec"), "an earlier run\n");
    const std::string joined = readFile(pestFile("main.pst"));
    const std::string pstA = nivor::JoinPath(scenario("Field A"), "pest/main.pst");
    const std::string pstB = nivor::JoinPath(scenario("Field B"), "pest/main.pst");
    const std::string originalA = readFile(pstA), originalB = readFile(pstB);

    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> selected;
        std::string message;
    } cases[] = {
        {"one scenario", [] {}, {"Field A"}, "must select more than 1 scenario."},
        {"no control file", [&] { EXPECT_TRUE(nivor::DeleteOneFile(pstB).ok); }, {"Field A", "Field B"},
         "Scenario Field B does not have a main.pst file.\nOpen the scenario and write its PEST files "
         "(Run Optimization/Uncertainty, step 1: Write) first."},
        {"no observation data",
         [&] { nivor::WriteFileAtomic(pstB, originalB.substr(0, originalB.find("* observation data"))); },
         {"Field A", "Field B"}, "Scenario \"Field B\" has an incomplete pest control file."},
        {"a bad number",
         [&] {
             std::string t = originalB;
             t.insert(t.find("* observation data\n") + 19, "ht_1 1x5 1 plantht\n");
             nivor::WriteFileAtomic(pstB, t);
         },
         {"Field A", "Field B"}, "main.pst:"},
        {"a parameter name outside the suite's rule",
         [&] {
             std::string t = originalB;
             t.insert(t.find("* parameter data\n") + 17, "k>../x log factor 1 0.5 2 bd 1 0 1\n");
             nivor::WriteFileAtomic(pstB, t);
         },
         {"Field A", "Field B"}, ": parameter name \"k>../x\" holds \">\""},
        {"an observation without a numbering key",
         [&] {
             std::string t = originalB;
             t.insert(t.find("* observation data\n") + 19, "mystery_1 1 1 plantht\n");
             nivor::WriteFileAtomic(pstB, t);
         },
         {"Field A", "Field B"}, "Scenario \"Field B\": the observation mystery_1 has no name in the project's numbering."},
        {"ipnames.dat of another path",
         [&] { nivor::WriteFileAtomic(nivor::JoinPath(scenario("Field B"), "ipnames.dat"), "/elsewhere/NIVOR.DAT\n"); },
         {"Field A", "Field B"}, "Scenario \"Field B\": Incorrect paths in ipnames.dat!\n\n  Rerun the Scenario then retry"},
        {"no ipnames.dat", [&] { EXPECT_TRUE(nivor::DeleteOneFile(nivor::JoinPath(scenario("Field B"), "ipnames.dat")).ok); },
         {"Field A", "Field B"}, "Ipnames.dat of scenario \"Field B\" could not be opened!"},
        {"no instruction file", [&] { EXPECT_TRUE(nivor::DeleteOneFile(nivor::JoinPath(scenario("Field B"), "pest/main.ins")).ok); },
         {"Field A", "Field B"}, "Scenario \"Field B\": pest/main.ins could not be read."},
        {"an instruction without a numbering key",
         [&] {
             nivor::WriteFileAtomic(nivor::JoinPath(scenario("Field B"), "pest/main.ins"), "pif @\nl1 w !odd_1!\n");
         },
         {"Field A", "Field B"}, "Scenario \"Field B\": main.ins:2: the observation reference !odd_1! has no name"},
        {"a par2par file without its model section",
         [&] { nivor::WriteFileAtomic(nivor::JoinPath(scenario("Field A"), "pest/par2par.in"), "* parameter data\n"); },
         {"Field A", "Field B"}, "Scenario \"Field A\": pest/par2par.in: no \"* template and model input\" line"},
        {"a name that leaves the project", [] {}, {"Field A", "../Field B"},
         "The scenario name \"../Field B\" cannot stand as a folder name."},
        {"a scenario never run", [&] { EXPECT_TRUE(nivor::DeleteOneFile(nivor::JoinPath(scenario("Field B"), "CNTRL.DAT")).ok); },
         {"Field A", "Field B"}, "Run scenario \"Field B\" first: it has not been run"},
        {"the folder holds a project",
         [&] { nivor::WriteFileAtomic(nivor::JoinPath(folder(), "Project.qvp"), "x\n"); },
         {"Field A", "Field B"}, "holds \"Project.qvp\"; it is not deleted."},
    };
    for (const auto& c : cases) {
        TempDir keep;
        ASSERT_TRUE(nivor::CopyFolderTree(scenario("Field A"), keep.file("A")).ok);
        ASSERT_TRUE(nivor::CopyFolderTree(scenario("Field B"), keep.file("B")).ok);
        c.change();
        const std::string message = m_writer.OnWrite(c.selected, false);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(readFile(pestFile("main.pst")), joined) << c.name;
        EXPECT_EQ(readFile(pestFile("main.rec")), "an earlier run\n") << c.name;
        EXPECT_TRUE(nivor::RemoveIfPresent(nivor::JoinPath(folder(), "Project.qvp")).ok);
        for (const auto& [from, name] : {std::pair<const char*, const char*>{"A", "Field A"}, {"B", "Field B"}}) {
            nivor::DeleteFolderTree(scenario(name));
            ASSERT_TRUE(nivor::CopyFolderTree(keep.file(from), scenario(name)).ok);
        }
    }
    // A write step that passes replaces the earlier folder completely.
    ASSERT_EQ(write(), "");
    EXPECT_FALSE(nivor::PathExists(pestFile("main.rec")));
}

TEST(ProjectPestNoptmax, OnlyTheFirstWordOfLineNineChanges)
{
    TempDir dir;
    const std::string head = "pcf\n* control data\nrestart estimation\n1 3 1 0 1\n1 1 single point 1 0 0\n"
                             "10 -3.0 0.3 0.03 10\n5 5 .001\n0.1 1\n";
    dir.write("pest/main.pst", head + "20 0.01 3 3   .01   3 150\r\n1 1 1\n* parameter groups\n");
    EXPECT_EQ(nivor::SetNoptmax(dir.path(), "0"), "20");
    EXPECT_EQ(dir.read("pest/main.pst"), head + "0 0.01 3 3   .01   3 150\r\n1 1 1\n* parameter groups\n");
    EXPECT_EQ(nivor::SetNoptmax(dir.path(), "20"), "0");
    EXPECT_EQ(dir.read("pest/main.pst"), head + "20 0.01 3 3   .01   3 150\r\n1 1 1\n* parameter groups\n");
    // Too short: nothing read, nothing changed.
    dir.write("pest/main.pst", "pcf\n* control data\n");
    EXPECT_EQ(nivor::SetNoptmax(dir.path(), "0"), "");
    EXPECT_EQ(dir.read("pest/main.pst"), "pcf\n* control data\n");
    EXPECT_EQ(nivor::SetNoptmax(dir.file("missing"), "0"), "");
}

TEST_F(ProjectPest, PageShowsPestchekTextsUpTo255Characters)
{
    CProjectPEST_MainSheet sheet("PEST", nullptr, m_project, kExecutableDir);
    CProjectPEST_ScenarioSel& page = sheet.Page();
    ASSERT_TRUE(page.InitForTest());
    auto* list = page.GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetText(0), "Field A");
    EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_CHECK)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_RUN)->IsWindowEnabled());

    const auto report = [&](std::size_t errorLength) {
        // "Errors ----->" starts the text, which ends before "Warnings ----->".
        const std::string first = "Errors ----->";
        const std::string text = first + std::string(errorLength - first.size(), 'e');
        nivor::WriteFileAtomic(pestFile("pestcheck.txt"), "PESTCHEK\n" + text + "\nWarnings ----->\nw1\n    End of report.\n");
    };
    nivor::MakeDirectory(nivor::JoinPath(folder(), "pest"));
    report(255);
    page.ShowPestchekWarnings();
    page.ShowPestchekErrors();
    EXPECT_EQ(page.GetDlgItem(IDC_PESTCHEK_ERRORS)->GetWindowText().size(), 255u);
    EXPECT_EQ(page.GetDlgItem(IDC_PESTCHEK_WARNINGS)->GetWindowText(), "w1    End of report.");
    EXPECT_FALSE(page.GetDlgItem(IDC_VIEW_PESTCHEK)->IsWindowVisible());
    report(256);
    page.ShowPestchekErrors();
    EXPECT_EQ(page.GetDlgItem(IDC_PESTCHEK_ERRORS)->GetWindowText(),
              "To many errors detected to display.\r\nPlease check " + pestFile("pestcheck.txt") + " for details");
    EXPECT_TRUE(page.GetDlgItem(IDC_VIEW_PESTCHEK)->IsWindowVisible());
    // No warnings section: the field keeps its text.
    nivor::WriteFileAtomic(pestFile("pestcheck.txt"), "Errors ----->\n");
    page.ShowPestchekWarnings();
    EXPECT_EQ(page.GetDlgItem(IDC_PESTCHEK_WARNINGS)->GetWindowText(), "w1    End of report.");
    EXPECT_TRUE(nivor::DeleteOneFile(pestFile("pestcheck.txt")).ok);
    page.ShowPestchekWarnings();
    EXPECT_EQ(page.GetDlgItem(IDC_PESTCHEK_WARNINGS)->GetWindowText(), "ERROR: Pestchek did not run to completion!");

    // Write through the page: two chosen scenarios enable Check only; one is refused.
    ScriptedPrompter script;
    list->ClickItem(0);
    script.expectMessage(IDOK, "Error: must select more than 1 scenario.");
    page.GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
    // An error is a notice: OK is its only button, since no answer is used.
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].style, unsigned(MB_ICONERROR | MB_OK));
    list->ClickItem(1);
    page.GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
    EXPECT_TRUE(page.GetDlgItem(IDC_PROJECT_CHECK)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_VIEW_RECORD)->IsWindowEnabled());
    EXPECT_TRUE(nivor::PathExists(pestFile("S2main.ins")));

    // A record that is not there: the box names it, why and what to do.
    script.expectMessage(IDOK, "Could not show " + pestFile("main.rec") +
                                   ": the file does not exist.\nRun PEST (step 3) to write the run record.");
    page.OnViewRecord();
}

// Names the suite would strip or part at, a case clash and a scenario named
// like the calibration folder: each gets a copy of its own, every path of
// the joined file names an existing copy, and no staging folder stays.
TEST_F(ProjectPest, CopyNamesFollowTheSuitesRulesAndNeverMeet)
{
    for (const char* name : {"Farmer's Field", "field_a", "PEST"})
        addScenario(name);
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(m_writer.OnWrite({"Field A", "Farmer's Field", "field_a", "PEST"}, false), "");
    const std::vector<std::string> copies = nivor::JoinedScenarioNames(folder());
    EXPECT_EQ(copies, (std::vector<std::string>{"Field_A", "Farmer_s_Field", "field_a_2", "PEST_2"}));
    for (const std::string& copy : copies)
        EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(folder(), copy + "/Scenario.qvp"))) << copy;
    EXPECT_TRUE(nivor::IsDirectory(nivor::JoinPath(folder(), "pest")));
    EXPECT_TRUE(nivor::FindFilesToList(m_project, ".ProjectPEST-new.*", nivor::FindKind::Both).empty());
    std::string message;
    ASSERT_TRUE(m_writer.WritePestArgs(message)) << message;
    EXPECT_EQ(readFile(pestFile("pestargs.txt")), "\"Field_A\"\n\"Farmer_s_Field\"\n\"field_a_2\"\n\"PEST_2\"\n");
}

// Records in the project folder that are not of the write's own
// replacement (one naming two scenario folders by their identities, a group
// write that would take a live lock file away) come from elsewhere: the
// write keeps them as found, changes nothing they name, and tells of them.
TEST_F(ProjectPest, AWriteSettlesOnlyItsOwnStepInTheProjectFolder)
{
    addScenario("Field C");
    nivor::ScenarioLock held;
    ASSERT_EQ(held.Take(scenario("Field C")), nivor::ScenarioLock::State::Held);
    const std::string lock = nivor::ScenarioLockPath(scenario("Field C"));
    ASSERT_TRUE(nivor::EntryPresent(lock));
    nivor::FileIdentity a, b, l;
    ASSERT_TRUE(nivor::IdentityOf(scenario("Field A"), a) && nivor::IdentityOf(scenario("Field B"), b) &&
                nivor::IdentityOf(lock, l));
    // Settled, the first would remove "Field B"; the second, the lock file.
    nivor::StepJournal replace;
    replace.kind = nivor::StepKind::Replace;
    replace.aside = ".Field A-aside";
    replace.entries = {{"folder", b, "Field A", {}}, {"new", a, "Field B", {}}};
    nivor::StepJournal group;
    group.kind = nivor::StepKind::Group;
    group.entries = {{"delete", l, nivor::PathName(lock), nivor::PathName(lock) + ".tmpAbC123"}};
    std::string replaceRecord, groupRecord;
    ASSERT_TRUE(nivor::WriteStepJournal(m_project, replace, replaceRecord).ok);
    ASSERT_TRUE(nivor::WriteStepJournal(m_project, group, groupRecord).ok);
    const std::string fieldB = readFile(nivor::JoinPath(scenario("Field B"), "pest/main.pst"));

    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(write(), "");
    EXPECT_EQ(readFile(nivor::JoinPath(scenario("Field B"), "pest/main.pst")), fieldB);
    EXPECT_TRUE(nivor::EntryPresent(lock));
    EXPECT_TRUE(nivor::EntryPresent(replaceRecord));
    EXPECT_TRUE(nivor::EntryPresent(groupRecord));
    std::string told;
    for (const std::string& note : m_writer.notes)
        told += note + "\n";
    EXPECT_NE(told.find(nivor::PathName(replaceRecord)), std::string::npos) << told;
    EXPECT_NE(told.find(nivor::PathName(groupRecord)), std::string::npos) << told;
    EXPECT_NE(told.find("kept as found"), std::string::npos) << told;
    EXPECT_TRUE(nivor::PathExists(pestFile("main.pst")));
}

// A write step cut short by a full disk leaves the earlier folder whole and
// no half-built one.
TEST_F(ProjectPest, AWriteCutShortLeavesTheEarlierFolderWhole)
{
    SmallFs fs("8m");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    const std::string project = fs.file("Proj");
    ASSERT_TRUE(nivor::CopyFolderTree(m_project, project).ok);
    // The scenarios' files name their own folders: point them at the copy.
    for (const char* name : {"Field A", "Field B"}) {
        const std::string dir = nivor::JoinPath(project, name);
        nivor::WriteFileAtomic(nivor::JoinPath(dir, "ipnames.dat"), dir + "/NIVOR.DAT\n" + dir + "/QVINIT.DAT\n");
    }
    m_writer = nivor::CProjectPestWriter(project, kExecutableDir);
    ASSERT_EQ(m_writer.OnWrite({"Field A", "Field B"}, false), "");
    const std::string earlier = nivor::PestFile(nivor::ProjectPestFolder(project), "main.pst");
    nivor::WriteFileAtomic(nivor::PestFile(nivor::ProjectPestFolder(project), "main.rec"), "an earlier run\n");
    const std::string joined = readFile(earlier);
    fs.Fill(4096);
    const std::string message = m_writer.OnWrite({"Field A", "Field B"}, false);
    fs.Free();
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(readFile(earlier), joined);
    EXPECT_EQ(readFile(nivor::PestFile(nivor::ProjectPestFolder(project), "main.rec")), "an earlier run\n");
    EXPECT_TRUE(nivor::FindFilesToList(project, ".ProjectPEST-new.*", nivor::FindKind::Both).empty());
}

// The workbench killed at each step of a write (the folder it builds, and
// its replacement of the earlier one): the next write deals with what the
// cut left (the earlier folder put back, or the new one kept, a half-built
// one removed) before it builds, and leaves one whole folder and no record
// of the cut step.
TEST_F(ProjectPest, AWriteKilledInsideItsReplacementIsSettledByTheNext)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(m_writer.OnWrite({"Field A", "Field B"}, false), "");
    const std::string pst = nivor::PestFile(nivor::ProjectPestFolder(m_project), "main.pst");
    const std::string joined = readFile(pst);
    for (const FileSystemKind& kind : kFileSystemKinds) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before step " + std::to_string(k));
            const int code = RunCutAt(k, kind.faults, [&] { return m_writer.OnWrite({"Field A", "Field B"}, false).empty(); });
            ASSERT_TRUE(code == 0 || code == nivor::kCrashSeamExit) << code;
            ASSERT_EQ(m_writer.OnWrite({"Field A", "Field B"}, false), "");
            EXPECT_EQ(readFile(pst), joined);
            // Neither the cut step's record, the earlier folder it set
            // aside nor a folder the cut write was building stays.
            for (const std::string& name : nivor::FindFilesToList(m_project, ".*", nivor::FindKind::Both))
                EXPECT_TRUE(name.rfind(".nivor-step.", 0) != 0 && name.find(".earlier") == std::string::npos &&
                            name.rfind(".ProjectPEST-new.", 0) != 0)
                    << name;
            if (code == 0)
                break;
        }
    }
}

// Where the file system cannot exchange two names, a write killed between
// its two renames leaves no "ProjectPEST": the project's open puts one
// whole folder back, says so, and leaves no record, aside or part copy.
TEST_F(ProjectPest, TheOpenSettlesAWriteKilledInsideItsReplacement)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(m_writer.OnWrite({"Field A", "Field B"}, false), "");
    const std::string pst = nivor::PestFile(nivor::ProjectPestFolder(m_project), "main.pst");
    const std::string joined = readFile(pst);
    bool absentOnce = false;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("cut before step " + std::to_string(k));
        const int code = RunCutAt(k, kFileSystemKinds[2].faults,
                                  [&] { return m_writer.OnWrite({"Field A", "Field B"}, false).empty(); });
        ASSERT_TRUE(code == 0 || code == nivor::kCrashSeamExit) << code;
        const bool absent = !nivor::PathExists(nivor::ProjectPestFolder(m_project));
        absentOnce = absentOnce || absent;
        std::vector<std::string> notes;
        const nivor::FileResult r = nivor::SettleProjectPestFolder(m_project, notes);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(readFile(pst), joined);
        if (absent) {
            EXPECT_NE(Joined(notes).find("was being replaced when the workbench stopped"), std::string::npos)
                << Joined(notes);
        }
        // No aside or part copy stays; a record stays only of a cut after
        // the folder was in place, which the next write ends.
        for (const std::string& name : nivor::FindFilesToList(m_project, ".*", nivor::FindKind::Both))
            EXPECT_TRUE((!absent || name.rfind(".nivor-step.", 0) != 0) && name.find(".earlier") == std::string::npos &&
                        name.rfind(".ProjectPEST-new.", 0) != 0)
                << name;
        ASSERT_EQ(m_writer.OnWrite({"Field A", "Field B"}, false), "");
        if (code == 0)
            break;
    }
    EXPECT_TRUE(absentOnce) << "no cut left the folder absent";
    std::vector<std::string> notes;
    EXPECT_TRUE(nivor::SettleProjectPestFolder(m_project, notes).ok);
    EXPECT_TRUE(notes.empty()) << Joined(notes);
}

// A record in the project folder of a step the write does not make (one
// crafted to replace its folder by a scenario's, with the right identities)
// is kept as found: the write runs it not, and the scenario stays whole.
TEST_F(ProjectPest, AWriteRunsNoOtherRecordOfTheProjectFolder)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(m_writer.OnWrite({"Field A", "Field B"}, false), "");
    const auto id = [&](const std::string& name) {
        nivor::FileIdentity i;
        EXPECT_TRUE(nivor::IdentityOf(nivor::JoinPath(m_project, name), i)) << name;
        return std::to_string(i.dev) + " " + std::to_string(i.ino);
    };
    const std::string record = nivor::JoinPath(m_project, ".nivor-step.AAAAAA");
    ASSERT_TRUE(nivor::WriteFileAtomic(record, "NIVOR2 cut step replace\naside .ProjectPEST-x\nfolder " +
                                                   id("ProjectPEST") + " ProjectPEST\nnew " + id("Field A") +
                                                   " Field%20A\n")
                    .ok);
    const std::string scenario = readFile(nivor::JoinPath(m_project, "Field A/Scenario.qvp"));
    ASSERT_EQ(m_writer.OnWrite({"Field A", "Field B"}, false), "");
    EXPECT_EQ(readFile(nivor::JoinPath(m_project, "Field A/Scenario.qvp")), scenario);
    EXPECT_TRUE(nivor::PathExists(record));
}

// ---------------------------------------------------------------- Check and Run in a folder of their own

namespace {

using Tree = std::map<std::string, std::string>;

// Every regular file below `folder`, relative path -> bytes. With
// `records` false the publish's records (".~run-published", which name
// identities and times) stand as "<record>", so that two runs compare.
Tree TreeOf(const std::string& folder, bool records = true)
{
    Tree tree;
    if (!std::filesystem::exists(folder))
        return tree;
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        // The folder's identity, written by its first publish, is random.
        if (!it->is_regular_file() || it->path().filename() == ".~scenario-id")
            continue;
        const std::string rel = std::filesystem::relative(it->path(), folder).string();
        (void)nivor::ReadFileBytes(it->path().string(), tree[rel]);
        if (!records && it->path().filename() == ".~run-published")
            tree[rel] = "<record>";
    }
    return tree;
}

// The project folder's entries of a run's folder (".~ProjectPEST.run.*").
std::vector<std::string> RunFoldersIn(const std::string& project)
{
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(project))
        if (e.path().filename().string().rfind(".~ProjectPEST.run.", 0) == 0)
            found.push_back(e.path().string());
    return found;
}

const char* const kRecord = "OPTIMISATION RESULTS\n\n Sum of squared weighted residuals (ie phi) = 1.5\n";
const char* const kReport = "Errors ----->\nNo errors encountered.\nWarnings ----->\nnone\n";

// The suite as its programs act on the folder they run in: PEST's model
// runs give each copy its estimated input and its comparison, then PEST
// writes its record and estimates; pestchek writes its report, PWTADJ1 the
// balanced control file. The members make it fail, and `during` acts while
// PEST runs (a user at work in the project calibration folder).
struct FakeSuite {
    int pestCode = 0;
    bool cancel = false;
    bool writeRecord = true;
    int pwtadjCode = 0;
    bool pestchekWrites = true;
    std::function<void()> during;
    std::vector<std::string> ranIn;       // the folder each program started in
    std::vector<std::string> modelInputs; // the first line of each copy's run-file list, as PEST's model run read it

    FakeSuite()
    {
        CPestRunner::SetLauncher([this](const nivor::ProcessSpec& s, const nivor::ToolStart&) { return run(s); });
    }
    ~FakeSuite() { CPestRunner::SetLauncher({}); }

    nivor::RunResult run(const nivor::ProcessSpec& s)
    {
        const std::string name = nivor::PathName(s.program);
        ranIn.push_back(s.workDir);
        const auto put = [&](const std::string& rel, const std::string& bytes) {
            EXPECT_TRUE(nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, rel), bytes).ok) << rel;
        };
        nivor::RunResult r;
        r.started = r.status.exited = true;
        r.status.code = 0;
        if (name == "pest") {
            for (const char* copy : {"Field_A", "Field_B"}) {
                modelInputs.push_back(fileLines(nivor::JoinPath(s.workDir, std::string(copy) + "/ipnames.dat")).at(0));
                put(std::string(copy) + "/NIVOR.DAT", "estimated\n");
                put(std::string(copy) + "/COMP2EXP.OUT", "compared\n");
            }
            // The model runs' trial values, as the suite leaves them.
            if (nivor::PathExists(nivor::JoinPath(s.workDir, "pest/par2par.in")))
                put("pest/par2par.in", "trial values\n");
            if (writeRecord)
                put("pest/main.rec", kRecord);
            put("pest/main.par", "single point 1.0 0.0\nx 0.62 1.0 0.0\n");
            if (during)
                during();
            r.status.code = pestCode;
            r.cancelled = cancel;
        } else if (name == "pestchek" && pestchekWrites) {
            EXPECT_TRUE(nivor::WriteFileAtomic(s.outFile, kReport).ok);
        } else if (name == "PWTADJ1" && pwtadjCode == 0) {
            put("pest/newweights.pst", readFile(nivor::JoinPath(s.workDir, "pest/main.pst")));
        } else if (name == "PWTADJ1" || name == "pestchek") {
            r.status.code = 1;
        }
        return r;
    }
};

} // namespace

// A complete run works beside the folder, on copies whose run-file lists
// name the run's own copies, and its results reach the folder by the
// publish: the record, the estimates, each copy's model input and result
// and pestchek's report. Nothing else in the folder, and nothing of the
// scenarios, changes; no folder of the run's stays.
TEST_F(ProjectPest, ACompleteRunWorksBesideTheFolderAndPublishesItsResults)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(write(), "");
    const Tree scenarios[] = {TreeOf(scenario("Field A")), TreeOf(scenario("Field B"))};
    const Tree before = TreeOf(folder());
    FakeSuite suite;
    CPestRunner runner;
    const nivor::ProjectPestRun r = nivor::RunProjectPest(m_writer, runner, false, false);
    ASSERT_TRUE(r.report.ok) << r.report.message;
    EXPECT_TRUE(r.notes.empty()) << Joined(r.notes);

    ASSERT_EQ(suite.ranIn.size(), 2u); // PEST, then pestchek
    const std::string work = suite.ranIn[0];
    EXPECT_EQ(suite.ranIn[1], work);
    EXPECT_EQ(nivor::PathFolder(work), m_project);
    EXPECT_EQ(nivor::PathName(work).rfind(".~ProjectPEST.run.", 0), 0u) << work;
    EXPECT_EQ(suite.modelInputs, (std::vector<std::string>{work + "/Field_A/NIVOR.DAT", work + "/Field_B/NIVOR.DAT"}));
    EXPECT_TRUE(RunFoldersIn(m_project).empty());
    // The suite's scratch stays out of the folder.
    ASSERT_TRUE(before.count("pest/par2par.in"));

    const Tree after = TreeOf(folder());
    const Tree published = {
        {"pest/main.rec", kRecord},
        {"pest/main.par", "single point 1.0 0.0\nx 0.62 1.0 0.0\n"},
        {"pest/pestcheck.txt", kReport},
        {"pest/pestargs.txt", "\"Field_A\"\n\"Field_B\"\n"},
        {"Field_A/NIVOR.DAT", "estimated\n"},
        {"Field_A/COMP2EXP.OUT", "compared\n"},
        {"Field_B/NIVOR.DAT", "estimated\n"},
        {"Field_B/COMP2EXP.OUT", "compared\n"},
    };
    for (const auto& [name, bytes] : published) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_EQ(after.at(name), bytes) << name;
    }
    // The rest as the write made it: the copies' run-file lists and ".qvx"
    // files still name the copies in the folder.
    for (const auto& [name, bytes] : after)
        if (!published.count(name) && nivor::PathName(name) != ".~run-published") {
            ASSERT_TRUE(before.count(name)) << name << " is new";
            EXPECT_EQ(bytes, before.at(name)) << name;
        }
    EXPECT_EQ(TreeOf(scenario("Field A")), scenarios[0]);
    EXPECT_EQ(TreeOf(scenario("Field B")), scenarios[1]);
}

// A run that fails, is cancelled, ends well without its record or whose
// weight balancing fails leaves the folder byte for byte as the last
// complete run left it (records and all), and no folder of its own.
TEST_F(ProjectPest, ARunThatDoesNotCompleteLeavesTheFolderAsItWas)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(write(), "");
    CPestRunner runner;
    {
        FakeSuite suite;
        ASSERT_TRUE(nivor::RunProjectPest(m_writer, runner, false, false).report.ok);
    }
    const Tree last = TreeOf(folder());
    const struct {
        const char* name;
        std::function<void(FakeSuite&)> set;
        bool balance;
        const char* says;
    } cases[] = {
        {"PEST fails", [](FakeSuite& s) { s.pestCode = 1; }, false, "PEST ended with an error"},
        {"Cancel", [](FakeSuite& s) { s.cancel = true; }, false, "PEST was stopped by Cancel."},
        {"no record written", [](FakeSuite& s) { s.writeRecord = false; }, false, "without writing its run record"},
        {"the balancing fails", [](FakeSuite& s) { s.pwtadjCode = 1; }, true, "PWTADJ1"},
    };
    for (const auto& c : cases) {
        FakeSuite suite;
        c.set(suite);
        const nivor::ProjectPestRun r = nivor::RunProjectPest(m_writer, runner, c.balance, false);
        EXPECT_FALSE(r.report.ok) << c.name;
        EXPECT_EQ(r.report.cancelled, std::string(c.name) == "Cancel") << c.name;
        EXPECT_NE(r.report.message.find(c.says), std::string::npos) << c.name << ": " << r.report.message;
        EXPECT_NE(r.report.message.find(folder() + " is as it was before the run."), std::string::npos)
            << c.name << ": " << r.report.message;
        EXPECT_FALSE(suite.modelInputs.empty()) << c.name << ": the suite did not run";
        EXPECT_TRUE(TreeOf(folder()) == last) << c.name;
        EXPECT_TRUE(RunFoldersIn(m_project).empty()) << c.name;
    }

    // A copy's run-file list that names another folder (the project moved
    // since the write) would have the run's engine work there: nothing runs.
    const std::string list = nivor::JoinPath(folder(), "Field_B/ipnames.dat");
    std::string text = readFile(list);
    text.replace(0, text.find("/Field_B/"), "/elsewhere/ProjectPEST");
    ASSERT_TRUE(nivor::WriteFileAtomic(list, text).ok);
    const Tree moved = TreeOf(folder());
    FakeSuite suite;
    const nivor::ProjectPestRun r = nivor::RunProjectPest(m_writer, runner, false, false);
    EXPECT_FALSE(r.report.ok);
    EXPECT_NE(r.report.message.find(list + ": its first line does not name a file of"), std::string::npos)
        << r.report.message;
    EXPECT_TRUE(suite.ranIn.empty());
    EXPECT_TRUE(TreeOf(folder()) == moved);
    EXPECT_TRUE(RunFoldersIn(m_project).empty());
}

// Files a user adds or edits in the folder while the run goes survive byte
// for byte: one the run also writes keeps the user's version, and the
// run's goes beside it; an input changed meanwhile is named too, and the
// run is not told current.
TEST_F(ProjectPest, AUsersFilesInTheFolderSurviveARun)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(write(), "");
    CPestRunner runner;
    {
        FakeSuite suite;
        ASSERT_TRUE(nivor::RunProjectPest(m_writer, runner, false, false).report.ok);
    }
    const std::string expdata = nivor::JoinPath(folder(), "Field_A/expdata.dat");
    ASSERT_TRUE(nivor::WriteFileAtomic(expdata, "measured\n").ok); // an input the run reads
    const std::string edited = readFile(expdata) + "a measurement the user added\n";
    FakeSuite suite;
    suite.during = [&] {
        EXPECT_TRUE(nivor::WriteFileAtomic(pestFile("notes.txt"), "mine\n").ok);
        EXPECT_TRUE(nivor::WriteFileAtomic(expdata, edited).ok);
        EXPECT_TRUE(nivor::WriteFileAtomic(pestFile("main.rec"), "the user's copy of the record\n").ok);
    };
    const nivor::ProjectPestRun r = nivor::RunProjectPest(m_writer, runner, false, false);
    EXPECT_FALSE(r.report.ok);
    EXPECT_NE(r.report.message.find("but they are not current"), std::string::npos) << r.report.message;
    EXPECT_EQ(readFile(pestFile("notes.txt")), "mine\n");
    EXPECT_EQ(readFile(expdata), edited);
    EXPECT_EQ(readFile(pestFile("main.rec")), "the user's copy of the record\n");
    EXPECT_EQ(readFile(pestFile("main.rec.from-run")), kRecord);
    EXPECT_NE(r.report.message.find("main.rec.from-run (beside " + pestFile("main.rec") + ": changed while the run went)"),
              std::string::npos)
        << r.report.message;
    EXPECT_NE(r.report.message.find(expdata + " (changed while the run went)"), std::string::npos) << r.report.message;
    EXPECT_EQ(readFile(pestFile("main.par")), "single point 1.0 0.0\nx 0.62 1.0 0.0\n");
}

// Check works beside the folder too: a report pestchek wrote reaches it and
// nothing else changes; one it did not write leaves the folder as it was,
// and the earlier report there is not this check's.
TEST_F(ProjectPest, ACheckPutsOnlyItsOwnReportIntoTheFolder)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    ASSERT_EQ(write(), "");
    ASSERT_TRUE(nivor::WriteFileAtomic(pestFile("pestcheck.txt"), "an earlier report\n").ok);
    CPestRunner runner;
    Tree before = TreeOf(folder());
    {
        FakeSuite suite;
        suite.pestchekWrites = false;
        const nivor::ProjectPestCheck r = nivor::CheckProjectPest(folder(), runner);
        EXPECT_FALSE(r.reported);
        EXPECT_FALSE(r.report.ok);
        ASSERT_EQ(suite.ranIn.size(), 1u);
        EXPECT_EQ(nivor::PathFolder(suite.ranIn[0]), m_project);
        EXPECT_TRUE(TreeOf(folder()) == before);
        EXPECT_TRUE(RunFoldersIn(m_project).empty());
    }
    FakeSuite suite;
    const nivor::ProjectPestCheck r = nivor::CheckProjectPest(folder(), runner);
    EXPECT_TRUE(r.reported);
    EXPECT_TRUE(r.report.ok) << r.report.message;
    before["pest/pestcheck.txt"] = kReport;
    EXPECT_TRUE(TreeOf(folder()) == before);
    EXPECT_TRUE(RunFoldersIn(m_project).empty());
}

// The workbench killed at each step of a run that completes, or of one
// that fails: after the open's settling the folder is the last complete
// run's or the new one's, and no folder of the run's stays.
TEST_F(ProjectPest, AKillAtAnyStepOfARunLeavesTheLastOrTheNewCompleteRun)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    CPestRunner runner;
    for (const bool complete : {true, false}) {
        ASSERT_EQ(write(), "");
        const Tree lastRun = TreeOf(folder(), false);
        FakeSuite suite;
        suite.pestCode = complete ? 0 : 1;
        ASSERT_EQ(nivor::RunProjectPest(m_writer, runner, false, false).report.ok, complete);
        const Tree newRun = TreeOf(folder(), false);
        int cuts = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE((complete ? "a complete run cut before step " : "a failing run cut before step ") +
                         std::to_string(k));
            ASSERT_EQ(write(), "");
            ASSERT_TRUE(TreeOf(folder(), false) == lastRun);
            const int code = RunCutAt(k, {}, [&] { return nivor::RunProjectPest(m_writer, runner, false, false).report.ok; });
            ASSERT_TRUE(code == nivor::kCrashSeamExit || code == (complete ? 0 : 1)) << code;
            std::vector<std::string> notes;
            const nivor::FileResult settled = nivor::SettleProjectPestFolder(m_project, notes);
            ASSERT_TRUE(settled.ok) << settled.error;
            const Tree now = TreeOf(folder(), false);
            EXPECT_TRUE(now == lastRun || now == newRun) << Joined(notes);
            EXPECT_TRUE(RunFoldersIn(m_project).empty()) << Joined(notes);
            if (code != nivor::kCrashSeamExit)
                break;
            ++cuts;
        }
        EXPECT_GT(cuts, 10);
        std::fprintf(stderr, "a project calibration run that %s cut at %d steps\n", complete ? "completes" : "fails",
                     cuts);
    }
}

// The page's Run and Check: a failing run says so and that the folder is
// as it was, and leaves View Record as the folder has it; a complete one
// shows pestchek's report of its control file and enables View Record; a
// check whose pestchek wrote no report shows none, not an earlier one.
TEST_F(ProjectPest, ThePageRunsAndChecksBesideTheFolder)
{
    CProjectPEST_MainSheet sheet("PEST", nullptr, m_project, kExecutableDir);
    CProjectPEST_ScenarioSel& page = sheet.Page();
    ASSERT_TRUE(page.InitForTest());
    auto* list = page.GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
    list->ClickItem(0);
    list->ClickItem(1);
    page.GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
    ASSERT_TRUE(nivor::PathExists(pestFile("main.pst")));
    const Tree written = TreeOf(folder());
    FakeSuite suite;
    {
        ScriptedPrompter script;
        suite.pestCode = 1;
        script.expectMessage(IDOK, "Error: PEST ended with an error");
        page.OnRun();
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_NE(script.messages()[0].text.find(folder() + " is as it was before the run."), std::string::npos)
            << script.messages()[0].text;
    }
    EXPECT_TRUE(TreeOf(folder()) == written);
    EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_VIEW_RECORD)->IsWindowEnabled());
    suite.pestCode = 0;
    page.OnRun();
    EXPECT_EQ(readFile(pestFile("main.rec")), kRecord);
    EXPECT_TRUE(page.GetDlgItem(IDC_PROJECT_VIEW_RECORD)->IsWindowEnabled());
    EXPECT_EQ(page.GetDlgItem(IDC_PESTCHEK_ERRORS)->GetWindowText(), "Errors ----->No errors encountered.");

    suite.pestchekWrites = false;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error: \"pestchek\" ended with an error");
        page.OnCheck();
    }
    EXPECT_EQ(readFile(pestFile("pestcheck.txt")), kReport);
    EXPECT_EQ(page.GetDlgItem(IDC_PESTCHEK_ERRORS)->GetWindowText(), "ERROR: Pestchek did not run to completion!");
}

// A run's publish cut after its journal, then a write: the write finishes
// that publish into the folder it was made for before it replaces it, so
// nothing of the earlier run reaches the new folder, then or at the open.
TEST_F(ProjectPest, AWriteAfterAKilledRunTakesNothingOfThatRun)
{
    m_writer = nivor::CProjectPestWriter(m_project, kExecutableDir);
    CPestRunner runner;
    FakeSuite suite;
    int cuts = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("a run cut before step " + std::to_string(k));
        ASSERT_EQ(write(), "");
        const Tree fresh = TreeOf(folder());
        const int code = RunCutAt(k, {}, [&] { return nivor::RunProjectPest(m_writer, runner, false, false).report.ok; });
        ASSERT_TRUE(code == nivor::kCrashSeamExit || code == 0) << code;
        if (code == 0)
            break;
        ++cuts;
        ASSERT_EQ(write(), "");
        EXPECT_TRUE(RunFoldersIn(m_project).empty());
        std::vector<std::string> notes;
        ASSERT_TRUE(nivor::SettleProjectPestFolder(m_project, notes).ok);
        EXPECT_TRUE(TreeOf(folder()) == fresh) << Joined(notes);
    }
    EXPECT_GT(cuts, 10);
}
