/*
 * Exports a small project of two scenarios and checks the folder that ExportProject writes next to
 * it, named after the project with "-vaxo" added. SetUp writes the project, its weather files and
 * an earlier export that carries the marker file; Run starts the export and records the progress
 * calls. The tests then cover the normal result, project files with no usable scenario lines,
 * replacing an existing folder with or without consent, and a folder that cannot be created. The
 * last test calls the text helpers directly.
 */
#include "export/projectexport.h"

#include "exportfixtures.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using exportfx::ReadFile;

namespace {

// The project file up to its list of scenarios. Tests append lines of the form name=description,
// or none for an empty project.
const char* kHeader = "=================\r\n== Description ==\r\n=================\r\nTwo fields\r\n"
                      "======================\r\n== Active Scenarios ==\r\n======================\r\n";

class ProjectExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.file("Farm");
        met = project + "/Meteorology";
        dir.write("Farm/Project.qvp", std::string(kHeader) + "Field A=first field\r\nLoam Maize=second\r\n");
        dir.write("Farm/Field A/cntrl.dat", "control\r\n");
        dir.write("Farm/Field A/nivor.dat", "main\r\n");
        dir.write("Farm/Field A/plgen.dat", "crops\r\n");
        dir.write("Farm/Field A/wheat.cul", "cultivar\r\n");
        dir.write("Farm/Field A/qvzzzz.000", "not exported");
        // Paths of both kinds, with slashes and with a drive letter and backslashes, all pointing
        // to places that do not exist here. The export must go by the file names alone.
        dir.write("Farm/Field A/ipnames.dat",
                  "/w/Farm/Field A/cntrl.dat\r\n/w/Farm/Field A/nivor.dat\r\nC:\\met\\Site1.met\r\n"
                  "/w/Farm/Meteorology/Site1.brk\r\n/w/Farm/Field A/qvinit.dat\r\n/w/Farm/Field A/plgen.dat\r\n"
                  "/w/Farm/Meteorology/Site1.sno\r\n/w/Farm/Analysis/Field A.ana\r\n1  5  2021  31  5  2021\r\n"
                  "= file location for the snow parameters\r\n");
        dir.write("Farm/Field A/exp.qvx", "*EXP.DETAILS\r\n*DATABASE FILE LOCATIONS\r\n-------\r\n/opt/dssat\r\n"
                                          "/w/Farm/Field A/\r\n*TREATMENTS\r\n");
        exportfx::MakeScenario(project + "/Loam Maize");
        // Has no database section and ends its lines with a bare line feed, the opposite of
        // exp.qvx in both respects.
        dir.write("Farm/Loam Maize/other.qvx", "A\nB\n");
        for (const char* f : {"Site1.met", "Site1.hmt", "Site1.brk", "Site1.sno", "Example.met", "Example.brk",
                              "Example.sno", "Site1.MET.bak"})
            dir.write(std::string("Farm/Meteorology/") + f, std::string(f) + " data\r\n");
        // An earlier export, marked as ours.
        dir.write("Farm-vaxo/.nivor2-export", "x");
        // Must vanish when the export replaces the folder, which shows that old content is not
        // mixed with new.
        dir.write("Farm-vaxo/stale.txt", "old");
    }
    nivor::ExportReport Run(nivor::ExportCallbacks calls = {})
    {
        // Records positions only if the caller brought no progress function of its own. The lambda
        // holds this, which is fine as the export ends before Run returns.
        if (!calls.progress)
            calls.progress = [this](int p) { positions.push_back(p); };
        return nivor::ExportProject(project, met, calls);
    }
    std::string Out(const std::string& name) const { return ReadFile(dir.file("Farm-vaxo/" + name)); }
    bool Has(const std::string& name) const { return nivor::PathExists(dir.file("Farm-vaxo/" + name)); }

    TempDir dir;
    std::string project;
    std::string met;
    std::vector<int> positions;
};

