// The "Pesticide Specific Parameters" pages on one slot of a site record: what
// the descriptive page stores for parents and products, the half-life rates,
// the RK2 rule, and Cancel.

#include "input/pesticidesheet.h"

#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "shared/cmasterp.h"
#include "shared/recordutil.h"

#include "scripted_prompter.h"

#include <QTabBar>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using P15 = CMyPropertyPage15;
using P35 = CMyPropertyPage35;
using P45 = CMyPropertyPage45;

namespace {

// Holds one site record with three filled slots. The tests edit the middle one, index 1, so a
// write to a neighbouring slot can be noticed.
class PesticidePagesTest : public ::testing::Test {
protected:
    // Some tests call this again in a loop to start each case from the same record, so it must set
    // everything and not rely on a new object.
    void SetUp() override
    {
        // Clears the whole record first, which the byte comparisons and the checks for 0 build on.
        std::memset(&m_site, 0, sizeof m_site);
        m_site.npest = 3;
        for (int s = 0; s < 3; ++s) {
            SetRecordText(m_site.pestName[s], "Chemical " + std::to_string(s + 1));
            // Three foliar half-lives in days, where -1 stands for a process that is off. The
            // values give rates that are easy to check by hand in the half-life test.
            m_site.halff[s] = 10;
            m_site.halffb[s] = 20;
            m_site.halffp[s] = -1;
            m_site.f[s] = 0.5f;
        }
    }

    // A new sheet showing page; edit works on it, then the sheet ends with button.
    template <class Page>
    void Run(Page CMyPropertySheet5::*page, const std::function<void(Page&)>& edit, int button = PSBTN_OK)
    {
        // The sheet works on slot 1 of the shared record, so what OK stores can be read from
        // m_site after the sheet is gone.
        auto sheet = std::make_unique<CMyPropertySheet5>(m_site, 1);
        ASSERT_TRUE(sheet->InitForTest());
        // The page is given as a pointer to a member, so one helper serves every page type.
        // Callers name the type, as in Run<P15>, because it cannot be deduced from a lambda.
        ASSERT_TRUE(sheet->SetActivePage(&((*sheet).*page)));
        edit((*sheet).*page);
        ASSERT_TRUE(sheet->PressButton(button));
    }

    CMasterp m_site; // the record the sheet edits
};

} // namespace

