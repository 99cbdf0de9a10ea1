/*
 * Supplies what sets the six irrigation rule pages apart: their notes, grid ids, rule kinds and
 * date checks. Loading, editing and saving are left to CIrrigationRulePage, whose PrepareApply
 * calls CheckDates once the grid has been edited and runs StoreExtras when the changes are stored.
 * CIrrigationPage3 alone has controls besides the grid, and carries their two values from the
 * record to the page and back.
 */
#include "management/irrigationpages.h"

#include "management/irrigationchecks.h"
#include "management/irrigationgrids.h"
#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "shared/cmasterm.h"
#include "shared/irrigationrules.h"
#include "shared/scenariostate.h"

namespace {

// The templates below are built during static initialisation, whose order between source files is
// not fixed. IrrigationKindName therefore must not depend on a global of another file that is
// itself set up at run time.
DialogTemplate Page(const char* caption, std::vector<ControlSpec> notes)
{
    return DialogTemplate{caption, std::move(notes)};
}

const DialogTemplate kSpecific = Page(
    IrrigationKindName(kIrrSpecificDates),
    {{IDC_STATIC, Ctl::Static,
      "NOTE:  Define up to 10 irrigation events to occur on specific dates for each row in the table below."}});

const DialogTemplate kInterval =
    Page(IrrigationKindName(kIrrFixedInterval),
         {{IDC_STATIC, Ctl::Static,
           "NOTE:  Enter 1 or more interval amounts per row.  If more intervals are possible than amounts input, "
           "then the last amount given will be used for all remaining intervals.",
           Sty::MultiLine}});

// The two input controls here belong to CIrrigationPage3, which fills the list in OnInitDialog and
// exchanges both values in DoDataExchange.
const DialogTemplate kDepletion = Page(
    IrrigationKindName(kIrrRootZone),
    {{IDC_STATIC, Ctl::Static,
      "NOTE:  Enter sets of three values to define an irrigation event.  Delete ITDepletion.SS2 if column titles "
      "are not correct.\nEach set requires 1) number of days after planting for applying thiis rule, 2) % water "
      "depletion or water potential (cm) to trigger irrigation, and 3) % of the depleted water or amount in cm to "
      "recharge the soil profile.",
      Sty::MultiLine},
     {IDC_STATIC, Ctl::Static, "Enter Depletion Zone Depth\n(0= Active Rooting Depth)", Sty::MultiLine},
     {CIrrigationPage3::IDC_DEPTH, Ctl::Edit, "", Sty::Number | Sty::SameRow},
     {IDC_STATIC, Ctl::Static, "Irrigation Options", Sty::SameRow},
     {CIrrigationPage3::IDC_OPTION, Ctl::Combo, "", Sty::DropDownList | Sty::SameRow}});

const DialogTemplate kDeficit =
    Page(IrrigationKindName(kIrrEtDeficit),
         {{IDC_STATIC, Ctl::Static,
           "NOTE:  Enter sets of three values to define an irrigation event: 1) number of days after planting for "
           "applying this rule, 2) the ratio of actual to potential evapotranspiration (%) below which to irrigate, "
           "and 3) the amount to apply as % of potential evapotranspiration.",
           Sty::MultiLine}});

const DialogTemplate kCanopy =
    Page(IrrigationKindName(kIrrCanopyT),
         {{IDC_STATIC, Ctl::Static,
           "NOTE:  (Beta-Testing Only) Enter sets of three values to define an irrigation event: 1) number of days "
           "after planting for applying this rule, 2) the canopy temperature index (%) above which to irrigate, "
           "and 3) the amount to apply as % of potential evapotranspiration.",
           Sty::MultiLine}});

const DialogTemplate kThreeOpt =
    Page(IrrigationKindName(kIrrThreeOptions),
         {{IDC_STATIC, Ctl::Static,
           "NOTE:  Enter sets of six values to define an irrigation event: 1) number of days after planting for "
           "applying this rule, 2) to 4) the canopy temperature, soil water and evapotranspiration triggers (%), "
           "and 6) the amount to apply as % of potential evapotranspiration. The grey column is not used.",
           Sty::MultiLine}});

// The position in this list is the value kept in the record, so entries must not be reordered:
// choosing the third one stores 2. Even positions work in per cent, odd ones in centimetres. A
// further entry also needs a higher upper bound in DoDataExchange.
const char* const kRootZoneOptions[] = {"Soil Water Depletion/Refill in %", "Soil Water Depletion/Refill in cm",
                                        "Soil Water Potential/Refill in %", "Soil Water Potential/Refill in cm"};

// Returns an empty text when the dates are accepted and otherwise the message to show, as
// PrepareApply expects of CheckDates.
std::string WeatherPeriod(CSpreadSheet3& grid, const ScenarioState& state)
{
    return CheckDatesInWeatherPeriod(grid.Core(), state.gridDateMin, state.gridDateMax);
}

} // namespace

