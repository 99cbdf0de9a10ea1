// The import of a calibration's estimates into the site record, on small
// hand-made files: only what the calibration estimated (adjustable, or
// derived from an adjustable parameter) changes, and a file that is not
// the run's own is refused with file and line, the record untouched.

#include "estimation/calibrationimport.h"
#include "estimation/fuzz/calibrationimportfuzzharness.h"

#include "corpusreplay.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kControl = "pcf\n* parameter data\n"
                       "bd_1 log factor 1.3 0.9 1.8 bd 1 0 1\n"
                       "bd_2 fixed factor 1.45 0.9 1.8 bd 1 0 1\n"
                       "chc none relative 0.5 0.1 2 chc 1 0 1\n"
                       "* observation groups\n";

const char* kDerivations = "ptf @\n* parameter data\n"
                           "bd_1 = @bd_1    @\n"
                           "bd_2 = @bd_2    @\n"
                           "chc = @chc     @\n"
                           "por_1 = 1-(bd_1/2.65)\n"
                           "por_2 = 1-(bd_2/2.65)\n"
                           "ws_1 = 1*por_1\n"
                           "ws_2 = 1*por_2\n"
                           "wr_1 = 0.05\n"
                           "c1_1 = 2.5e-1\n"
                           "lKs_1 = c1_1\n"
                           "* template and model input data\n"
                           "\"./pest/qvdat.tpl\"    \"./nivor.dat\"\n";

// Two horizons: physical lines (bulk density, porosity), a hydraulic line
// (ws, wr, c1), the lateral conductivity, and the crust conductivity.
const char* kTemplate = "ptf @\n"
                        "SOIL\n"
                        "1  0.1  @bd_1        @  @por_1       @\n"
                        "2  0.1  @bd_2        @  @por_2       @\n"
                        "1  @ws_1        @  @wr_1        @  @c1_1        @\n"
                        "@lKs_1       @\n"
                        "crust  @chc         @  end\n";

std::string Model(const char* bd1, const char* por1, const char* ws1, const char* chc = "0.5")
{
    auto field = [](const std::string& v) { return std::string(14 - v.size(), ' ') + v; };
    return std::string("SOIL\n") + "1  0.1  " + field(bd1) + "  " + field(por1) + "\n" + "2  0.1  " +
           field("1.6") + "  " + field("0.396226") + "\n" + "1  " + field(ws1) + "  " + field("0.05") + "  " +
           field("0.25") + "\n" + field("0.25") + "\n" + "crust  " + field(chc) + "  end\n";
}

std::unique_ptr<CMasterp> Site()
{
    auto p = std::make_unique<CMasterp>();
    std::memset(p.get(), 0, sizeof *p);
    p->nhor = 2;
    p->soilpp[0][2] = 1.3012345f; // bulk densities
    p->soilpp[1][2] = 1.45f;
    p->soilpp[0][3] = 0.49f;      // porosities the user gave, not 1 - bd/2.65
    p->soilpp[1][3] = 0.45f;
    p->soilhp[0][5] = 0.4906f;    // saturated water content
    p->soilhp[0][4] = 0.0512345f; // residual water content
    p->soilhp[0][3] = 0.25f;      // vertical conductivity; no lateral one of its own
    p->crustk = 0.5f;
    return p;
}

CalibrationFiles Files(const std::string& model, const std::string& tpl = kTemplate,
                       const std::string& derivations = kDerivations)
{
    return {{"main.pst", kControl}, {"par2par.tpl", derivations}, {{{"qvdat.tpl", tpl}, {"nivor.dat", model}}}};
}

// The derivations with one more line in their parameter data.
std::string DerivationsWith(const std::string& line)
{
    std::string d = kDerivations;
    return d.insert(d.find("* template"), line + "\n");
}