TEST_F(PesticidePagesTest, DescriptivePageStoresParentsAndProducts)
{
    struct Case {
        const char* what;
        int kind;
        std::function<void(P15&)> edit;
        // Codes and percentages run in the order foliar, residue, surface, subsurface, the same
        // order in which the record's fields are gathered below. A code of -1 means no process.
        int processes[4];
        float percent[4];
    } cases[] = {
        // The leftover residue product is cleared; the others already held none.
        {"parent: no products", P15::IDC_PARENT, [](P15&) {}, {0, -1, 0, 0}, {0, 0, 0, 0}},
        {"foliar 0 % with a process chosen", P15::IDC_DAUGHTER,
         [](P15& p) {
             // Choosing a process is not enough: with 0 percent the foliar code is saved as -1.
             // The residue choice, row 2 with 30 percent, is saved as code 6.
             p.GetDlgItemAs<CListBox>(P15::IDC_FOLIAR_LIST)->ClickItem(1);
             p.SetDlgItemText(P15::IDC_FOLIAR_PCT, "0");
             p.GetDlgItemAs<CListBox>(P15::IDC_RESIDUE_LIST)->ClickItem(2);
             p.SetDlgItemText(P15::IDC_RESIDUE_PCT, "30");
         },
         {-1, 6, -1, -1}, {0, 30, 0, 0}},
        {"lumped soil profile", P15::IDC_GRANDDAUGHTER,
         [](P15& p) {
             // Row 3 of the surface list lumps the soil profile. The subsurface controls
             // disappear, and code 10 with the surface's 40 percent is stored for both
             // compartments.
             p.GetDlgItemAs<CListBox>(P15::IDC_SURFACE_LIST)->ClickItem(3);
             EXPECT_FALSE(p.GetDlgItem(P15::IDC_SUBSURFACE_LIST)->IsWindowVisible());
             EXPECT_FALSE(p.GetDlgItem(P15::IDC_SUBSURFACE_PCT)->IsWindowVisible());
             p.SetDlgItemText(P15::IDC_SURFACE_PCT, "40");
             EXPECT_EQ(p.GetDlgItemText(P15::IDC_SUBSURFACE_PCT), "40");
         },
         {-1, -1, 10, 10}, {0, 0, 40, 40}},
        {"subsurface % without a process", P15::IDC_DAUGHTER,
         [](P15& p) {
             p.GetDlgItemAs<CListBox>(P15::IDC_SURFACE_LIST)->ClickItem(0);
             p.SetDlgItemText(P15::IDC_SURFACE_PCT, "15");
             // The 5 typed here is not kept. Without a subsurface process the compartment follows
             // the surface, so the record gets code 10 and 15 percent, while the surface keeps
             // code 7.
             p.SetDlgItemText(P15::IDC_SUBSURFACE_PCT, "5");
         },
         {-1, -1, 7, 10}, {0, 0, 15, 15}},
        {"subsurface process", P15::IDC_DAUGHTER,
         [](P15& p) {
             // A process of its own keeps the subsurface separate: row 2 is saved as code 13 with
             // 5 percent, and the untouched surface stays at -1 and 0.
             p.GetDlgItemAs<CListBox>(P15::IDC_SUBSURFACE_LIST)->ClickItem(2);
             p.SetDlgItemText(P15::IDC_SUBSURFACE_PCT, "5");
         },
         {-1, -1, -1, 13}, {0, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one test body, so the record has to be reset here or one case would see
        // what the last one stored.
        SetUp();
        // Leftovers of an earlier product that a parent must not keep.
        m_site.dyield2[1] = 50;
        // Together with the 50 percent above, this leaves a residue product in a slot whose ipanc
        // of 0 marks it as a parent.
        m_site.ipcode2[1] = 5;
        Run<P15>(&CMyPropertySheet5::m_page15, [&](P15& p) {
            EXPECT_EQ(p.GetDlgItemText(P15::IDC_NAME), "Chemical 2");
            EXPECT_FALSE(p.GetDlgItem(P15::IDC_FOLIAR_LIST)->IsWindowVisible()); // a parent shows no products
            p.GetDlgItemAs<CButton>(c.kind)->Click();
            // Clicking the kind must show or hide the product controls at once, before anything is
            // stored.
            EXPECT_EQ(p.GetDlgItem(P15::IDC_FOLIAR_LIST)->IsWindowVisible(), c.kind != P15::IDC_PARENT);
            if (c.kind != P15::IDC_PARENT) // the old residue product, cleared to start from nothing
                p.SetDlgItemText(P15::IDC_RESIDUE_PCT, "0");
            // Runs after the old residue percentage is set to 0, so a case that enters its own,
            // like the 30 above, wins.
            c.edit(p);
        });
        const int stored[4] = {m_site.ipcode[1], m_site.ipcode2[1], m_site.ipcode3[1], m_site.ipcode4[1]};
        const float pct[4] = {m_site.dyield[1], m_site.dyield2[1], m_site.dyield3[1], m_site.dyield4[1]};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(stored[k], c.processes[k]) << "compartment " << k;
            EXPECT_EQ(pct[k], c.percent[k]) << "compartment " << k;
        }
        // The kind is stored as 0 for a parent, 1 for a daughter and 2 for a granddaughter.
        EXPECT_EQ(m_site.ipanc[1], c.kind == P15::IDC_PARENT ? 0 : c.kind == P15::IDC_DAUGHTER ? 1 : 2);
        EXPECT_EQ(m_site.ipcode2[0], 0); // other slots untouched
    }
}

// A parent's slot as a new store holds it (every code 0) or as a stored
// parent holds it (-1): OK with no edit on any page gives back every byte.
TEST_F(PesticidePagesTest, OkWithNoEditKeepsAParentSlotByteForByte)
{
    // Both values mean that there is no product, and OK must not turn one into the other.
    for (int32_t code : {0, -1}) {
        SCOPED_TRACE(code);
        SetUp();
        // Pointers to members reach the four code fields by one loop; index 1 is the slot the
        // sheet edits.
        for (auto field : {&CMasterp::ipcode, &CMasterp::ipcode2, &CMasterp::ipcode3, &CMasterp::ipcode4})
            (m_site.*field)[1] = code;
        const CMasterp before = m_site;
        Run<P15>(&CMyPropertySheet5::m_page15, [](P15&) {});
        // Compares the whole record, so a changed neighbour slot or a field of another page would
        // fail as well.
        EXPECT_EQ(std::memcmp(&before, &m_site, sizeof before), 0);
    }
}

TEST_F(PesticidePagesTest, StoredProductShowsAgainAndRefusesPercentOutOfRange)
{
    m_site.ipanc[1] = 2;
    m_site.dyield3[1] = 25;
    // Code 10 is the lumped soil profile, which the page has to turn back into row 3 of the
    // surface list and hidden subsurface controls.
    m_site.ipcode3[1] = 10;
    auto sheet = std::make_unique<CMyPropertySheet5>(m_site, 1);
    ASSERT_TRUE(sheet->InitForTest());
    P15& p = sheet->m_page15;
    EXPECT_EQ(p.IsDlgButtonChecked(P15::IDC_GRANDDAUGHTER), 1);
    EXPECT_EQ(p.GetDlgItemAs<CListBox>(P15::IDC_SURFACE_LIST)->GetCurSel(), 3);
    EXPECT_FALSE(p.GetDlgItem(P15::IDC_SUBSURFACE_LIST)->IsWindowVisible());
    // The surface list is visible while the subsurface one is not, so the latter is hidden by the
    // lumping and not because products are hidden altogether.
    EXPECT_TRUE(p.GetDlgItem(P15::IDC_SURFACE_LIST)->IsWindowVisible());
    // One above the upper limit, so OK brings up the range message and the sheet stays open.
    p.SetDlgItemText(P15::IDC_RESIDUE_PCT, "101");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "between 0 and 100");
    ASSERT_TRUE(sheet->PressButton(PSBTN_OK));
    EXPECT_FALSE(sheet->IsEnded());
}

