/*
 * Shows the PEST control numbers for editing and writes them back into the shared settings record.
 * The page works on a copy of the values: ShowValues fills the controls from the record, and
 * OnApply collects them and hands the copy to ApplyMainValues. The edits can show shortened
 * numbers, so OnApply takes the record's full value wherever the text is untouched. Advanced
 * settings confirmed with OK and restored defaults go into the record at once, without waiting for
 * OnApply.
 */
#include "estimation/mainpage.h"

#include "estimation/pesteditsheet.h"
#include "estimation/pestwizard.h"
#include "platform/ddx.h"
#include "shared/convert.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"

#include <sstream>

namespace {

// The numbers tie a control to the code: DDX_Text, SetDlgItemText and OnClicked find it by them.
// 2003 to 2004 and 2024 to 2026 must stay consecutive, because CheckRadioButton is given each set
// as a range.
DialogTemplate MainTemplate()
{
    return {"Main",
        {
            {IDC_STATIC, Ctl::GroupBox, "Main Options"},
            {IDC_STATIC, Ctl::Static, "NOPTMAX :"},
            {1665, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Maximum number of optimsation iterations.", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "PHIREDSTP :"},
            {1059, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Maximum phi value to stop optimisation", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "NPHISTP :"},
            {1794, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static,
                "If, after NPHISTP optimzation iterations, the realtive\ndecrease in phi is less than PHIREDSTP,\n"
                "optimzation is considered complete.",
                Sty::SameRow | Sty::MultiLine},
            {IDC_STATIC, Ctl::Static, "EIGTHRESH :"},
            {1745, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Ratio of lowest to highest eigenvalue at which\ntruncation occurs",
                Sty::SameRow | Sty::MultiLine},
            {IDC_STATIC, Ctl::GroupBox, "Regularization Options (ADDREG1)"},
            {IDC_STATIC, Ctl::Static, "PHIMLIM:"},
            {1826, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Upper limit of the measurement\nobjective function", Sty::SameRow | Sty::MultiLine},
            {IDC_STATIC, Ctl::GroupBox, "Parameter Transformation Options"},
            {2003, Ctl::Radio, "No transformation (partrans=none)", Sty::Group},
            {2004, Ctl::Radio, "Log transformation (partrans=log)", Sty::SameRow},
            {2023, Ctl::GroupBox, "CPU Utilization"},
            {2024, Ctl::Radio, "100% CPU Utilization", Sty::Group},
            {2025, Ctl::Radio, "75% CPU Utilization", Sty::SameRow},
            {2026, Ctl::Radio, "50% CPU Utilization (DEFAULT)", Sty::SameRow},
            {IDC_STATIC, Ctl::Static,
                "On multi-core systems, these options allow for different utilization levels of the CPU. Higher "
                "utilization percentage will allow faster optimizations, but will require more CPU resources for "
                "PEST.",
                Sty::MultiLine},
            {IDC_STATIC, Ctl::GroupBox, ""},
            {1845, Ctl::Button, "Advanced Settings"},
            {1966, Ctl::Button, "Restore Default PEST values", Sty::SameRow},
            {1663, Ctl::Button, "PEST Initilization Wizard", Sty::SameRow | Sty::Hidden | Sty::Disabled},
            {IDC_STATIC, Ctl::Static, "Parameter estimation by the PEST suite, with the kind help of its authors."},
        }};
}

DialogTemplate AdvancedTemplate()
{
    return {"PEST - Advanced Settings",
        {
            {IDC_STATIC, Ctl::Static, "NUMLAM:"},
            {1061, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Maximum number of Lambdas tested per optimsation iteration.", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "RLAMBDA1:"},
            {1795, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Initial Marquardt lambda. Suggested value: 10.", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "NOPTSWITCH:"},
            {1796, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Iteration berfore which PEST will not switch to central derivatives ",
                Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "FACPARMAX:"},
            {1715, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Maximum Factor change of a parameter\nbetween optimzation iterations",
                Sty::SameRow | Sty::MultiLine},
            {IDC_STATIC, Ctl::Static, "RELPARMAX:"},
            {1716, Ctl::Edit, "", Sty::SameRow},
            {IDC_STATIC, Ctl::Static, "Maximum Relative change of a parameter\nbetween optimzation iterations",
                Sty::SameRow | Sty::MultiLine},
            {IDOK, Ctl::Button, "OK"},
            {IDCANCEL, Ctl::Button, "Cancel"},
        }};
}

} // namespace

// Keeps a reference to the records, which must outlive the page; m_values starts as a copy of
// their PEST settings.
CPEST_Edit_Main::CPEST_Edit_Main(ScenarioRecords& records, std::string scenarioDir)
    : CPropertyPage(305, MainTemplate()), m_values(MainValuesFrom(records.pest)), m_records(records),
      m_scenarioDir(std::move(scenarioDir))
{
}

// Moves the five edits only. The radio buttons are set in ShowValues and read in OnApply.
void CPEST_Edit_Main::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 1665, m_values.NOPTMAX);
    DDX_Text(pDX, 1745, m_values.EIGTHRESH);
    DDX_Text(pDX, 1059, m_values.PHIREDSTP);
    DDX_Text(pDX, 1794, m_values.NPHISTP);
    DDX_Text(pDX, 1826, m_values.PHIMLIM);
}

bool CPEST_Edit_Main::OnInitDialog()
{
    OnClicked(1845, [this] { OnAdvancedSettings(); });
    OnClicked(1966, [this] { OnRestoreDefaults(); });
    OnClicked(1663, [this] { OnPestWizard(); });
    CPropertyPage::OnInitDialog();
    ShowValues();
    return true;
}

void CPEST_Edit_Main::ShowValues()
{
    const CPestSettings& s = m_records.pest;
    SetDlgItemText(1665, std::to_string(s.NOPTMAX));
    std::ostringstream eig;
    // The classic locale gives a decimal point everywhere; OnApply must build the very same text
    // to recognise an untouched edit.
    eig.imbue(std::locale::classic());
    eig << s.EIGTHRESH;
    SetDlgItemText(1745, eig.str());
    SetDlgItemText(1059, DoubleToStrStream(s.PHIREDSTP));
    SetDlgItemText(1794, DoubleToStrStream(s.NPHISTP));
    SetDlgItemText(1826, DoubleToStrStream(s.PHIMLIM));
    // The members follow the record, so that an untouched edit stores the full value.
    m_values.NOPTMAX = s.NOPTMAX;
    m_values.EIGTHRESH = s.EIGTHRESH;
    m_values.PHIREDSTP = s.PHIREDSTP;
    m_values.NPHISTP = s.NPHISTP;
    m_values.PHIMLIM = s.PHIMLIM;
    // No edit shows PHIMACCEPT; ApplyMainValues derives it from PHIMLIM.
    m_values.PHIMACCEPT = s.PHIMACCEPT;
    CheckRadioButton(2003, 2004, m_values.NoParameterTransform ? 2003 : 2004);
    // Any CpuShare other than 2 or 1 shows as 50%, and OnApply then stores it as 0.
    CheckRadioButton(2024, 2026, m_values.CpuShare == 2 ? 2024 : m_values.CpuShare == 1 ? 2025 : 2026);
}

bool CPEST_Edit_Main::OnApply()
{
    // Edits that still show the record's value keep its full precision.
    const CPestSettings& s = m_records.pest;
    // Puts the stored value back where the edit still shows its text. An edit retyped to that same
    // text counts as untouched too.
    auto keep = [this](int id, double& member, double stored) {
        if (GetDlgItemText(id) == DoubleToStrStream(stored))
            member = stored;
    };
    keep(1059, m_values.PHIREDSTP, s.PHIREDSTP);
    keep(1794, m_values.NPHISTP, s.NPHISTP);
    keep(1826, m_values.PHIMLIM, s.PHIMLIM);
    std::ostringstream eig;
    eig.imbue(std::locale::classic());
    eig << s.EIGTHRESH;
    // The stream writes six significant digits: 0.123456789 shows as 0.123457. Without this the
    // shorter number could be stored, and ApplyMainValues would take it for a change and clear the
    // run steps.
    if (GetDlgItemText(1745) == eig.str())
        m_values.EIGTHRESH = s.EIGTHRESH;
    m_values.NoParameterTransform = IsDlgButtonChecked(2003) != 0;
    m_values.CpuShare = IsDlgButtonChecked(2024) ? 2 : IsDlgButtonChecked(2025) ? 1 : 0;
    // Must come after the corrections above, as it compares m_values with the record to find
    // changes.
    ApplyMainValues(m_records.pest, m_values);
    return CPropertyPage::OnApply();
}

void CPEST_Edit_Main::OnAdvancedSettings()
{
    // OK in the dialog writes to the record itself. This page shows none of its five numbers, so
    // nothing is refreshed.
    CPEST_Edit_Main_Adv dialog(m_records.pest, nullptr);
    dialog.DoModal();
}

void CPEST_Edit_Main::OnRestoreDefaults()
{
    RestoreDefaultControlNumbers(m_records.pest);
    // ShowValues takes CpuShare from m_values, not from the record, so the default has to be put
    // there first.
    m_values.CpuShare = CPestSettings{}.CpuShare;
    ShowValues();
}

// The button that leads here is created hidden and disabled in MainTemplate.
void CPEST_Edit_Main::OnPestWizard()
{
    CPestWizardSheet wizard(m_records, m_scenarioDir, "PEST - Wizard", this);
    wizard.SetWizardMode();
    // Any result but 0 reloads the sheet's pages; with a parent of another type the cast gives
    // null and nothing is reloaded.
    if (wizard.DoModal() != 0)
        if (auto* sheet = dynamic_cast<CPEST_EditSheet*>(GetParentSheet()))
            sheet->ReloadAllPages();
}

// The dialog edits a copy, so leaving it without OK changes nothing in settings, which must
// outlive the dialog.
CPEST_Edit_Main_Adv::CPEST_Edit_Main_Adv(CPestSettings& settings, QWidget* parent)
    : CDialog(324, AdvancedTemplate(), parent), m_values(AdvancedValuesFrom(settings)), m_settings(settings)
{
}

void CPEST_Edit_Main_Adv::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1061, m_values.NUMLAM);
    DDX_Text(pDX, 1795, m_values.RLAMBDA1);
    DDX_Text(pDX, 1796, m_values.NOPTSWITCH);
    DDX_Text(pDX, 1715, m_values.FACPARMAX);
    DDX_Text(pDX, 1716, m_values.RELPARMAX);
}

void CPEST_Edit_Main_Adv::OnOK()
{
    // Nothing is stored until all five values are numbers.
    if (!UpdateData(true))
        return;
    // Reached only with five readable numbers; otherwise the dialog stays open, as EndDialog is
    // not called.
    ApplyAdvancedValues(m_settings, m_values);
    EndDialog(IDOK);
}
