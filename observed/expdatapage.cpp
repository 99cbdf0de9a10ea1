/*
 * Turns a page's table into a working property page: dialog layout and grid columns come from the
 * ExpDataPageSpec, the rows from the page's sections of the data file. The constructor lays out
 * the note and radio buttons; OnInitDialog makes the grid, LoadData fills it, and SetLoaded marks
 * the page as loaded. From then on HasSectionData and WriteSectionText answer from the grid;
 * before that they go through ReadSection, so the data of a page nobody opened is still written.
 */
#include "observed/expdatapage.h"

#include "observed/expdataordercheck.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/checkednumbers.h"

#include <algorithm>
#include <ostream>

namespace observed {

int SpreadSheetRows::DataRowCount() const
{
    // The QPointer turns null when Qt destroys the grid, so a late call finds no rows instead of
    // following a dangling pointer.
    return m_grid ? m_grid->GetDataRowCnt() : 0;
}

std::string SpreadSheetRows::Value(int col, int row) const
{
    return m_grid ? m_grid->Core().value(col, row) : std::string();
}

std::string SpreadSheetRows::DisplayText(int col, int row) const
{
    return m_grid ? m_grid->Core().displayText(col, row) : std::string();
}

namespace {

enum : int { IDC_PAGE_NOTE = 2600 };

const QSize kGridSize(640, 320);

// The layout row of the grid: below the note and the radio buttons.
int GridRow(const ExpDataPageSpec& spec)
{
    // A unit choice takes one layout row, a reset choice two: with both the grid sits in row 4,
    // with neither in row 1. PageTemplate must use up the same rows.
    return 1 + (spec.unitIds[0] ? 1 : 0) + (spec.resetIds[0] ? 2 : 0);
}

DialogTemplate PageTemplate(const ExpDataPageSpec& spec)
{
    std::string note;
    for (const std::string& line : spec.notes)
        note += (note.empty() ? "" : "\n") + line;
    std::vector<ControlSpec> controls{{IDC_PAGE_NOTE, Ctl::Static, note, Sty::MultiLine, Cell(0, 0, 1, 4)}};
    int row = 1;
    if (spec.unitIds[0]) {
        int col = 0;
        // Without a label col stays 0, and the two unit buttons take columns 0 and 1 instead of 1
        // and 2.
        if (!spec.unitLabel.empty())
            controls.push_back({IDC_STATIC, Ctl::Static, spec.unitLabel, 0, Cell(row, col++)});
        controls.push_back({spec.unitIds[0], Ctl::Radio, spec.unitTexts[0], Sty::Group, Cell(row, col++)});
        controls.push_back({spec.unitIds[1], Ctl::Radio, spec.unitTexts[1], 0, Cell(row, col)});
        ++row;
    }
    if (spec.resetIds[0]) {
        controls.push_back({IDC_STATIC, Ctl::GroupBox, spec.resetGroup, 0, Cell(row++, 0, 1, 4)});
        controls.push_back({spec.resetIds[0], Ctl::Radio, "No (DEFAULT)", Sty::Group, Cell(row, 0)});
        controls.push_back({spec.resetIds[1], Ctl::Radio, "Yes", 0, Cell(row, 1)});
    }
    return DialogTemplate{spec.tabCaption, std::move(controls)};
}

GridDesign PageGridDesign(const ExpDataPageSpec& spec)
{
    GridDesign design(spec.maxRows > 0 ? spec.maxRows : 1);
    // The width is the file width plus 2 but at least 9: a field 3 wide gets 9, one 11 wide gets
    // 13.
    for (const ExpDataColumnSpec& c : spec.columns)
        design.columns.push_back({c.header,
                                  c.type == 'i' ? CellFormat::Integer(c.min, c.max)
                                                : CellFormat::Float(c.decimals, c.min, c.max),
                                  double(std::max(9, c.fileWidth + 2))}); // room for a whole value
    return design;
}

// The count line and the data rows, as the section readers take them.
std::vector<std::string> SectionBody(const ExpDataSection& s)
{
    // The views are copied into strings, so the body does not depend on the section's text
    // afterwards.
    const std::vector<std::string_view> rows = s.RowLines();
    std::vector<std::string> body;
    body.reserve(rows.size() + 1);
    body.push_back(s.countLine);
    body.insert(body.end(), rows.begin(), rows.end());
    return body;
}

void WriteLines(std::ostream& out, const ExpDataSectionLines& s)
{
    for (const std::string& l : s.header)
        out << l << kLineEnd;
    for (const std::string& l : s.body)
        out << l << kLineEnd;
}

} // namespace

// The page keeps a reference to the table, not a copy, so the table must outlive it; those from
// FindPageSpec sit in a static list.
CExpDataPage::CExpDataPage(const ExpDataPageSpec& spec) : CPropertyPage(spec.dialogId, PageTemplate(spec)), m_spec(spec)
{
    SetKind(spec.kind);
    SetTitle(spec.title);
    SetGridRoom(kGridSize); // the grid made in OnInitDialog
    // Only the reset choice needs click handlers, because it fills grid cells. The unit choice is
    // read off its buttons when it is needed.
    if (spec.resetIds[0]) {
        OnClicked(spec.resetIds[0], [this] { OnResetChoice(0); });
        OnClicked(spec.resetIds[1], [this] { OnResetChoice(1); });
    }
}

MeasurementChoices CExpDataPage::ShownChoices() const
{
    MeasurementChoices c;
    if (m_spec.unitIds[0])
        c.unit = IsDlgButtonChecked(m_spec.unitIds[1]) ? 1 : 0;
    if (m_spec.resetIds[0])
        c.reset = IsDlgButtonChecked(m_spec.resetIds[1]) ? 1 : 0;
    return c;
}

void CExpDataPage::ShowChoices(MeasurementChoices choices)
{
    if (m_spec.unitIds[0])
        CheckRadioButton(m_spec.unitIds[0], m_spec.unitIds[1], m_spec.unitIds[choices.unit ? 1 : 0]);
    if (m_spec.resetIds[0])
        CheckRadioButton(m_spec.resetIds[0], m_spec.resetIds[1], m_spec.resetIds[choices.reset ? 1 : 0]);
}

void CExpDataPage::OnResetChoice(int value)
{
    CSpreadSheet3* grid = GetGrid();
    // Column 0 stands for a page without a Use column, as grid columns count from 1.
    const int useCol = UseColumnOf(m_spec);
    if (!grid || useCol == 0)
        return;
    for (int r = 1; r <= grid->GetDataRowCnt(); ++r)
        grid->Core().setValue(useCol, r, std::to_string(value));
}

bool CExpDataPage::OwnsSection(int part, int flagIndex) const
{
    return SectionOf(part, flagIndex) != nullptr;
}

const ExpDataSectionSpec* CExpDataPage::SectionOf(int part, int flagIndex) const
{
    for (const ExpDataSectionSpec& s : m_spec.sections)
        if (s.part == part && s.flagIndex == flagIndex)
            return &s;
    return nullptr;
}

bool CExpDataPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CSpreadSheet3* grid =
        CreateGridControl(*this, m_spec.gridId, PageGridDesign(m_spec), Cell(GridRow(m_spec), 0, 1, 4));
    grid->setMinimumSize(kGridSize);
    WrapGridHeaders(*grid, 4);
    grid->onValidateEdit = [this](int col, int row, const std::string& text) { return BrokenRule(col, row, text); };
    // Must come before LoadData, which gets the grid through m_rows; without it the load would
    // return at once and the page would still be marked as loaded.
    m_rows.Attach(grid);
    SetGrid(&m_rows);
    m_cmdHandler.Attach(this, grid);
    // Puts both button pairs on their first button, so that LoadData starts from known choices.
    ShowChoices({});
    LoadData();
    // Comes after the load because sections are written from the grid once this is set; the grid
    // must hold the file's rows by then.
    SetLoaded();
    return true;
}

