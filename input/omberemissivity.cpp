/*
 * Edits seven site values through a working copy. OnInitDialog loads m_values from the record,
 * DoDataExchange moves them to and from the boxes and checks each one, and OnOK writes them back
 * once the checks have passed. kIds, m_values and Field share one index order, so a change to one
 * must be made in all three.
 */
#include "input/omberemissivity.h"

#include "platform/ddx.h"
#include "shared/cmasterp.h"

using OE = COmberemissivity;

const std::array<int, 7> COmberemissivity::kIds = {IDC_CANOPY,  IDC_RESIDUE,        IDC_SNOW,
                                                   IDC_SOIL,    IDC_PLASTIC,        IDC_PLASTIC_ALBEDO,
                                                   IDC_PLASTIC_TRANSMISSIVITY};

namespace {

const DialogTemplate kEmissivity{
    "Emissivity/Plastic Property",
    {
        {IDC_STATIC, Ctl::Static, "Canopy Emissivity", 0, Cell(0, 0)},
        {OE::IDC_CANOPY, Ctl::Edit, "", 0, Cell(0, 1)},
        {IDC_STATIC, Ctl::Static, "Residue Emissivity", 0, Cell(1, 0)},
        {OE::IDC_RESIDUE, Ctl::Edit, "", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "Snow Emissivity", 0, Cell(2, 0)},
        {OE::IDC_SNOW, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Soil Emissivity", 0, Cell(3, 0)},
        {OE::IDC_SOIL, Ctl::Edit, "", 0, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "Plastic Emissivity", 0, Cell(4, 0)},
        {OE::IDC_PLASTIC, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "Plastic Albedo", 0, Cell(5, 0)},
        {OE::IDC_PLASTIC_ALBEDO, Ctl::Edit, "", 0, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "PlasticTransmissivity", 0, Cell(6, 0)},
        {OE::IDC_PLASTIC_TRANSMISSIVITY, Ctl::Edit, "", 0, Cell(6, 1)},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

// The record's fields in the dialog's order: five emissivities, then the
// plastic's albedo and transmissivity.
float& Field(CMasterp& s, std::size_t i)
{
    if (i < 5)
        return s.plasticProps[i];
    // Index 6 and anything above it would give the transmissivity, so callers keep i below 7.
    return i == 5 ? s.plasticProp6 : s.plasticProp7;
}

} // namespace

COmberemissivity::COmberemissivity(CMasterp& site, QWidget* parent) : CDialog(IDD, kEmissivity, parent), m_site(site) {}

bool COmberemissivity::OnInitDialog()
{
    // Loaded before the base call, which puts m_values into the boxes; loaded later, the boxes
    // would show zeros.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = Field(m_site, i);
    CDialog::OnInitDialog();
    SetToolTip(IDC_CANOPY, "1.0(0.0,1.0)");
    return true;
}

void COmberemissivity::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < kIds.size(); ++i) {
        DDX_Text(pDX, kIds[i], m_values[i]);
        // Has to follow its own DDX_Text directly, as the check belongs to the box exchanged last.
        DDV_MinMaxFloat(pDX, m_values[i], 0, 1);
    }
}

void COmberemissivity::OnOK()
{
    if (!UpdateData(true))
        return;
    // The pair is bound as well as each value: 0.5 and 0.5 pass, 0.6 and 0.5 are refused with the
    // record still untouched.
    if (m_values[5] + m_values[6] > 1) {
        NivorMessageBox(this, "albedo+Transm exceed 1.0", "NIVOR2", MB_OK);
        return;
    }
    for (std::size_t i = 0; i < m_values.size(); ++i)
        Field(m_site, i) = m_values[i];
    EndDialog(IDOK);
}
