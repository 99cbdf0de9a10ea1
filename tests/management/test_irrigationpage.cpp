// The "Irrigation" page: grid files written from the record where missing,
// the record rebuilt from the files of the kinds in use, the use boxes, the
// summary, the warnings of OK, and the rule sheet behind its button.

#include "management/irrigationgrids.h"
#include "management/irrigationmanagement.h"
#include "management/irrigationpages.h"
#include "platform/controls.h"
#include "platform/propertysheet.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"

#include "irrigationfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using IM = CIrrigationManagement;

// Each test seeds the record through AddRule, the grid files through WriteRules, or both, then
// opens the page, clicks its boxes and looks at the record, the files and the page's text boxes.
// The seeding has to come before OpenPage, because opening is the moment when absent files are
// written and existing ones are read.
class IrrigationPageTest : public IrrigationTest {
protected:
    // Uses EXPECT, not ASSERT, because ASSERT needs a function that returns void. Until this has
    // run m_page is null, so Click and Box may only follow it.
    IM& OpenPage()
    {
        m_page = std::make_unique<IM>(*m_records, m_scenario.path(), m_state);
        EXPECT_TRUE(m_page->InitForTest());
        m_page->OnSetActive();
        return *m_page;
    }
    void Click(int id) { m_page->GetDlgItemAs<CButton>(id)->Click(); }
    std::string Box(int id) const { return m_page->GetDlgItemText(id); }
    // Takes just the first nappi entries, so one comparison covers the number of rules as well as
    // their order.
    std::vector<int> Kinds() const
    {
        const CMasterm& m = m_records->masterm;
        return std::vector<int>(m.itoi, m.itoi + m.nappi);
    }

    // A record rule of a kind with the crop's position.
    void AddRule(int kind, int crop)
    {
        CMasterm& m = m_records->masterm;
        // nappi is both the rule count and the next free index, so the new rule goes behind those
        // already there.
        const int k = m.nappi++;
        m.itoi[k] = kind;
        // Kinds 1 and 2 share the value 1 here; from 3 upwards the kind itself is stored.
        m.idoi[k] = kind <= 2 ? 1 : kind;
        m.iipl[k] = crop;
        m.irrtyp[k] = 2;
        m.irigdb[k] = 1, m.irigmb[k] = 5, m.irigyb[k] = 2001;
        m.irigde[k] = 1, m.irigme[k] = 9, m.irigye[k] = 2001;
        m.fdoi[k] = 2;
        m.noirr[k] = kind == 2 ? 1 : 0;
        // Day 152 of 2001 is 1 June, inside the period from 1 May to 1 September set above.
        m.jdoi[k][0][0] = 152, m.jdoi[k][0][1] = 2001;
    }

    std::unique_ptr<IM> m_page;
};

// Grid texts as the files hold them: the crop counts from 0 while the record counts from 1, and
// dates are month, day, year. The "20" is what the summary adds up, and the "50" is a percentage
// that reaches the record as 0.5.
const std::vector<std::string> kRootZoneRow{"0", "0", "1", "05012001", "09012001", "2", "20", "0", "50", "80"};
const std::vector<std::string> kDeficitRow{"1", "1", "", "04012001", "08012001", "2", "10", "5", "40", "50"};

} // namespace