TEST_F(PesticidePagesTest, HalfLivesShowTheirRatesAndCancelKeepsThem)
{
    auto sheet = std::make_unique<CMyPropertySheet5>(m_site, 1);
    ASSERT_TRUE(sheet->InitForTest());
    ASSERT_TRUE(sheet->SetActivePage(&sheet->m_page35));
    P35& p = sheet->m_page35;
    EXPECT_EQ(p.GetDlgItemText(P35::kEditIds[0]), "10.000000");
    EXPECT_EQ(p.GetDlgItemText(1367), "1. Foliar Biotic Halflife");
    // Foliar: 10, 20 and -1 days.
    EXPECT_EQ(p.GetDlgItemText(P35::kRateIds[0]), "0.069315");
    EXPECT_EQ(p.GetDlgItemText(P35::kRateIds[1]), "0.034657");
    EXPECT_EQ(p.GetDlgItemText(P35::kRateIds[2]), "0.000000");
    // The rates add up, 0.069315 + 0.034657 = 0.103972, and the effective half-life comes from the
    // sum: 0.693147 / 0.103972 = 6.666667 days.
    EXPECT_EQ(p.GetDlgItemText(P35::IDC_EFFECTIVE_KS), "0.103972");
    EXPECT_EQ(p.GetDlgItemText(P35::IDC_EFFECTIVE_HALFLIFE), "6.666667");
    // The fourth row belongs to the lumped soil profile and has no use on the foliar tab.
    EXPECT_FALSE(p.GetDlgItem(P35::kEditIds[3])->IsWindowVisible());

    // Every process off: no rate and no half-life.
    for (int k = 0; k < 3; ++k)
        p.SetDlgItemText(P35::kEditIds[k], "-1");
    // Setting the text does not move the focus, so leaving the box is signalled by hand. One
    // signal is enough to work out all three rows anew.
    p.SendNotify(Notify::KillFocus, P35::kEditIds[0]);
    EXPECT_EQ(p.GetDlgItemText(P35::IDC_EFFECTIVE_KS), "0.000000");
    // With a total rate of 0 the half-life must be shown as 0 and not come from a division by
    // zero.
    EXPECT_EQ(p.GetDlgItemText(P35::IDC_EFFECTIVE_HALFLIFE), "0.000000");

    // Tabs keep what was typed; the soil surface shows the lumped fourth row.
    auto* bar = qobject_cast<QTabBar*>(p.GetDlgItem(P35::IDC_TABS)->widget());
    bar->setCurrentIndex(2);
    EXPECT_EQ(p.GetDlgItemText(1370), "10. Soil Profile Lumped Halflife *");
    EXPECT_TRUE(p.GetDlgItem(P35::kEditIds[3])->IsWindowVisible());
    p.SetDlgItemText(P35::kEditIds[3], "30");
    // The tabs share the same edit boxes, so going back has to bring up the foliar values typed
    // earlier, not the soil ones.
    bar->setCurrentIndex(0);
    EXPECT_EQ(p.GetDlgItemText(P35::kEditIds[0]), "-1.000000");
    ASSERT_TRUE(sheet->PressButton(PSBTN_CANCEL));
    // The typed -1 and 30 were kept by the page while tabs changed, but Cancel leaves the record
    // at its 10 and 0.
    EXPECT_EQ(m_site.halff[1], 10.0f);
    EXPECT_EQ(m_site.halfssb[1], 0.0f);

    Run<P35>(&CMyPropertySheet5::m_page35, [](P35& page) {
        auto* tabs = qobject_cast<QTabBar*>(page.GetDlgItem(P35::IDC_TABS)->widget());
        tabs->setCurrentIndex(2);
        page.SetDlgItemText(P35::kEditIds[3], "30");
        // The 30 must be put aside at this change of tab, because the same boxes now show another
        // compartment.
        tabs->setCurrentIndex(3);
        page.SetDlgItemText(P35::kEditIds[1], "45");
    });
    // Both tabs are stored, not just the one showing at OK: row 4 of tab 2 is halfssb and row 2 of
    // tab 3 is halfsn.
    EXPECT_EQ(m_site.halfssb[1], 30.0f);
    EXPECT_EQ(m_site.halfsn[1], 45.0f);
    EXPECT_EQ(m_site.halff[1], 10.0f);
    EXPECT_EQ(m_site.halfssb[0], 0.0f);
}

