/*
 * Drives one property page from a RangeTable. The table's working copy stands between the controls
 * and the settings record: loading fills it, the data exchange takes typed bounds into it, and
 * OnApply writes it out. OnApply itself does not read the range edits, so a saving data exchange,
 * such as the one in CheckRanges, has to come first. Hooks such as ReadOptions, AfterGenerate and
 * ValidateEntry let a page join in at fixed points.
 */
#include "estimation/rangepage.h"

#include "estimation/rangerules.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"

bool AskRangeCancel(QWidget* owner, const std::string& text)
{
    return NivorMessageBox(owner, text, "NIVOR2", MB_OKCANCEL) == IDCANCEL;
}

CRangePage::CRangePage(ScenarioRecords& records, int idd, const std::string& caption, RangeTable table)
    : CPropertyPage(idd, DialogTemplate{caption, {}}), m_records(records), m_table(std::move(table))
{
    // Sized at once so that ranges and fitOn can be indexed by entry and by Fit flag before the
    // first Load.
    m_table.ranges.assign(m_table.entries.size(), SearchRange{});
    m_table.fitOn.assign(m_table.fits.size(), 0);
}

void CRangePage::BuildTemplate(const std::vector<RangeSection>& sections, const std::vector<ControlSpec>& extras)
{
    DialogTemplate t = GetTemplate();
    for (const RangeSection& s : sections) {
        // A hidden section is still laid out in full: its controls stay in the template with both
        // style bits set rather than being left out.
        const unsigned hide = s.hidden ? Sty::Hidden | Sty::Disabled : 0u;
        t.controls.push_back({IDC_STATIC, Ctl::GroupBox, s.title, hide | (s.besidePrevious ? Sty::SameRow : 0u)});
        for (ControlSpec c : s.header) {
            c.style |= hide;
            t.controls.push_back(c);
        }
        // The first heading opens a new line and the others join it. Below, a row's label does the
        // same for its edits and Fit box.
        for (size_t h = 0; h < s.headings.size(); ++h)
            t.controls.push_back({IDC_STATIC, Ctl::Static, s.headings[h], hide | (h ? Sty::SameRow : 0u)});
        for (const RangeSection::Row& row : s.rows) {
            t.controls.push_back({IDC_STATIC, Ctl::Static, row.label, hide});
            for (size_t e : row.entries) {
                const RangeEntry& entry = m_table.entries[e];
                t.controls.push_back({entry.minId, Ctl::Edit, "", hide | Sty::SameRow});
                t.controls.push_back({entry.initialId, Ctl::Edit, "", hide | Sty::SameRow | Sty::ReadOnly});
                t.controls.push_back({entry.maxId, Ctl::Edit, "", hide | Sty::SameRow});
            }
            if (row.fitId)
                t.controls.push_back({row.fitId, Ctl::CheckBox, "", hide | Sty::SameRow});
        }
    }
    for (const ControlSpec& c : extras)
        t.controls.push_back(c);
    SetTemplate(t);
}

bool CRangePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Set before the load, which returns at once while the flag is false.
    m_initialised = true;
    LoadFromSettings();
    return true;
}

void CRangePage::LoadFromSettings()
{
    if (!m_initialised)
        return;
    // Has to come first, because both Show methods read the working copy and not the record.
    m_table.Load(m_records.pest);
    ShowFitBoxes();
    ShowValues();
}

std::string CRangePage::InitialText(size_t entry) const
{
    return DoubleToStrStream(m_table.entries[entry].value());
}

void CRangePage::ShowValues()
{
    // The first minimum edit stands for the whole page. ShowOptions is skipped as well when it is
    // absent or the table is empty.
    if (m_table.entries.empty() || !GetDlgItem(m_table.entries[0].minId))
        return; // no window yet
    for (size_t i = 0; i < m_table.entries.size(); ++i) {
        const RangeEntry& e = m_table.entries[i];
        SetDlgItemText(e.minId, DoubleToStrStream(m_table.ranges[i].minimum));
        SetDlgItemText(e.maxId, DoubleToStrStream(m_table.ranges[i].maximum));
        if (e.initialId)
            SetDlgItemText(e.initialId, InitialText(i));
    }
    ShowOptions();
}

void CRangePage::ShowFitBoxes()
{
    for (size_t f = 0; f < m_table.fits.size(); ++f)
        CheckDlgButton(m_table.fits[f].checkId, m_table.fitOn[f]);
}

void CRangePage::ReadFitBoxes()
{
    // A flag without a box on the page keeps its loaded value instead of being read as unticked.
    for (size_t f = 0; f < m_table.fits.size(); ++f)
        if (GetDlgItem(m_table.fits[f].checkId))
            m_table.fitOn[f] = IsDlgButtonChecked(m_table.fits[f].checkId) ? 1 : 0;
}

void CRangePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        ShowValues();
        return;
    }
    // An edit the user left as shown keeps the member's full value: a plain OK
    // changes no range, so the run steps survive it.
    // Only what the user typed is validated: a stored range the validation
    // would refuse (a new record's 0 to 0) must not lock the sheet.
    for (size_t i = 0; i < m_table.entries.size(); ++i)
        for (bool maximum : {false, true}) {
            const int id = maximum ? m_table.entries[i].maxId : m_table.entries[i].minId;
            double& member = maximum ? m_table.ranges[i].maximum : m_table.ranges[i].minimum;
            // With six digits shown, a stored 0.12345678 appears as 0.123457. While that text
            // stands, the member is not cut down to it.
            if (GetDlgItemText(id) == DoubleToStrStream(member))
                continue;
            DDX_Text(pDX, id, member);
            ValidateEntry(pDX, i, member);
        }
}

void CRangePage::OnGenerateMinMax()
{
    m_table.Generate();
    // The hook runs before the display, so changes it makes to the table are shown. ShowValues
    // itself does not redraw the Fit boxes, so ticks not yet read into fitOn stay.
    AfterGenerate();
    ShowValues();
}

bool CRangePage::CheckRanges()
{
    // Edits and boxes go into the working copy first, since Check looks only at that and at the
    // scenario values.
    UpdateData(true);
    ReadFitBoxes();
    return m_table.Check([this](const std::string& text) { return AskRangeCancel(this, text); });
}

bool CRangePage::OnApply()
{
    ReadOptions();
    ReadFitBoxes();
    // Compared before Store, after which record and working copy would be equal and the run steps
    // would stay set. ReadOptions has to precede OptionsDiffer so that the comparison sees the
    // page's current options.
    if (m_table.Differs(m_records.pest) || OptionsDiffer())
        ClearRunSteps(m_records.pest);
    m_table.Store(m_records.pest);
    StoreOptions();
    return CPropertyPage::OnApply();
}

void CRangePage::LockEntry(size_t entry, bool locked)
{
    // Takes both bounds and skips an edit the page does not have. The table is untouched; only the
    // controls change.
    for (int id : {m_table.entries[entry].minId, m_table.entries[entry].maxId})
        if (auto* edit = GetDlgItemAs<CEdit>(id))
            edit->SetReadOnly(locked);
}
