/*
 * Drives the eight-page sheet for detailed crop parameters without a user: a crop goes in, pages
 * are shown and edited through their control numbers, OK is pressed and the resulting crop is
 * compared. Values pass through text boxes on the way, so the tests watch for digits lost there.
 * Two probabilities of a pair are kept adding up to 1 by the matrix page, and a page with text
 * that is no number cannot be left.
 */
#include "crops/gencropdetailedsheets.h"

#include "cropfixtures.h"
#include "crops/plgenrows.h"
#include "scripted_prompter.h"

#include <QTabBar>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Values that a careless text round trip would change.
CCustomCrop AwkwardCrop()
{
    CCustomCrop crop("1000  CORN (X)");
    // R counts from 1. The first value is 1/3 + 1, or 1.3333334 in single precision, which a box
    // with few decimals would not give back.
    for (int n = 1; n <= CCustomCrop::kReals; ++n)
        crop.R(n) = 1.0f / float(n + 2) + float(n);
    // Gives R53 a plain probability; the matrix test checks that it is left alone, as it has no
    // complement.
    crop.R(53) = 0.2f;
    crop.m_bNoduleSim = true;
    return crop;
}

// Builds the sheet ready for use. The check in the constructor is an EXPECT, because a googletest
// ASSERT cannot be used there.
struct Sheet {
    explicit Sheet(const CCustomCrop& crop) : sheet("Detailed Generic Crop Parameters", crop)
    {
        EXPECT_TRUE(sheet.InitForTest());
    }
    CGenCrop_DetailedSheets sheet;
};

} // namespace

TEST(DetailedCropSheet, EightPagesWithoutApplyOrHelp)
{
    Sheet s(AwkwardCrop());
    const char* captions[] = {"Plant Phenology and Development", "Photosynthesis and Respiration",
                              "Probability Transition Matrix", "Plant N", "Growth Thresholds", "Root Growth",
                              "Mortality", "Misc. Parameters"};
    ASSERT_EQ(s.sheet.GetPageCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.sheet.GetTabText(i), captions[i]);
    for (int id : {int(ID_APPLY_NOW), int(IDHELP)}) {
        CWnd* button = s.sheet.GetDlgItem(id);
        // isHidden tells whether the button itself was hidden. A visibility test would prove
        // nothing here, since it also fails for a button whose window is not shown.
        EXPECT_TRUE(button == nullptr || button->widget()->isHidden()) << id;
    }
}

TEST(DetailedCropSheet, OkWithoutChangesKeepsEveryValue)
{
    // Every page shown once, then OK on the first.
    Sheet s(AwkwardCrop());
    for (int i = 1; i < 8; ++i)
        ASSERT_TRUE(s.sheet.SetActivePage(i));
    ASSERT_TRUE(s.sheet.SetActivePage(0));
    s.sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(s.sheet.GetResult(), IDOK);
    // The crop's pairs do not add up to 1, so showing the matrix page changes them: R45 is about
    // 45.0213, and R46 becomes about -44.0213.
    CCustomCrop expected = AwkwardCrop();
    for (int id : {46, 48, 50, 52}) // the matrix's complements are applied
        expected.R(id) = 1.0f - expected.R(id - 1);
    EXPECT_EQ(s.sheet.Crop(), expected);

    // The matrix page is not opened here, so even the pairs that do not add up stay as they were.
    Sheet first(AwkwardCrop());
    first.sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(first.sheet.Crop(), AwkwardCrop()) << "pages never shown keep their values";
}

TEST(DetailedCropSheet, MatrixComplementsFollowTheEnteredProbabilities)
{
    Sheet s(AwkwardCrop());
    ASSERT_TRUE(s.sheet.SetActivePage(&s.sheet.m_matrix));
    CGenCrop_Matrix& page = s.sheet.m_matrix;
    EXPECT_FALSE(page.GetDlgItem(2315)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(2322)->IsWindowEnabled());

    page.SetDlgItemText(2314, "0.3");
    // Leaving the edit is what recomputes the box beside it: 1 - 0.3 gives 0.7.
    page.SendNotify(Notify::KillFocus, 2314);
    EXPECT_EQ(page.GetDlgItemText(2315), "0.7");

    // Typed and OK pressed inside the edit: the complement is still stored.
    page.SetDlgItemText(2316, "0.25");
    // No focus change is sent for 2316, so OK has to take the typed 0.25 and work out 0.75 for R48
    // by itself.
    s.sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(s.sheet.Crop().R(46), 0.7f);
    EXPECT_EQ(s.sheet.Crop().R(47), 0.25f);
    EXPECT_EQ(s.sheet.Crop().R(48), 0.75f);
    EXPECT_EQ(s.sheet.Crop().R(53), 0.2f);
}

TEST(DetailedCropSheet, NitrogenFlagsReachTheFile)
{
    for (bool tick : {true, false}) {
        CCustomCrop crop = AwkwardCrop();
        // Starts from the opposite state, so that one click leads to the state under test.
        crop.m_bNFixing = !tick;
        Sheet s(crop);
        ASSERT_TRUE(s.sheet.SetActivePage(&s.sheet.m_nitrogen));
        auto& page = s.sheet.m_nitrogen;
        EXPECT_EQ(page.IsDlgButtonChecked(CGenCrop_Nitrogen::IDC_N_FIXING), tick ? 0 : 1);
        EXPECT_EQ(page.IsDlgButtonChecked(CGenCrop_Nitrogen::IDC_NODULE_SIM), 1);
        page.GetDlgItemAs<CButton>(CGenCrop_Nitrogen::IDC_N_FIXING)->Click();
        s.sheet.PressButton(PSBTN_OK);
        EXPECT_EQ(s.sheet.Crop().m_bNFixing, tick);
        std::ostringstream row;
        CPrintCustomCrops().PrintSection(2, row, s.sheet.Crop());
        // The row ends in three flags of three characters each and a line end, ten in all. The
        // first is 1 when the box is ticked and 2 when it is not.
        EXPECT_EQ(row.str().substr(row.str().size() - 10), tick ? "1  0  1  \n" : "2  0  1  \n");
    }
}

TEST(DetailedCropSheet, AValueThatIsNoNumberKeepsThePageOpen)
{
    Sheet s(AwkwardCrop());
    ASSERT_TRUE(s.sheet.SetActivePage(&s.sheet.m_roots));
    s.sheet.m_roots.SetDlgItemText(2344, "0.8"); // R77
    s.sheet.m_roots.SetDlgItemText(1074, "x");
    ScriptedPrompter script;
    // Two messages are expected, one for the attempt to change pages and one for OK.
    script.expectMessage(IDOK).expectMessage(IDOK);
    EXPECT_FALSE(s.sheet.SetActivePage(0));
    s.sheet.PressButton(PSBTN_OK);
    EXPECT_FALSE(s.sheet.IsEnded());
    EXPECT_EQ(s.sheet.GetActivePage(), &s.sheet.m_roots);
    s.sheet.m_roots.SetDlgItemText(1074, "2");
    s.sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(s.sheet.IsEnded());
    // The 0.8 typed before the refusal is still there once the other box is corrected.
    EXPECT_EQ(s.sheet.Crop().R(77), 0.8f);
    EXPECT_EQ(s.sheet.Crop().R(88), 2.0f);
}