TEST_F(PesticidePagesTest, Rk2BelowOneIsAHalfLife)
{
    struct Case {
        const char* entry;
        // An entry between 0 and 1 is taken as a half-life and stored as a rate: 0.693147 / 0.5 =
        // 1.386294. The cases 0 and 1 pin the borders, which are stored as typed, as is 2.
        float stored;
    } cases[] = {{"0.5", 1.386294f}, {"2", 2.0f}, {"0", 0.0f}, {"1", 1.0f}};
    for (const Case& c : cases) {
        Run<P45>(&CMyPropertySheet5::m_page45,
                 [&](P45& p) { p.SetDlgItemText(P45::IDC_RK2, c.entry); });
        EXPECT_FLOAT_EQ(m_site.rk2[1], c.stored) << c.entry;
    }
}

TEST_F(PesticidePagesTest, ModifiersStoreTheDepthChoice)
{
    // With the depth choice at 0 the maximum is disabled, and clicking Yes has to enable it before
    // the new value is typed.
    m_site.ipdep[1] = 0;
    m_site.vmax[1] = 9;
    Run<CMyPropertyPage25>(&CMyPropertySheet5::m_page25, [](CMyPropertyPage25& p) {
        EXPECT_FALSE(p.GetDlgItem(CMyPropertyPage25::IDC_VMAX)->IsWindowEnabled());
        p.GetDlgItemAs<CButton>(CMyPropertyPage25::IDC_DEPTH_YES)->Click();
        EXPECT_TRUE(p.GetDlgItem(CMyPropertyPage25::IDC_VMAX)->IsWindowEnabled());
        p.SetDlgItemText(CMyPropertyPage25::IDC_VMAX, "12");
    });
    EXPECT_EQ(m_site.ipdep[1], 1);
    EXPECT_EQ(m_site.vmax[1], 12.0f);
}

// Values "%g" cannot show exactly, the depth choice on, an RK2 the OK rule
// leaves as it is: opened and left with OK, every field of both pages is
// byte for byte what it was.
TEST_F(PesticidePagesTest, ModifiersAndSorptionGiveBackWhatTheyLoaded)
{
    // Pointers to the three-slot float arrays, so filling and comparing can go through the same
    // list and no field is filled but left unchecked.
    float (CMasterp::*const fields[])[3] = {
        &CMasterp::ea,   &CMasterp::en,   &CMasterp::refph, &CMasterp::thetar, &CMasterp::tmpr,
        &CMasterp::walkerb, &CMasterp::vmax, &CMasterp::ankoc, &CMasterp::catkoc, &CMasterp::freund,
        &CMasterp::xkoc, &CMasterp::xpka, &CMasterp::xpkb, &CMasterp::rdif, &CMasterp::xkow,
        &CMasterp::halfbd, &CMasterp::f, &CMasterp::rk2,
    };
    // Each field gets the one before times 7.1234567, so all differ and a value stored in the
    // wrong field would show.
    float v = 1.0f / 3;
    for (auto field : fields)
        (m_site.*field)[1] = v *= 7.1234567f;
    // Nine digits, more than the six that "%g" prints, so storing the shown text back would change
    // the bytes.
    m_site.f[1] = 0.123456789f;
    // Above 1, so the half-life rule for RK2 does not apply and the value has to stay as it is.
    m_site.rk2[1] = 2.7182818f;
    m_site.ipdep[1] = 1;
    const CMasterp before = m_site;

    auto sheet = std::make_unique<CMyPropertySheet5>(m_site, 1);
    ASSERT_TRUE(sheet->InitForTest());
    ASSERT_TRUE(sheet->SetActivePage(&sheet->m_page25));
    // Both pages have been opened by the time OK is pressed, so both had the chance to load and
    // store their fields.
    ASSERT_TRUE(sheet->SetActivePage(&sheet->m_page45));
    ASSERT_TRUE(sheet->PressButton(PSBTN_OK));
    // Compares all three slots of each field by their bytes, which also catches rounding too small
    // to see in a printed number.
    for (auto field : fields)
        EXPECT_EQ(std::memcmp(before.*field, m_site.*field, sizeof(float[3])), 0)
            << (m_site.*field)[1] << " was " << (before.*field)[1];
    EXPECT_EQ(std::memcmp(before.ipdep, m_site.ipdep, sizeof before.ipdep), 0);
}
