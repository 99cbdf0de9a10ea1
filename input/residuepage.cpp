/*
 * Edits the surface residue values of the site record through a table that ties each edit control
 * to a page member, a record field and an upper limit. Values go from the record to the members
 * when the dialog opens, between members and controls in DoDataExchange, and back to the record in
 * OnApply. Until then the record stays as it was, so edits live only in the controls and members.
 */
#include "input/residuepage.h"

#include "platform/ddx.h"
#include "shared/cmasterp.h"
#include "shared/scenariorecords.h"

using P12 = CMyPropertyPage12;

namespace {

const DialogTemplate kResidue{
    "Surface Residue Properties",
    {
        {IDC_STATIC, Ctl::Static, "Mass of flat residue (metric Tons/ha)", 0, Cell(0, 0)},
        {P12::IDC_MASS, Ctl::Edit, "", 0, Cell(0, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Residue Cover Factor Type", 0, Cell(1, 0, 1, 3)},
        {P12::IDC_COVER_FACTOR, Ctl::Edit, "", 0, Cell(2, 1)},
        {P12::IDC_CORN, Ctl::Radio, "Corn = 2.0", Sty::Group, Cell(2, 2)},
        {P12::IDC_SOYBEANS, Ctl::Radio, "Soybeans=2.5", 0, Cell(3, 2)},
        {P12::IDC_WHEAT, Ctl::Radio, "Wheat =4.0", 0, Cell(4, 2)},
        {IDC_STATIC, Ctl::Static, "Age of residue at start of the simulation (days)", 0, Cell(5, 0)},
        {P12::IDC_AGE, Ctl::Edit, "", 0, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "Average height of flat residue layer (cm)", 0, Cell(6, 0)},
        {P12::IDC_HEIGHT, Ctl::Edit, "", 0, Cell(6, 1)},
        {IDC_STATIC, Ctl::Static, "C:N ratio of dominant residue material", 0, Cell(7, 0)},
        {P12::IDC_CN, Ctl::Edit, "", 0, Cell(7, 1)},
        {IDC_STATIC, Ctl::Static, "C:P ratio of dominant residue material", 0, Cell(8, 0)},
        {P12::IDC_CP, Ctl::Edit, "", 0, Cell(8, 1)},
        {IDC_STATIC, Ctl::Static, "Surface residue decomposition constant *", 0, Cell(9, 0)},
        {P12::IDC_DECOMPOSITION, Ctl::Edit, "", 0, Cell(9, 1)},
        {IDC_STATIC, Ctl::Static, "Residue Stem Area Index (SAI)", 0, Cell(10, 0)},
        {P12::IDC_STEM_AREA, Ctl::Edit, "", 0, Cell(10, 1)},
        {IDC_STATIC, Ctl::Static, "Average height of standing residue (cm)", 0, Cell(11, 0)},
        {P12::IDC_STANDING_HEIGHT, Ctl::Edit, "", 0, Cell(11, 1)},
        {IDC_STATIC, Ctl::Static, "Mass of standing residue (metric Tons/ha)", 0, Cell(12, 0)},
        {P12::IDC_STANDING_MASS, Ctl::Edit, "", 0, Cell(12, 1)},
    }};

// The page's edits and the fields of the site record they show, with the largest
// value each accepts (the smallest is 0): one table loads, exchanges and stores.
struct ResidueField {
    int id;
    // Pointers to members, not addresses: they are resolved against a page and a record at use, so
    // one constant table serves whichever objects are at hand.
    float P12::*member;
    float CMasterp::*field;
    float max;
};

// A new edit needs a row here as well as its control in the template; without the row it is
// neither loaded, range-checked nor stored.
const ResidueField kFields[] = {
    {P12::IDC_MASS, &P12::m_mass, &CMasterp::rm, 1000},
    {P12::IDC_COVER_FACTOR, &P12::m_coverFactor, &CMasterp::residueCoverFactor, 10},
    {P12::IDC_AGE, &P12::m_age, &CMasterp::resage, 1000},
    {P12::IDC_HEIGHT, &P12::m_height, &CMasterp::hr, 1000},
    {P12::IDC_CN, &P12::m_cn, &CMasterp::rcn, 1000},
    {P12::IDC_CP, &P12::m_cp, &CMasterp::residueCpRatio, 1000},
    {P12::IDC_DECOMPOSITION, &P12::m_decomposition, &CMasterp::worm, 100},
    {P12::IDC_STEM_AREA, &P12::m_stemArea, &CMasterp::ressai, 100},
    {P12::IDC_STANDING_HEIGHT, &P12::m_standingHeight, &CMasterp::resstht, 9999},
    {P12::IDC_STANDING_MASS, &P12::m_standingMass, &CMasterp::resstmass, 1000},
};

} // namespace

CMyPropertyPage12::CMyPropertyPage12(ScenarioRecords& records) : CPropertyPage(IDD, kResidue), m_records(records) {}

bool CMyPropertyPage12::OnInitDialog()
{
    // The members are filled before the base class sets up the dialog, so that the controls start
    // from the record's values and not from the zeros of the constructor.
    for (const ResidueField& f : kFields)
        this->*f.member = m_records.masterp.*f.field;
    CPropertyPage::OnInitDialog();
    SetToolTip(IDC_MASS, " Enter the total dry mass of the surface residue (MT/ha)");
    SetToolTip(IDC_COVER_FACTOR, " This number should match one of the values to the right");
    SetToolTip(IDC_AGE, " This is the initial age of the surface residue (days)");
    SetToolTip(IDC_HEIGHT, " Enter the average height of the residue layer (cm)");
    SetToolTip(IDC_CN, " Provide the initial C:N ratio of the surface residue, use the prodominate type");
    SetToolTip(IDC_DECOMPOSITION, " This is a yearly fraction that is extracted each day");
    // The radios change only the edit's text. m_coverFactor follows at the next exchange: pressing
    // Soybeans puts 2.5 in the edit, and OnApply then reads it and stores it in
    // residueCoverFactor.
    OnClicked(IDC_CORN, [this] { SetDlgItemText(IDC_COVER_FACTOR, "2.0"); });
    OnClicked(IDC_SOYBEANS, [this] { SetDlgItemText(IDC_COVER_FACTOR, "2.5"); });
    OnClicked(IDC_WHEAT, [this] { SetDlgItemText(IDC_COVER_FACTOR, "4.0"); });
    return true;
}

void CMyPropertyPage12::DoDataExchange(CDataExchange* pDX)
{
    for (const ResidueField& f : kFields) {
        // Each range check directly follows the transfer of its own field, as a failed check
        // refers to the control exchanged last. A cover factor of 12 fails here against its limit
        // of 10.
        DDX_Text(pDX, f.id, this->*f.member);
        DDV_MinMaxFloat(pDX, this->*f.member, 0, f.max);
    }
}

bool CMyPropertyPage12::OnApply()
{
    // All edits are read and checked before the first field is written, so one bad value leaves
    // the whole record unchanged.
    if (!UpdateData(true))
        return false;
    for (const ResidueField& f : kFields)
        m_records.masterp.*f.field = this->*f.member;
    CPropertyPage::OnOK();
    return true;
}
