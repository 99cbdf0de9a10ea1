// Every crop editor with a grid, opened on values with more places than its
// columns show: Save/OK without an edit leaves the file (or the record) as it
// was, an edited cell is stored as typed, and what is no number is refused
// with nothing written.

#include "crops/hermescrop.h"
#include "crops/hermesphases.h"
#include "crops/qckcropedit.h"
#include "crops/qckturfedit.h"

#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

struct CropGridCase {
    const char* name;
    // Writes the fixture into the folder, opens the editor on it.
    std::function<std::unique_ptr<CDialog>(TempDir&)> open;
    std::function<CSpreadSheet3&(CDialog&)> grid;
    // What the editor saves into: a file's bytes or a record's values.
    std::function<std::string(TempDir&)> image;
    int col, row;
    const char* shown;     // what the cell shows of the fixture's value
    const char* fixture;   // the value kept behind it
    const char* typed;     // an edit in the column's own places
    const char* kept;      // a value of another cell the edit must not touch
    const char* refusal;   // the message that refuses a word at save; "" when the cell refuses it
};

std::string Source(const char* name)
{
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/" + name, bytes).ok);
    return bytes;
}

std::unique_ptr<CDialog> Started(std::unique_ptr<CDialog> dlg)
{
    EXPECT_TRUE(dlg->InitForTest());
    return dlg;
}

std::unique_ptr<CDialog> OpenQuick(TempDir& dir, const QuickEditorKind& kind, const char* preset, const char* file)
{
    if (!nivor::PathExists(dir.file("db"))) {
        EXPECT_TRUE(nivor::MakeDirectory(dir.file("db")).ok);
    }
    dir.write(std::string("db/") + preset, Source(preset));
    dir.write(kind.family.dataFile, file);
    return Started(std::make_unique<CQckCropEdit>(kind, dir.path(), dir.file("db"), false));
}

const char* const kQuickCrops = "= quick crops\n2\n9002  Spinach\n9123  Kept As Is\n= values\n"
                                "  50  110.125  30.333  3.555  600.5  14  0  35  350  20  0  2.5  0  0.655  \n"
                                "  70  1.5  2  3  4  5  6  7  0  50  0  4  0  0.7  \n";

// One HERMES crop the phases dialog edits in place: its image is every
// phase list, partitioning and death rate at full precision.
CHERMESCrop& Hermes()
{
    static CHERMESCrop crop;
    return crop;
}

std::string HermesImage()
{
    const CHERMESCrop& c = Hermes();
    std::string out;
    const auto list = [&](const std::vector<float>& v) {
        char buf[32];
        for (float f : v) {
            std::snprintf(buf, sizeof buf, "%.9g ", double(f));
            out += buf;
        }
        out += "\n";
    };
    for (int i = 0; i < kHermesPhaseLists; ++i)
        list(c.PhaseList(i));
    for (const auto& v : c.m_vvPartitioning)
        list(v);
    for (const auto& v : c.m_vvDeathRate)
        list(v);
    return out;
}