TEST_F(IrrigationPageTest, WithoutFilesTheRecordIsWrittenOutAndKeptUntilAnEdit)
{
    // The rules are added out of kind order on purpose, so any conversion on opening would show up
    // as a reordered record. The crops tell the two root-zone rules apart.
    AddRule(kIrrFixedInterval, 1);
    AddRule(kIrrRootZone, 2);
    AddRule(kIrrSpecificDates, 1);
    AddRule(kIrrCanopyT, 2);
    AddRule(kIrrRootZone, 1);
    // A root-zone value in per cent that the grid's text gives back only
    // through the fraction's own digits, and a rate "%.8G" does not carry.
    m_records->masterm.xmad[1][0] = std::nextafter(0.29f, 1.0f);
    m_records->masterm.nmad[1] = m_records->masterm.nku[1] = 1;
    m_records->masterm.irrtyp[1] = 1;
    // Rounded to eight significant digits this becomes 0.010000004, which reads back as the next
    // float up.
    m_records->masterm.rrate[1] = 0.0100000035f;
    // The copy must be taken before the page opens, or the comparison would prove nothing.
    const auto before = std::make_unique<CMasterm>(m_records->masterm);
    OpenPage();
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        EXPECT_TRUE(Exists(IrrigationGridFile(kind))) << kind;
    // Shown, the rules stay as the record holds them, in its order.
    EXPECT_EQ(std::memcmp(before.get(), &m_records->masterm, sizeof(CMasterm)), 0);
    for (int id : {IM::IDC_SPECIFIC, IM::IDC_INTERVAL, IM::IDC_ROOTZONE, IM::IDC_CANOPY})
        EXPECT_EQ(m_page->GetDlgItemAs<CButton>(id)->GetCheck(), 1) << id;
    // A grid file now exists for this kind too, but only a rule in the record ticks the box.
    EXPECT_EQ(m_page->GetDlgItemAs<CButton>(IM::IDC_DEFICIT)->GetCheck(), 0);
    EXPECT_EQ(m_page->HiddenGrid(kIrrThreeOptions).dataRowCount(), 0);

    // A box unticked is an edit: the kinds in use are converted in kind order.
    Click(IM::IDC_SPECIFIC);
    // Conversion runs from the highest kind number down. The specific-dates rule is gone from the
    // record and the other four remain.
    EXPECT_EQ(Kinds(), (std::vector<int>{5, 3, 3, 1}));
    EXPECT_EQ(m_records->masterm.iipl[0], 2);
    EXPECT_EQ(m_records->masterm.iipl[1], 2);
    EXPECT_EQ(m_records->masterm.iipl[2], 1);
    // Index 1 is the same root-zone rule as before: the canopy rule now stands at 0, where the
    // interval rule was. The comparison is exact because EXPECT_FLOAT_EQ tolerates four units in
    // the last place and would hide the loss tested for.
    EXPECT_EQ(m_records->masterm.xmad[1][0], std::nextafter(0.29f, 1.0f));
    EXPECT_EQ(m_records->masterm.rrate[1], 0.0100000035f);
}

TEST_F(IrrigationPageTest, FilesThatExistAreKeptAndRead)
{
    AddRule(kIrrRootZone, 1);
    AddRule(kIrrEtDeficit, 1);
    AddRule(kIrrFixedInterval, 1);
    WriteRules(kIrrRootZone, {kRootZoneRow, kRootZoneRow});
    WriteRules(kIrrEtDeficit, {kDeficitRow});
    // A file without rows still counts as existing.
    WriteRules(kIrrCanopyT, {});
    const std::string depletion = m_scenario.read("ITDepletion.ss2");
    OpenPage();
    EXPECT_EQ(m_scenario.read("ITDepletion.ss2"), depletion);
    EXPECT_TRUE(Exists("ITInterval.ss2"));
    // Both exclusive kinds of the record are in use until a box is clicked.
    EXPECT_EQ(Kinds(), (std::vector<int>{4, 3, 3, 1}));
    // Crop 2 can only come from the deficit file, since the record's own rule had crop 1.
    EXPECT_EQ(m_records->masterm.iipl[0], 2);
    EXPECT_FLOAT_EQ(m_records->masterm.xmad[1][0], 0.5f);
}

