/*
 * Drives a page of float edits from a table, with m_values[i] always belonging to m_fields[i].
 * Values go from record to m_values on opening, between m_values and the edits in DoDataExchange,
 * and back to the record in OnOK.
 */
#include "input/nutrientfieldpage.h"

#include "platform/ddx.h"
#include "shared/cmasterp.h"

#include <algorithm>

namespace {

// The row counter moves on after the edit, not after the label, so both share a row. With a text
// and a grouped first field, the text takes row 0, the title row 1, and label and edit row 2.
DialogTemplate FieldTemplate(const std::string& caption, const std::string& text, const std::vector<NutrientField>& fields)
{
    DialogTemplate t{caption, {}};
    int row = 0;
    if (!text.empty())
        t.controls.push_back({IDC_STATIC, Ctl::Static, text, Sty::MultiLine, Cell(row++, 0, 1, 2)});
    for (const NutrientField& f : fields) {
        if (!f.group.empty())
            t.controls.push_back({IDC_STATIC, Ctl::GroupBox, f.group, 0, Cell(row++, 0, 1, 2)});
        t.controls.push_back({IDC_STATIC, Ctl::Static, f.label, 0, Cell(row, 0)});
        t.controls.push_back({f.id, Ctl::Edit, "", 0, Cell(row++, 1)});
    }
    return t;
}

} // namespace

CNutrientFieldPage::CNutrientFieldPage(CMasterp& site, int idd, const std::string& caption, const std::string& text,
                                       std::vector<NutrientField> fields)
    : CPropertyPage(idd, FieldTemplate(caption, text, fields)), m_site(site), m_fields(std::move(fields)),
      m_values(m_fields.size())
{
}

float& CNutrientFieldPage::Value(int id)
{
    // The id must be in the table: an unknown one would index past the end of m_values.
    const auto it = std::find_if(m_fields.begin(), m_fields.end(), [id](const NutrientField& f) { return f.id == id; });
    return m_values[std::size_t(it - m_fields.begin())];
}

bool CNutrientFieldPage::OnInitDialog()
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_values[i] = m_fields[i].field(m_site);
    CPropertyPage::OnInitDialog();
    for (const NutrientField& f : m_fields)
        if (!f.tip.empty())
            SetToolTip(f.id, f.tip);
    return true;
}

void CNutrientFieldPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        DDX_Text(pDX, m_fields[i].id, m_values[i]);
        // MaxOf is asked during the exchange, so an override can base a limit on values of earlier
        // fields, already read by then.
        if (m_fields[i].ranged)
            DDV_MinMaxFloat(pDX, m_values[i], m_fields[i].min, MaxOf(i));
    }
}

bool CNutrientFieldPage::OnApply()
{
    if (!UpdateData(true))
        return false;
    OnOK();
    return true;
}

void CNutrientFieldPage::OnOK()
{
    // Writes m_values as they stand, without reading the edits; OnApply does that first.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i].field(m_site) = m_values[i];
}