std::string CExpDataPage::BrokenRule(int col, int row, const std::string& text) const
{
    const auto i = static_cast<std::size_t>(col - 1);
    if (col < 1 || i >= m_spec.columns.size())
        return {};
    const ExpDataColumnSpec& c = m_spec.columns[i];
    // The part number leads back to the day's column: the ET page's end month, part 2 in column 5,
    // gives first = 4, so columns 4 to 6 are judged. The typed text stands in for the edited cell,
    // the other two parts come from the grid.
    if (c.datePart != 0) {
        // The typed part with the row's other two: a date the engine cannot take is refused here.
        const int first = col - (c.datePart - 1);
        std::string parts[3];
        for (int k = 0; k < 3; ++k)
            parts[k] = first + k == col ? text : m_rows.Value(first + k, row);
        const std::string why = DateProblem(parts[0], parts[1], parts[2]);
        return why.empty() ? std::string() : GetGrid()->RefusedEditText(col, row, text, why);
    }
    if (c.rule.empty())
        return {};
    // Harvest efficiency, held to 0 to 1, refuses 1.5 here but lets -99 pass.
    double value = 0;
    // An empty cell is written as the missing marker; no number is the cell type's refusal.
    if (ParseDouble(text, value) != NumberStatus::Ok || value == -99.0 ||
        (value >= c.ruleMin && value <= c.ruleMax))
        return {};
    return c.rule + "\nEnter -99 for missing data.";
}

