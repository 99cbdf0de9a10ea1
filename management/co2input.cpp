#include "management/co2input.h"

#include "management/yearco2file.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

#include <algorithm>

namespace {

const DialogTemplate kCo2{
    "CO2 Input",
    {
        {IDC_STATIC, Ctl::Static, "Enter CO2 (ppm) for each year"},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel", Sty::SameRow},
        {CCO2Input::IDC_DELETE_ROW, Ctl::Button, "Delete Row", Sty::SameRow},
        {CCO2Input::IDC_DELETE_ALL, Ctl::Button, "Delete All", Sty::SameRow},
    }};

const GridDesign kCo2Grid{kMaxCo2Years,
                          {{"Year", CellFormat::Float(0, 1000, 3000), 10},
                           {"CO2 (ppm)", CellFormat::Float(0, 100, 2000), 10}}};

constexpr const char* kFileName = "yearco2.dat";

std::string YearCo2Path()
{
    const std::string path = nivor::JoinPath(g_strScenarioDir, kFileName);
    const std::string existing = nivor::FindPathNoCase(path);
    return existing.empty() ? path : existing;
}

} // namespace

CCO2Input::CCO2Input(QWidget* parent) : CDialog(IDD, kCo2, parent) {}

bool CCO2Input::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, kCo2Grid, Cell(1, 0, 1, 4));
    m_grid->setMinimumSize(300, 360);
    for (int i = 0; i < g_masterm.Co2SeriesEntries(); ++i)
        m_grid->Core().setRowValues(i + 1, {IntToStr(g_masterm.co2SeriesYear[i]), IntToStr(g_masterm.co2SeriesValue[i])});
    m_grid->onDblClick = [this](int col, int row) {
        if (row == 0 && col >= 1)
            m_grid->Sort(1, 1, m_grid->GetDataColCnt(), m_grid->GetDataRowCnt(), col, true);
    };
    OnClicked(IDC_DELETE_ROW, [this] { OnDeleteRows(); });
    OnClicked(IDC_DELETE_ALL, [this] { OnDeleteAll(); });
    ReadYearCo2();
    return true;
}

void CCO2Input::ReadYearCo2()
{
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(g_strScenarioDir, kFileName));
    if (path.empty())
        return;
    std::string text, error;
    const nivor::FileResult read = nivor::ReadFileBytes(path, text);
    std::vector<Co2Line> lines;
    if (!read.ok)
        error = read.error;
    else
        ::ReadYearCo2(text, kFileName, lines, error);
    for (const Co2Line& l : lines)
        m_grid->Core().setRowValues(l.row, {IntToStr(l.value.year), IntToStr(l.value.ppm)});
    if (!error.empty())
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
}

void CCO2Input::OnDeleteRows()
{
    const int r1 = m_grid->GetSelBlockRow(), r2 = m_grid->GetSelBlockRow2();
    if (r1 < 1 || r2 < 1)
        return;
    if (NivorMessageBox(this, "Ok to delete rows?", "NIVOR2", MB_YESNO) == IDYES)
        m_grid->Core().deleteRows(std::min(r1, r2), std::max(r1, r2));
}

void CCO2Input::OnDeleteAll()
{
    if (NivorMessageBox(this, "Ok to Clear All your data", "NIVOR2", MB_YESNO) == IDYES)
        m_grid->Core().clearAll();
}

void CCO2Input::OnOK()
{
    GridCore& g = m_grid->Core();
    if (g.dataRowCount() > 1)
        m_grid->Sort(1, 1, g.maxCols(), g.dataRowCount(), 1, true);
    std::vector<Co2Cells> rows;
    for (int r = 1; r <= g.dataRowCount(); ++r)
        rows.push_back({g.value(1, r), g.value(2, r)});
    std::vector<Co2Year> years;
    std::string message;
    if (!Co2YearsFromCells(rows, years, message)) {
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The file first: when it cannot be written the old one stays, and so
    // does the record, with the dialog open on the user's rows.
    const std::string path = YearCo2Path();
    nivor::FileResult done{true, {}};
    if (years.empty()) {
        if (nivor::PathExists(path))
            done = nivor::DeleteOneFile(path);
    } else {
        done = nivor::WriteFileAtomic(path, FormatYearCo2(years));
    }
    if (!done.ok) {
        NivorMessageBox(this, "The CO2 series was not saved: " + done.error, "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    StoreCo2Years(years, g_masterm);
    EndDialog(IDOK);
}