bool SameBytes(const CMasterp& a, const CMasterp& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(CalibrationImport, OnlyTheEstimatesAndWhatFollowsFromThemChange)
{
    auto site = Site();
    const auto before = std::make_unique<CMasterp>(*site);
    ASSERT_EQ(SetCalibrationEstimates(Files(Model("1.52", "0.426415", "0.426415", "0.75")), *site), "");
    // The estimate, and what the calibration derived from it.
    EXPECT_EQ(site->soilpp[0][2], 1.52f);
    EXPECT_EQ(site->soilpp[0][3], 0.426415f);
    EXPECT_EQ(site->soilhp[0][5], 0.426415f);
    EXPECT_EQ(site->crustk, 0.75f);
    // The rest as it was: the fixed bulk density and its porosity (though
    // the run's file shows other values), constants written with fewer
    // digits, the lateral conductivity that follows the vertical one.
    auto expected = std::make_unique<CMasterp>(*before);
    expected->soilpp[0][2] = site->soilpp[0][2];
    expected->soilpp[0][3] = site->soilpp[0][3];
    expected->soilhp[0][5] = site->soilhp[0][5];
    expected->crustk = site->crustk;
    EXPECT_TRUE(SameBytes(*site, *expected));
}

// An estimate the run left where it started, shown with fewer digits than
// the record holds, keeps the record's bits.
TEST(CalibrationImport, AnUnchangedEstimateKeepsEveryBit)
{
    auto site = Site();
    const auto before = std::make_unique<CMasterp>(*site);
    ASSERT_EQ(SetCalibrationEstimates(Files(Model("1.30123", "0.49", "0.4906")), *site), "");
    EXPECT_TRUE(SameBytes(*site, *before));
}

// Whether the bulk density the suite wrote is one the run moved to: then
// it and the porosity and water content derived from it are taken, else
// all three keep the record's bits. A short text the record merely rounds
// to ("1" at the lower bound for 1.35) is a move; more digits that agree
// with the record ("1.350") are not.
TEST(CalibrationImport, AnEstimateAndWhatIsDerivedFromItAreTakenTogether)
{
    struct Case {
        float record;
        const char* text;
        bool taken;
    } const cases[] = {
        {1.35f, "1", true},           {1.35f, "1.35", false},      {1.35f, "1.350", false},
        {1.35f, "1.35000000", false}, {1.35f, "1.35001", true},    {1.3012345f, "1.30123", false},
        {1.3012345f, "1.301234", false}, {1.3012345f, "1.3", true}, {1.3012345f, "1.301235", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " for " + std::to_string(c.record));
        auto site = Site();
        site->soilpp[0][2] = c.record;
        const auto before = std::make_unique<CMasterp>(*site);
        ASSERT_EQ(SetCalibrationEstimates(Files(Model(c.text, "0.622642", "0.622642")), *site), "");
        auto expected = std::make_unique<CMasterp>(*before);
        if (c.taken) {
            expected->soilpp[0][2] = std::stof(c.text);
            expected->soilpp[0][3] = expected->soilhp[0][5] = 0.622642f;
        }
        EXPECT_TRUE(SameBytes(*site, *expected)) << site->soilpp[0][2] << " " << site->soilpp[0][3];
    }
    // A value derived from a parameter no model input shows is taken as the
    // run had it: nothing tells that the parameter stayed.
    std::string derivations = DerivationsWith("hidden = @hidden    @");
    derivations.replace(derivations.find("wr_1 = 0.05"), 11, "wr_1 = 0.05*hidden");
    auto site = Site();
    ASSERT_EQ(SetCalibrationEstimates(Files(Model("1.30123", "0.49", "0.4906"), kTemplate, derivations), *site), "");
    EXPECT_EQ(site->soilhp[0][4], 0.05f);
    EXPECT_EQ(site->soilpp[0][2], 1.3012345f);
}

// One parameter's markers at two widths, the narrow one last: the wide one
// shows the move, the narrow one the value rounded, even to where it
// started. The moved parameter takes the widest marker's value, with what
// is derived from it, and a second Import of the same files gives the same
// record.
TEST(CalibrationImport, AMovedParameterTakesItsWidestMarker)
{
    for (const char* narrow : {"    1.52", "    1.30"}) {
        SCOPED_TRACE(narrow);
        const std::string tpl = std::string(kTemplate) + "@bd_1  @\n";
        const CalibrationFiles files = Files(Model("1.523457", "0.425111", "0.425111") + narrow + "\n", tpl);
        auto site = Site();
        ASSERT_EQ(SetCalibrationEstimates(files, *site), "");
        EXPECT_EQ(site->soilpp[0][2], 1.523457f);
        EXPECT_EQ(site->soilpp[0][3], 0.425111f);
        const auto first = std::make_unique<CMasterp>(*site);
        ASSERT_EQ(SetCalibrationEstimates(files, *site), "");
        EXPECT_TRUE(SameBytes(*site, *first)) << first->soilpp[0][2] << " then " << site->soilpp[0][2];
    }
}

TEST(CalibrationImport, FilesThatAreNotTheRunsAreRefusedAndChangeNothing)
{
    const std::string good = Model("1.52", "0.426415", "0.426415");
    std::string edited = good;
    edited.replace(edited.find("crust"), 5, "CRUST");
    std::string badNumber = good;
    badNumber.replace(badNumber.find("1.52"), 4, "1.5x");
    const std::string thirdHorizon = std::string(kTemplate) + "@bd_3        @\n";
    struct Case {
        const char* what;
        CalibrationFiles files;
        const char* message; // the start of it
    } const cases[] = {
        {"a line not the template's", Files(edited), "nivor.dat:6: the line does not follow its template qvdat.tpl:7"},
        {"an estimate that is no number", Files(badNumber), "nivor.dat:2: the estimate \"bd_1\": "},
        {"fewer lines", Files("SOIL\n"), "nivor.dat: 1 lines, but its template qvdat.tpl makes 6"},
        {"a horizon the scenario lacks", Files(good + "          1.62\n", thirdHorizon,
                                               DerivationsWith("bd_3 = 1.1*bd_1")),
         "qvdat.tpl:8: \"bd_3\" is of a horizon the scenario does not have"},
        {"no template header", Files(good, std::string(kTemplate).substr(6)), "qvdat.tpl:1: not a template"},
        {"no parameter data", {{"main.pst", "pcf\n"}, {"par2par.tpl", kDerivations}, {}},
         "main.pst: no \"* parameter data\" section"},
    };
    for (const Case& c : cases) {
        auto site = Site();
        const auto before = std::make_unique<CMasterp>(*site);
        const std::string message = SetCalibrationEstimates(c.files, *site);
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.what << ": " << message;
        EXPECT_TRUE(SameBytes(*site, *before)) << c.what;
    }
    // A marker the records have no place for is refused only when it is
    // estimated: a value the calibration did not touch is not read at all.
    const std::string extra = std::string(kTemplate) + "@zz_1        @\n";
    const std::string model = good + "          2.00\n";
    auto site = Site();
    EXPECT_EQ(SetCalibrationEstimates(Files(model, extra, DerivationsWith("zz_1 = 2")), *site), "");
    const std::string refused =
        SetCalibrationEstimates(Files(model, extra, DerivationsWith("zz_1 = 2*bd_1")), *site);
    EXPECT_EQ(refused, "qvdat.tpl:8: the estimate \"zz_1\" has no place in the scenario's records");
}

// The files the derivation file names may come from anyone: only plain
// names below the scenario folder are read. A name that climbs out or is
// absolute is refused before anything is read, though the file it names is
// there and would import, and the record stays as it was.
TEST(CalibrationImport, OnlyFilesOfTheScenarioFolderAreRead)
{
    TempDir d;
    const std::string model = Model("1.52", "0.426415", "0.426415");
    d.write("s/pest/main.pst", kControl);
    d.write("s/pest/qvdat.tpl", kTemplate);
    d.write("s/nivor.dat", model);
    d.write("x", model);
    const std::string absolute = d.file("s/nivor.dat");
    struct Case {
        std::string names;   // the derivation file's template and model input line
        std::string refused; // the name refused, "" when the files are read
    } const cases[] = {
        {"./pest/qvdat.tpl ./nivor.dat", ""},
        {"\"./pest/qvdat.tpl\"  \"./nivor.dat\"", ""},
        {"./pest/qvdat.tpl ../x", "../x"},
        {"./pest/qvdat.tpl " + absolute, absolute},
        {"./pest/qvdat.tpl ./pest/../../x", "./pest/../../x"},
        {"/abs/x ./nivor.dat", "/abs/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        const std::string section = "* template and model input data\n";
        std::string derivations = kDerivations;
        derivations.replace(derivations.find(section) + section.size(), std::string::npos, c.names + "\n");
        d.write("s/pest/par2par.tpl", derivations);
        auto site = Site();
        const auto before = std::make_unique<CMasterp>(*site);
        const std::string message = ReadCalibrationEstimates(d.file("s"), *site);
        if (c.refused.empty()) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(site->soilpp[0][2], 1.52f);
        } else {
            EXPECT_EQ(message, "par2par.tpl: \"" + c.refused + "\" is not a file of the scenario folder");
            EXPECT_TRUE(SameBytes(*site, *before));
        }
    }
    // A plain name that is a link to a file outside, one below a linked
    // folder, and a FIFO (whose read would never end): refused and named,
    // never read through.
    d.write("outside/qvdat.tpl", kTemplate);
    ASSERT_EQ(::symlink(d.file("outside/qvdat.tpl").c_str(), d.file("s/linked.tpl").c_str()), 0);
    ASSERT_EQ(::symlink(d.file("outside").c_str(), d.file("s/linkdir").c_str()), 0);
    ASSERT_EQ(::mkfifo(d.file("s/fifo.dat").c_str(), 0600), 0);
    const std::pair<const char*, const char*> links[] = {{"./linked.tpl ./nivor.dat", "s/linked.tpl"},
                                                         {"./linkdir/qvdat.tpl ./nivor.dat", "s/linkdir"},
                                                         {"./pest/qvdat.tpl ./fifo.dat", "s/fifo.dat"}};
    for (const auto& [names, refused] : links) {
        SCOPED_TRACE(names);
        std::string derivations = kDerivations;
        derivations.replace(derivations.find("\"./pest"), std::string::npos, std::string(names) + "\n");
        d.write("s/pest/par2par.tpl", derivations);
        auto site = Site();
        const auto before = std::make_unique<CMasterp>(*site);
        const std::string message = ReadCalibrationEstimates(d.file("s"), *site);
        EXPECT_EQ(message.rfind(d.file(refused) + ": not a", 0), 0u) << message;
        EXPECT_NE(message.find(" of the scenario's own (a link or another kind of entry); it is not read"),
                  std::string::npos) << message;
        EXPECT_TRUE(SameBytes(*site, *before));
    }
}

// A scenario run after the calibration rewrites nivor.dat in the record's
// layout: the refusal says so when the model input is newer than the run's
// record, and gives only the line when it is not.
TEST(CalibrationImport, AModelInputRewrittenAfterTheRunIsToldAsSuch)
{
    TempDir d;
    std::string rewritten = Model("1.52", "0.426415", "0.426415");
    rewritten.replace(rewritten.find("1  0.1"), 6, "1  0.1 1.35  0.490566");
    d.write("s/pest/main.pst", kControl);
    d.write("s/pest/qvdat.tpl", kTemplate);
    d.write("s/pest/par2par.tpl", kDerivations);
    d.write("s/pest/main.rec", "record\n");
    d.write("s/nivor.dat", rewritten);
    namespace fs = std::filesystem;
    const fs::file_time_type recorded = fs::last_write_time(d.file("s/pest/main.rec"));
    for (const bool later : {true, false}) {
        SCOPED_TRACE(later ? "run after the calibration" : "before");
        fs::last_write_time(d.file("s/nivor.dat"), recorded + std::chrono::seconds(later ? 5 : -5));
        auto site = Site();
        const auto before = std::make_unique<CMasterp>(*site);
        const std::string message = ReadCalibrationEstimates(d.file("s"), *site);
        const std::string told = "The model input nivor.dat was written after the calibration ended, as a run of "
                                 "the scenario writes it: it no longer holds the estimates. Run PEST (step 3) again, "
                                 "then Import.\n";
        EXPECT_EQ(message.rfind(later ? told + "nivor.dat:2: " : "nivor.dat:2: ", 0), 0u) << message;
        EXPECT_TRUE(SameBytes(*site, *before));
    }
}

TEST(CalibrationImport, FuzzCorpusReplays)
{
    ReplayCorpus("estimation/fuzz-calibrationimport", estimation::CheckCalibrationImport);
}