void CExpDataPage::LoadData()
{
    CSpreadSheet3* grid = GetGrid();
    if (!grid)
        return;
    MeasurementRows read;
    read.choices = ShownChoices();
    for (std::size_t i = 0; i < m_spec.sections.size(); ++i) {
        const ExpDataSectionSpec& spec = m_spec.sections[i];
        const ExpDataSection* section = ReadSection(spec.part, spec.flagIndex);
        if (!section)
            continue;
        const std::vector<std::string> body = SectionBody(*section);
        // A merged page gathers all its sections into the same rows, with i telling which one is
        // added. Otherwise the result is replaced as a whole, choices included, which fits the
        // other pages as they own one section each.
        if (m_spec.rows == ExpDataRowKind::Merged)
            MergeSectionRows(m_spec, i, body, read.rows);
        else
            read = ReadMeasurementRows(m_spec, body, read.choices);
    }
    GridCore& core = grid->Core();
    // A section longer than the grid's row maximum is kept whole: rows left
    // out here would be missing from the file written on OK.
    if (int(read.rows.size()) > core.maxRows())
        core.setMaxRows(int(read.rows.size()));
    for (std::size_t i = 0; i < read.rows.size(); ++i)
        core.setRowValues(int(i) + 1, read.rows[i]);
    ShowChoices(read.choices);
}

std::size_t CExpDataPage::SectionIndex(int part, int flagIndex) const
{
    // The index is the distance of the found entry from the start of the table's sections. An
    // unknown section gives 0 as well, so callers ask SectionOf first.
    const ExpDataSectionSpec* s = SectionOf(part, flagIndex);
    return s ? std::size_t(s - m_spec.sections.data()) : 0;
}

const ExpDataSection* CExpDataPage::ReadSection(int part, int flagIndex)
{
    // Without data from a sheet, the file is read from m_folder at the first request and kept. The
    // flag is set before the read, so a read that finds nothing is not repeated; a folder set
    // later has no effect.
    if (!m_data) {
        if (!m_ownRead) {
            m_ownRead = true;
            m_ownData = ReadExpDataToEdit(m_folder).data;
        }
        return m_ownData.Find(part, flagIndex);
    }
    return m_data->Find(part, flagIndex);
}

bool CExpDataPage::HasSectionData(int part, int flagIndex)
{
    if (!SectionOf(part, flagIndex))
        return false;
    // Once loaded, the grid alone decides, so rows typed or cleared by the user count without a
    // new read.
    if (IsLoaded())
        return m_spec.rows == ExpDataRowKind::Merged ? HasMergedValues(m_rows, SectionIndex(part, flagIndex))
                                                     : m_rows.DataRowCount() > 0;
    return ReadSection(part, flagIndex) != nullptr;
}

void CExpDataPage::WriteSectionText(std::ostream& out, int part, int flagIndex)
{
    if (!SectionOf(part, flagIndex))
        return;
    const std::size_t section = SectionIndex(part, flagIndex);
    if (m_spec.rows == ExpDataRowKind::Merged && IsLoaded()) {
        WriteLines(out, {MeasurementHeaderLines(m_spec, section), MergedSectionBody(m_spec, section, m_rows)});
        return;
    }
    if (IsLoaded()) {
        // The choices to write also depend on the rows and may differ from the buttons, so the
        // buttons are set to what goes into the file.
        const MeasurementChoices choices = ChoicesForWriting(m_spec, m_rows, ShownChoices());
        ShowChoices(choices);
        WriteMeasurementSection(out, m_spec, m_rows, choices);
        return;
    }
    // Never shown: this page's header over the section's lines as they stand.
    if (const ExpDataSection* read = ReadSection(part, flagIndex))
        WriteLines(out, {MeasurementHeaderLines(m_spec, section), SectionBody(*read)});
}

} // namespace observed