TEST_F(IrrigationPageTest, ExclusiveBoxesKeepTheOtherKindsFiles)
{
    WriteRules(kIrrRootZone, {kRootZoneRow});
    WriteRules(kIrrCanopyT, {kDeficitRow, kDeficitRow});
    // With a file for every kind, nothing has to be written from the record.
    for (int kind : {kIrrFixedInterval, kIrrSpecificDates, kIrrEtDeficit, kIrrThreeOptions})
        WriteRules(kind, {});
    AddRule(kIrrRootZone, 1);
    OpenPage();
    EXPECT_EQ(Kinds(), (std::vector<int>{3}));

    Click(IM::IDC_CANOPY);
    EXPECT_EQ(Kinds(), (std::vector<int>{5, 5}));
    EXPECT_EQ(m_page->GetDlgItemAs<CButton>(IM::IDC_ROOTZONE)->GetCheck(), 0);
    // Unticking takes the rules out of the record only; the file stays, and the next click brings
    // its rule back.
    EXPECT_TRUE(Exists("ITDepletion.ss2"));

    Click(IM::IDC_ROOTZONE);
    EXPECT_EQ(Kinds(), (std::vector<int>{3}));
    EXPECT_EQ(m_page->GetDlgItemAs<CButton>(IM::IDC_CANOPY)->GetCheck(), 0);

    Click(IM::IDC_SPECIFIC); // no rules of its own: nothing changes
    EXPECT_EQ(Kinds(), (std::vector<int>{3}));
    EXPECT_TRUE(m_page->Use()[kIrrSpecificDates]);
}

TEST_F(IrrigationPageTest, SummaryBoxesShowTheConvertedKindsOnly)
{
    WriteRules(kIrrRootZone, {kRootZoneRow});
    // One rule with two events, 2.5 and 1. The count box counts events, so it shows 2, and the sum
    // is 3.5; together with the root-zone rule that makes 3 and 23.5.
    WriteRules(kIrrSpecificDates, {{"0", "1", "", "10", "06012001", "2.5", "10152002", "1"}});
    for (int kind : {kIrrFixedInterval, kIrrEtDeficit, kIrrCanopyT, kIrrThreeOptions})
        WriteRules(kind, {});
    AddRule(kIrrRootZone, 1);
    AddRule(kIrrSpecificDates, 1);
    OpenPage();
    const IrrigationSummaryBoxes rz = IrrigationSummaryBoxesOf(kIrrRootZone);
    EXPECT_EQ(Box(rz.count), "1");
    EXPECT_EQ(Box(rz.earliest), "01/MAY/2001");
    EXPECT_EQ(Box(rz.latest), "01/SEP/2001");
    EXPECT_EQ(Box(rz.sum), "20.000000");
    const IrrigationSummaryBoxes sd = IrrigationSummaryBoxesOf(kIrrSpecificDates);
    EXPECT_EQ(Box(sd.count), "2");
    EXPECT_EQ(Box(sd.latest), "15/OCT/2002");
    EXPECT_EQ(Box(sd.sum), "3.500000");
    const IrrigationSummaryBoxes all = IrrigationSummaryBoxesOf(0);
    EXPECT_EQ(Box(all.count), "3");
    EXPECT_EQ(Box(all.earliest), "01/MAY/2001");
    EXPECT_EQ(Box(all.sum), "23.500000");
    EXPECT_EQ(Box(IrrigationSummaryBoxesOf(kIrrCanopyT).count), "");

    // Boxes are overwritten, never cleared: with no kind in use they stay.
    Click(IM::IDC_SPECIFIC);
    // The total is written anew from the root-zone rule alone, while the specific-dates boxes keep
    // their old 2.
    EXPECT_EQ(Box(all.count), "1");
    Click(IM::IDC_ROOTZONE);
    EXPECT_EQ(m_records->masterm.nappi, 0);
    EXPECT_EQ(Box(all.count), "1");
    EXPECT_EQ(Box(sd.count), "2");
}