TEST_F(ProjectExport, ExportsEveryScenarioForTheService)
{
    const nivor::ExportReport r = Run();
    EXPECT_TRUE(r.projectFound);
    EXPECT_FALSE(r.abandoned);
    EXPECT_TRUE(r.problems.empty()) << r.problems.at(0);
    EXPECT_EQ(r.exported, (std::vector<std::string>{"Field A", "Loam Maize"}));
    // One call for each scenario line, counted from 1.
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Has("stale.txt"));

    const std::string request = "{\r\n    \"metainfo\": {},\r\n    \"parameter\": []\r\n}";
    EXPECT_EQ(Out("Field A-req.json"), request);
    EXPECT_EQ(Out("Loam Maize-req.json"), request);
    EXPECT_EQ(Out("service.properties"),
              "# To change this license header, choose License Headers in Project Properties.\r\n"
              "# To change this template file, choose Tools | Templates\r\n"
              "# and open the template in the editor.\r\n"
              "\r\n"
              "# service endpoint, required\r\n"
              "#url=http://127.0.0.1:8080/vaxo-nivor/m/nivor/1.0\r\n"
              "url=http://vaxo.example.org/vaxo-nivor/m/nivor/1.0\r\n"
              "\r\n"
              "# number of concurrent tests, optional, defaults to 1\r\n"
              "concurrency=4\r\n"
              "\r\n"
              "# timeout for a single test, optional, defaults to 3000\r\n"
              "timeout=5000\r\n"
              "\r\n"
              "#\r\n"
              "test=none\r\n");
    EXPECT_EQ(Out("README.txt"), "VAXO use information\r\nWill provide download information for a java program \r\n"
                                 "Java program will run your VAXO exported project\r\n");

    // Paths shrink to their file names, while the line with the dates and the one starting with
    // "=" stay as they are.
    EXPECT_EQ(Out("Field A/ipnames.dat"), "cntrl.dat\r\nnivor.dat\r\nSite1.met\r\nSite1.brk\r\nqvinit.dat\r\n"
                                          "plgen.dat\r\nSite1.sno\r\nField A.ana\r\n1  5  2021  31  5  2021\r\n"
                                          "= file location for the snow parameters\r\n");
    EXPECT_EQ(Out("Field A/exp.qvx"),
              "*EXP.DETAILS\r\n*DATABASE FILE LOCATIONS\r\n-------\r\n${DSSAT}\r\n.\\\r\n*TREATMENTS\r\n");
    // Without a database section to replace, an empty line and the two location lines are
    // appended, and the line ends become CR LF.
    EXPECT_EQ(Out("Loam Maize/other.qvx"), "A\r\nB\r\n\r\n${DSSAT}\r\n.\\\r\n");
    for (const char* f : {"cntrl.dat", "nivor.dat", "plgen.dat", "wheat.cul", "Site1.met", "Site1.hmt", "Site1.brk",
                          "Site1.sno"})
        EXPECT_TRUE(Has(std::string("Field A/") + f)) << f;
    // ipnames.dat does not name this file. It comes along as the twin of Site1.met.
    EXPECT_EQ(Out("Field A/Site1.hmt"), "Site1.hmt data\r\n");
    EXPECT_FALSE(Has("Field A/qvzzzz.000"));
    EXPECT_FALSE(Has("Field A/expdata.dat"));
    for (const char* f : {"Example.met", "Example.brk", "Example.sno", "expdata.dat", "plgen.dat"})
        EXPECT_TRUE(Has(std::string("Loam Maize/") + f)) << f;
    // Example.met has no twin in the weather folder, and the empty problem list above shows that
    // this is not reported.
    EXPECT_FALSE(Has("Loam Maize/Example.hmt"));
}

TEST_F(ProjectExport, AProjectWithoutScenarioLinesExportsNothing)
{
    dir.write("Farm/Project.qvp", kHeader);
    // The earlier export has to go first, or the check that no folder was made would find the old
    // one.
    nivor::DeleteFolderTree(dir.file("Farm-vaxo"));
    // Starts at -1 so that a 0 can only come from the call.
    int count = -1;
    EXPECT_TRUE(nivor::CountScenarios(project, count));
    EXPECT_EQ(count, 0);
    const nivor::ExportReport r = Run();
    EXPECT_TRUE(r.projectFound);
    EXPECT_EQ(r.scenarios, 0);
    EXPECT_FALSE(nivor::PathExists(dir.file("Farm-vaxo")));

    std::remove(dir.file("Farm/Project.qvp").c_str());
    // A missing project file returns false, which keeps it apart from a project with 0 scenarios.
    EXPECT_FALSE(nivor::CountScenarios(project, count));
    EXPECT_FALSE(Run().projectFound);
}

