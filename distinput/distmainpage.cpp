/*
 * Shows the processor share and the sampling distribution as two radio groups and stores the
 * choice. The constructor copies both codes from the settings record, OnInitDialog shows them once
 * the controls exist, and OnApply turns the checked buttons back into codes. The record is held by
 * reference, so it must outlive the page.
 */
#include "distinput/distmainpage.h"

#include "shared/distinputsettings.h"

namespace {

// Sty::Group on 2031 and on 2233 starts a new radio group, so picking a distribution leaves the
// share alone. Ids within a group are consecutive because CheckRadioButton takes a first and a
// last id.
DialogTemplate MainTemplate()
{
    return {"General Options",
        {
            {IDC_STATIC, Ctl::GroupBox, "CPU Utilization"},
            {IDC_STATIC, Ctl::Static,
                "On multi-core systems, these options allow for different utilization levels of the CPU. Higher "
                "utilization percentage will allow more model runs to be completed at the same time, but will "
                "require more CPU resources for Distributed Input.",
                Sty::MultiLine},
            {2031, Ctl::Radio, "100% CPU Utilization", Sty::Group},
            {2032, Ctl::Radio, "75% CPU Utilization"},
            {2033, Ctl::Radio, "50% CPU Utilization"},
            {IDC_STATIC, Ctl::GroupBox, "Distribution Type"},
            {IDC_STATIC, Ctl::Static,
                "The sampling distrubtion type.\nNormal Distribution is the traditional bell curve sampled between "
                "0.001 and 0.999 quantiles.\nLog Normal is the natural log of a normal distribution between the 0.001 "
                "and 0.999 quantiles.",
                Sty::MultiLine},
            {2233, Ctl::Radio, "Normal Distribution", Sty::Group},
            {2234, Ctl::Radio, "Log Normal Distribution"},
        }};
}

} // namespace

CDISTINPUT_Edit_Main::CDISTINPUT_Edit_Main(CDistInputSettings& settings)
    : CPropertyPage(354, MainTemplate()), m_nCpuShare(settings.nCpuShare), m_nDistribution(settings.nDistribution),
      m_settings(settings)
{
}

bool CDISTINPUT_Edit_Main::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ShowChoices();
    return true;
}

void CDISTINPUT_Edit_Main::ShowChoices()
{
    // A share the page does not know (an old or damaged record) shows as half.
    CheckRadioButton(2031, 2033, m_nCpuShare == 2 ? 2031 : m_nCpuShare == 1 ? 2032 : 2033);
    // Code 1 is normal; another value shows as log normal and is stored as 0 by OnApply.
    CheckRadioButton(2233, 2234, m_nDistribution == 1 ? 2233 : 2234);
}

bool CDISTINPUT_Edit_Main::OnApply()
{
    CDistInputSettings& s = m_settings;
    // The inverse of ShowChoices: 100% is 2, 75% is 1, 50% is 0. An unknown share such as 7, shown
    // as half, is therefore stored as 0.
    s.nCpuShare = IsDlgButtonChecked(2031) ? 2 : IsDlgButtonChecked(2032) ? 1 : 0;
    s.nDistribution = IsDlgButtonChecked(2233) ? 1 : 0;
    return CPropertyPage::OnApply();
}
