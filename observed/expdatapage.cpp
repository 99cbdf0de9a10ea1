#include "observed/expdatapage.h"

#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"

#include <QFontDatabase>

#include <fstream>
#include <ostream>

namespace observed {

int SpreadSheetRows::DataRowCount() const
{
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

enum : int { IDC_PAGE_NOTE = 2600, IDC_KEPT_LINES = 2601 };

DialogTemplate PageTemplate(const ExpDataPageSpec& spec)
{
    std::string note;
    for (const std::string& line : spec.notes)
        note += (note.empty() ? "" : "\n") + line;
    if (!spec.columns.empty())
        return DialogTemplate{spec.tabCaption, {{IDC_PAGE_NOTE, Ctl::Static, note, Sty::MultiLine, Cell(0, 0)}}};
    return DialogTemplate{
        spec.tabCaption,
        {{IDC_PAGE_NOTE, Ctl::Static,
          "The measurements of this page are kept as they stand in the scenario's \"expdata.dat\":\n"
          "they are written back unchanged when the sheet closes with OK.",
          Sty::MultiLine, Cell(0, 0)},
         {IDC_KEPT_LINES, Ctl::Edit, "", Sty::MultiLine | Sty::ReadOnly, Cell(1, 0)}}};
}

GridDesign PageGridDesign(const ExpDataPageSpec& spec)
{
    GridDesign design(spec.maxRows > 0 ? spec.maxRows : 1);
    for (const ExpDataColumnSpec& c : spec.columns)
        design.columns.push_back({c.header, c.type == 'i' ? CellFormat::Integer(c.min, c.max)
                                                          : CellFormat::Float(c.decimals, c.min, c.max),
                                  10});
    return design;
}

void WriteLines(std::ostream& out, const ExpDataSectionLines& s)
{
    for (const std::string& l : s.header)
        out << l << kLineEnd;
    for (const std::string& l : s.body)
        out << l << kLineEnd;
}

} // namespace

CExpDataPage::CExpDataPage(const ExpDataPageSpec& spec) : CPropertyPage(spec.dialogId, PageTemplate(spec)), m_spec(spec)
{
    SetKind(spec.kind);
    SetTitle(spec.title);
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
    if (!m_spec.columns.empty()) {
        CSpreadSheet3* grid = CreateGridControl(*this, m_spec.gridId, PageGridDesign(m_spec), Cell(1, 0));
        grid->setMinimumSize(640, 320);
        WrapGridHeaders(*grid, 3);
        m_rows.Attach(grid);
        SetGrid(&m_rows);
        m_cmdHandler.Attach(this, grid);
    }
    LoadData();
    SetLoaded();
    ShowKeptSections();
    return true;
}

void CExpDataPage::ShowKeptSections()
{
    CWnd* view = GetDlgItem(IDC_KEPT_LINES);
    if (!view || !view->widget())
        return;
    view->widget()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->widget()->setMinimumSize(640, 320);
    std::string text;
    for (const auto& [key, lines] : m_kept) {
        for (const std::string& l : lines.header)
            text += l + "\n";
        for (const std::string& l : lines.body)
            text += l + "\n";
    }
    view->SetWindowText(text.empty() ? "No Data Present" : text);
}

void CExpDataPage::LoadData()
{
    m_kept.clear();
    m_keptFromFile = true;
    const std::string path = ExpDataFileToLoad(m_folder);
    if (path.empty())
        return;
    for (const ExpDataSectionSpec& s : m_spec.sections) {
        std::ifstream in(path, std::ios::binary);
        ExpDataSectionLines lines;
        if (in && ReadExpDataSection(in, s.part, s.flagIndex, lines))
            m_kept[{s.part, s.flagIndex}] = std::move(lines);
    }
}

const ExpDataSectionLines* CExpDataPage::KeptSection(int part, int flagIndex)
{
    if (!m_keptFromFile) {
        // Never shown: the sections as "expdata.dat" holds them now.
        m_keptFromFile = true;
        const std::string path = ExpDataFileToCopy(m_folder);
        for (const ExpDataSectionSpec& s : m_spec.sections) {
            std::ifstream in(path, std::ios::binary);
            ExpDataSectionLines lines;
            if (!path.empty() && in && ReadExpDataSection(in, s.part, s.flagIndex, lines))
                m_kept[{s.part, s.flagIndex}] = std::move(lines);
        }
    }
    const auto it = m_kept.find({part, flagIndex});
    return it == m_kept.end() ? nullptr : &it->second;
}

bool CExpDataPage::HasSectionData(int part, int flagIndex)
{
    return SectionOf(part, flagIndex) && KeptSection(part, flagIndex);
}

void CExpDataPage::WriteSectionText(std::ostream& out, int part, int flagIndex)
{
    if (const ExpDataSectionLines* s = SectionOf(part, flagIndex) ? KeptSection(part, flagIndex) : nullptr)
        WriteLines(out, *s);
}

} // namespace observed