TEST_F(ProjectExport, NamesThatAreNoFolderNamesAreSkippedAndListed)
{
    dir.write("Farm/Project.qvp", std::string(kHeader) + "../Escape=x\r\n=empty\r\nGone=missing folder\r\nField A=a\r\n");
    dir.write("Farm/../Escape/keep.txt", "mine");
    const nivor::ExportReport r = Run();
    // "Gone" counts as exported although its folder is missing and it is listed as a problem. The
    // line with an empty name appears in neither list, yet progress still counts all four lines.
    EXPECT_EQ(r.exported, (std::vector<std::string>{"Gone", "Field A"}));
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0], "\"../Escape\" is not a folder name: skipped.");
    EXPECT_EQ(r.problems[1], "\"Gone\": the scenario folder is missing.");
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
    // Joined to the export folder, "../Escape-req.json" would land here, one level above it.
    EXPECT_FALSE(nivor::PathExists(dir.file("Escape-req.json")));
    EXPECT_EQ(ReadFile(dir.file("Escape/keep.txt")), "mine");
}

TEST_F(ProjectExport, AForeignFolderOfTheSameNameGoesOnlyWithTheUsersYes)
{
    // Without the marker the folder counts as the user's own, and the export has to ask before it
    // replaces it.
    std::remove(dir.file("Farm-vaxo/.nivor2-export").c_str());
    std::string asked;
    nivor::ExportCallbacks no;
    no.confirmReplace = [&](const std::string& folder) {
        asked = folder;
        return false;
    };
    const nivor::ExportReport kept = Run(no);
    EXPECT_TRUE(kept.abandoned);
    EXPECT_EQ(asked, dir.file("Farm-vaxo"));
    EXPECT_EQ(ReadFile(dir.file("Farm-vaxo/stale.txt")), "old");

    nivor::ExportCallbacks yes;
    yes.confirmReplace = [](const std::string&) { return true; };
    EXPECT_FALSE(Run(yes).abandoned);
    EXPECT_FALSE(Has("stale.txt"));
    // The new export is marked again, so the next one can replace it without asking.
    EXPECT_TRUE(Has(".nivor2-export"));
}

TEST_F(ProjectExport, AFolderThatCannotBeMadeOffersRetryAndCancel)
{
    // A project name of 251 characters: its export folder's name is too long for any file system.
    const std::string name(251, 'p');
    // The folder itself can be made with 251 characters; "-vaxo" brings its export to 256, one
    // more than the usual limit of 255.
    project = dir.file(name);
    dir.write(name + "/Project.qvp", std::string(kHeader) + "A=a\r\n");
    int asked = 0;
    nivor::ExportCallbacks calls;
    // Agrees to the first and second retry and declines at the third question, so asked ends at 3.
    calls.retryCreate = [&] { return ++asked < 3; };
    const nivor::ExportReport r = Run(calls);
    EXPECT_TRUE(r.abandoned);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(positions.empty());
}

TEST(ServiceTexts, WeatherTwinsAndIpnamesLines)
{
    EXPECT_EQ(nivor::WeatherTwin("Site1.met"), "Site1.hmt");
    // The twin's extension follows the case of the original, which matters where file names are
    // case sensitive.
    EXPECT_EQ(nivor::WeatherTwin("SITE1.MET"), "SITE1.HMT");
    EXPECT_EQ(nivor::WeatherTwin("Site1.hmt"), "Site1.met");
    EXPECT_EQ(nivor::WeatherTwin("Site1.brk"), "");
    // A line starting with "=" is a comment and keeps its slashes, even though it looks like a
    // path.
    EXPECT_EQ(nivor::ServiceIpnamesLine("= a/b\\c"), "= a/b\\c");
    EXPECT_EQ(nivor::ServiceIpnamesLine("1  1  2021  31  12  2021"), "1  1  2021  31  12  2021");
    EXPECT_EQ(nivor::ServiceIpnamesLine("C:\\x\\y.met"), "y.met");
    EXPECT_EQ(nivor::ExportFolder("/p/Farm/"), "/p/Farm-vaxo");
}

} // namespace