// Template, grid id and kind have to belong together: the base class uses the kind to choose the
// grid's design, its file and the record's rules to show, whatever the template says.
CIrrigationPage1::CIrrigationPage1(CMasterm& management, std::string scenarioDir, const ScenarioState& state)
    : CIrrigationRulePage(management, IDD, kSpecific, IDC_GRID, kIrrSpecificDates, std::move(scenarioDir), state)
{
}

// The grid can be used without a test, since PrepareApply returns early when there is none. A text
// that is not empty is shown under CheckCaption and refuses the Apply.
std::string CIrrigationPage1::CheckDates()
{
    return CheckSpecificDatesOrder(m_grid->Core());
}

CIrrigationPage2::CIrrigationPage2(CMasterm& management, std::string scenarioDir, const ScenarioState& state)
    : CIrrigationRulePage(management, IDD, kInterval, IDC_GRID, kIrrFixedInterval, std::move(scenarioDir), state)
{
}

// Uses the same order check as CIrrigationPage3, which passes false for the flag.
std::string CIrrigationPage2::CheckDates()
{
    return CheckRuleDatesOrder(m_grid->Core(), true);
}

CIrrigationPage3::CIrrigationPage3(CMasterm& management, std::string scenarioDir, const ScenarioState& state)
    : CIrrigationRulePage(management, IDD, kDepletion, IDC_GRID, kIrrRootZone, std::move(scenarioDir), state),
      m_depth(management.depletedepth), m_option(management.irrTriggerOption)
{
}

bool CIrrigationPage3::OnInitDialog()
{
    // The entries are added before the base class initialises the page, because DDX_CBIndex
    // selects by position and needs a filled list.
    if (auto* combo = GetDlgItemAs<CComboBox>(IDC_OPTION))
        for (const char* entry : kRootZoneOptions)
            combo->AddString(entry);
    return CIrrigationRulePage::OnInitDialog();
}

// Zero has to stay within the depth's range, as it selects the active rooting depth. An option
// list with nothing chosen gives -1, which the lower bound of 0 refuses.
void CIrrigationPage3::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DEPTH, m_depth);
    DDV_MinMaxInt(pDX, m_depth, 0, 3000);
    DDX_CBIndex(pDX, IDC_OPTION, m_option);
    DDV_MinMaxInt(pDX, m_option, 0, 3);
}

std::string CIrrigationPage3::CheckDates()
{
    return CheckRuleDatesOrder(m_grid->Core(), false);
}

// The base class calls this even when the grid is unedited, so a change to the depth or the option
// alone still reaches the record. Until then both live only in the members, and a refused Apply
// leaves the record's values as they were.
void CIrrigationPage3::StoreExtras()
{
    m_management.depletedepth = m_depth;
    m_management.irrTriggerOption = m_option;
}

// This page and the two after it keep the base class's caption, icon and choice about checking
// rates on leaving. Their sprinkler rates are in any case checked when an edited grid is applied.
IrrigationPageETDeficit::IrrigationPageETDeficit(CMasterm& management, std::string scenarioDir,
                                                 const ScenarioState& state)
    : CIrrigationRulePage(management, IDD, kDeficit, IDC_GRID, kIrrEtDeficit, std::move(scenarioDir), state)
{
}

std::string IrrigationPageETDeficit::CheckDates()
{
    return WeatherPeriod(*m_grid, m_state);
}

IrrigationPageCanopyT::IrrigationPageCanopyT(CMasterm& management, std::string scenarioDir, const ScenarioState& state)
    : CIrrigationRulePage(management, IDD, kCanopy, IDC_GRID, kIrrCanopyT, std::move(scenarioDir), state)
{
}

std::string IrrigationPageCanopyT::CheckDates()
{
    return WeatherPeriod(*m_grid, m_state);
}

IrrigationPage3Opt::IrrigationPage3Opt(CMasterm& management, std::string scenarioDir, const ScenarioState& state)
    : CIrrigationRulePage(management, IDD, kThreeOpt, IDC_GRID, kIrrThreeOptions, std::move(scenarioDir), state)
{
}

// Comes after the check for incomplete rows and before that of the sprinkler rates; the first one
// to fail ends PrepareApply, so the user sees one message at a time.
std::string IrrigationPage3Opt::CheckDates()
{
    return WeatherPeriod(*m_grid, m_state);
}