const CropGridCase kCases[] = {
    {"quick plants",
     [](TempDir& d) { return OpenQuick(d, kQckPlantEdit, "QckPlntInfo.qvq", kQuickCrops); },
     [](CDialog& d) -> CSpreadSheet3& { return static_cast<CQckCropEdit&>(d).Grid(); },
     [](TempDir& d) { return d.read("qckplnt.dat"); },
     5, 1, "3.56", "3.555", "3.25", "110.125", ""},
    {"quick trees",
     [](TempDir& d) { return OpenQuick(d, kQckTreeEdit, "QckTreeInfo.qvq", kQuickCrops); },
     [](CDialog& d) -> CSpreadSheet3& { return static_cast<CQckCropEdit&>(d).Grid(); },
     [](TempDir& d) { return d.read("qcktree.dat"); },
     4, 1, "30.33", "30.333", "31.75", "0.655", ""},
    {"quick turf",
     [](TempDir& d) {
         EXPECT_TRUE(nivor::MakeDirectory(d.file("db")).ok);
         d.write("db/QckTurfInfo.qvq", Source("QckTurfInfo.qvq"));
         d.write("qckturf.dat", "=* 8002  Tall Fescue\n5  5  1  90  40\n= h\n1\n150  1.125  2.5  3.333  4  5  \n");
         d.write("plname.qvq", "1\n8002  Tall Fescue\n");
         return Started(std::make_unique<CQckTurfEdit>(d.path(), d.file("db"), false));
     },
     [](CDialog& d) -> CSpreadSheet3& { return static_cast<CQckTurfEdit&>(d).Grid(); },
     [](TempDir& d) { return d.read("qckturf.dat"); },
     2, 1, "1.12", "1.125", "1.25", "3.333", ""},
    {"HERMES development phases",
     [](TempDir&) {
         CHERMESCrop& c = Hermes();
         c = CHERMESCrop();
         c.m_nPhases = 3;
         for (int i = 0; i < kHermesPhaseLists; ++i)
             c.PhaseList(i) = {1.5f, 0.1234567f, float(i)};
         c.m_vTempSum = {100.125f, 200.5f, 300.0625f};
         // 0.123456806 is one of the floats that eight digits do not give back.
         c.m_vvPartitioning = {{0.125f, 0.123456806f, 0.5f}, {0.875f, 0.6667f, 0.5f}};
         c.m_vvDeathRate = {{0.0125f, 0.02f, 0.03f}};
         return Started(std::make_unique<CHERMES_DevelopmentPhases>(&c));
     },
     [](CDialog& d) -> CSpreadSheet3& { return *GetGridControl(d, 2353); },
     [](TempDir&) { return HermesImage(); },
     1, 2, "0.123457", "0.123456806", "0.25", "200.5", "Roots"},
};

} // namespace

TEST(CropGridKept, OkWithoutAnEditKeepsTheFileAndAnEditIsStoredAsTyped)
{
    for (const CropGridCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string before;
        {
            auto dlg = c.open(dir);
            before = c.image(dir);
            GridCore& g = c.grid(*dlg).Core();
            EXPECT_EQ(g.displayText(c.col, c.row), c.shown);
            EXPECT_EQ(g.value(c.col, c.row), c.fixture);
            dlg->GetDlgItemAs<CButton>(IDOK)->Click();
            ASSERT_EQ(dlg->GetResult(), IDOK);
            EXPECT_EQ(c.image(dir), before);
        }
        {
            // A word is refused, by the cell or at save, and nothing is written.
            auto dlg = c.open(dir);
            CSpreadSheet3& grid = c.grid(*dlg);
            if (std::string(c.refusal).empty()) {
                { // told: the column, the text and why
                    ScriptedPrompter told;
                    told.expectMessage(IDOK, "was not taken");
                    EXPECT_FALSE(grid.EditCell(c.col, c.row, "abc"));
                }
                EXPECT_EQ(grid.Core().value(c.col, c.row), c.fixture);
            } else {
                ASSERT_TRUE(grid.EditCell(c.col, c.row, "abc"));
                ScriptedPrompter script;
                script.expectMessage(IDOK, c.refusal);
                dlg->GetDlgItemAs<CButton>(IDOK)->Click();
                EXPECT_FALSE(dlg->IsEnded());
                EXPECT_EQ(script.messages().size(), 1u);
            }
            EXPECT_EQ(c.image(dir), before);
        }
        auto dlg = c.open(dir);
        CSpreadSheet3& grid = c.grid(*dlg);
        ASSERT_TRUE(grid.EditCell(c.col, c.row, c.typed));
        EXPECT_EQ(grid.Core().value(c.col, c.row), c.typed);
        dlg->GetDlgItemAs<CButton>(IDOK)->Click();
        ASSERT_EQ(dlg->GetResult(), IDOK);
        const std::string after = c.image(dir);
        EXPECT_NE(after.find(c.typed), std::string::npos) << after;
        EXPECT_EQ(after.find(c.fixture), std::string::npos) << after;
        EXPECT_NE(after.find(c.kept), std::string::npos) << after;
    }
}