TEST_F(IrrigationPageTest, OkWarnsWithoutScheduleAndOfRulesLeftOut)
{
    {
        OpenPage();
        ScriptedPrompter script;
        script.expectMessage(IDOK, "!WARNING You have not selected an irrigation schedule for use");
        m_page->OnOK();
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    // These 200 rules fill the record. Deficit rules are converted before specific dates, so the
    // two rows written next are the ones left out.
    std::vector<std::vector<std::string>> rows(200, kDeficitRow);
    WriteRules(kIrrEtDeficit, rows);
    WriteRules(kIrrSpecificDates, {{"0", "1", "", "10", "06012001", "2"}, {"0", "1", "", "10", "07012001", "2"}});
    m_page->OnCancel(); // converts as well
    Click(IM::IDC_DEFICIT);
    Click(IM::IDC_SPECIFIC);
    EXPECT_EQ(m_records->masterm.nappi, 200);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "the last 2 rules");
    m_page->OnOK();
}

TEST_F(IrrigationPageTest, RulesEditedInTheRuleSheetReachTheRecord)
{
    OpenPage();
    // The kind is in use but has no rule yet; the sheet supplies it.
    Click(IM::IDC_INTERVAL);
    // The first function opens the sheet and the second works on it while it is open.
    RunSheetWith<CPropertySheet>(
        [&] {
            Click(IM::IDC_EDIT_EVENTS);
            return 0;
        },
        [](CPropertySheet& sheet) {
            EXPECT_EQ(sheet.GetWindowText(), "Irrigation Management");
            ASSERT_EQ(sheet.GetPageCount(), 7);
            EXPECT_EQ(sheet.GetTabText(6), "Miscellaneous Items");
            ASSERT_TRUE(sheet.SetActivePage(1));
            auto* page = dynamic_cast<CIrrigationPage2*>(sheet.GetPage(1));
            ASSERT_NE(page, nullptr);
            CSpreadSheet3& g = *page->Grid();
            // The type must come before the rate, as the rate cell takes text only in a Sprinkler
            // row.
            for (auto [col, text] : std::initializer_list<std::pair<int, const char*>>{
                     {1, "0002  SOYBEAN (SOYBEAN)"}, {2, "Sprinkler"}, {3, "1.25"}, {4, "01/MAY/2001"},
                     {5, "01/SEP/2001"}, {6, "10"}, {7, "30"}, {8, "2.5"}})
                ASSERT_TRUE(g.EditCell(col, 1, text)) << col;
        });
    EXPECT_TRUE(Exists("ITInterval.ss2"));
    ASSERT_EQ(Kinds(), (std::vector<int>{1}));
    EXPECT_EQ(m_records->masterm.iipl[0], 2);
    EXPECT_FLOAT_EQ(m_records->masterm.rrate[0], 1.25f);
    EXPECT_EQ(m_records->masterm.irrint[0], 10);
    EXPECT_FLOAT_EQ(m_records->masterm.fdoi[0], 2.5f);
    EXPECT_EQ(Box(IrrigationSummaryBoxesOf(kIrrFixedInterval).count), "1");
}

// Cancel leaves the folder as the page found it: the files the visit wrote
// from the record go, one a rule page changed since (the user's rules) and
// one that was there before stay as they are.
TEST_F(IrrigationPageTest, CancelRemovesTheFilesTheVisitMadeUnlessARulePageChangedThem)
{
    AddRule(kIrrFixedInterval, 1);
    WriteRules(kIrrEtDeficit, {kDeficitRow});
    const std::string deficit = m_scenario.read("ITDeficit.ss2");
    OpenPage();
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        ASSERT_TRUE(Exists(IrrigationGridFile(kind))) << kind;
    // Stands for a save by a rule page: the file the visit made now has other contents, so Cancel
    // must spare it.
    WriteRules(kIrrRootZone, {kRootZoneRow});
    m_page->OnCancel();
    // The interval file goes although it holds a rule, because that rule came from the record.
    for (int kind : {kIrrFixedInterval, kIrrSpecificDates, kIrrCanopyT, kIrrThreeOptions})
        EXPECT_FALSE(Exists(IrrigationGridFile(kind))) << kind;
    EXPECT_TRUE(Exists("ITDepletion.ss2"));
    EXPECT_EQ(m_scenario.read("ITDeficit.ss2"), deficit);
}
