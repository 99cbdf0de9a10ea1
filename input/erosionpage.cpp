/*
 * Edits a scenario's erosion inputs and prepares the text of "Grisel.dat" without writing it.
 * OnInitDialog fills m_values from the defaults or the file, FillGrids spreads the periods over
 * two grids, and column locks make the user enter periods from left to right. OnApply gathers
 * controls and grids into m_values, formats them and leaves the result in m_pending, which
 * SideFiles hands out for saving. Two members help decide whether OnApply makes a file: m_opened,
 * the page's content when opened or last applied, and m_unread, which marks a file that could not
 * be read.
 */
#include "input/erosionpage.h"

#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"

#include <cmath>
#include <utility>

using P10 = CMyPropertyPage10;

namespace {

const DialogTemplate kErosion{
    "Soil Erosion",
    {
        {IDC_STATIC, Ctl::GroupBox, "Field Properties", 0, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Total field area (ha)", 0, Cell(1, 0)},
        {P10::IDC_AREA, Ctl::Edit, "", Sty::Disabled, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "Slope of overland flow profile (deg)", 0, Cell(2, 0)},
        {P10::IDC_SLOPE, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::Static, "Field Drainage Area (ha)", 0, Cell(3, 0)},
        {P10::IDC_DRAINAGE_AREA, Ctl::Edit, "", 0, Cell(3, 1)},
        {IDC_STATIC, Ctl::Static, "Specifc surface area for clay particles (m^2/g)", 0, Cell(4, 0)},
        {P10::IDC_CLAY_AREA, Ctl::Edit, "", 0, Cell(4, 1)},
        {IDC_STATIC, Ctl::Static, "Length of Slope (m)", 0, Cell(5, 0)},
        {P10::IDC_SLOPE_LENGTH, Ctl::Edit, "", 0, Cell(5, 1)},
        {IDC_STATIC, Ctl::Static, "Soil erodibility for the slope  ((tons / ac) / English EI)", 0, Cell(6, 0)},
        {P10::IDC_ERODIBILITY, Ctl::Edit, "", 0, Cell(6, 1)},
        {P10::IDC_ENRICHMENT, Ctl::CheckBox, "Use Enrichment", 0, Cell(7, 0)},
        {IDC_STATIC, Ctl::Static, "Number of years", Sty::Hidden, Cell(8, 0)},
        {P10::IDC_YEARS, Ctl::Edit, "", Sty::Hidden | Sty::Disabled, Cell(8, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Annual Variation of Erodibility", 0, Cell(9, 0, 1, 2)},
    }};

constexpr WinColor kUnusedGrey = 8947848; // RGB 136, 136, 136

// Both grids get their columns from here, so a period has the same column number in each and one
// index serves for its date and its factors.
GridDesign PeriodGrid(int rows, const CellFormat& format)
{
    GridDesign d{rows, {}};
    for (int c = 1; c <= kErosionPeriods; ++c)
        d.columns.push_back({"CDATE " + std::to_string(c), format, 9});
    d.rowHeaderWidth = 11;
    return d;
}

// Three texts mean that a period has no date. The order check, the locks and the count in OnApply
// share this test, so they agree on which periods are in use.
bool Unused(const std::string& t) { return t.empty() || t == "-1" || t == "0"; }

// Text that is no integer gives -1, which lies before every day of the year, so such a date to the
// right of a valid one fails the order check.
int DayOf(const std::string& t)
{
    int v = -1;
    return ParseInt(t, v) == NumberStatus::Ok ? v : -1;
}

const char* const kFactorTips[kErosionFactors] = {
    "Soil Loss Ratio:\nRange (0.01 ... 1.0)\n", "Contouring Factor:\nRange (0.01 ... 1.0)\n",
    "Manning's \"n\":\nRange (0.01 ... 0.40)\n"};

// This spelling is used for a new file. Lookups pass it through FindPathNoCase, so an existing
// file with other capitals is found and keeps its own name.
std::string GriselPath(const std::string& scenarioDir) { return nivor::JoinPath(scenarioDir, "Grisel.dat"); }

} // namespace

CMyPropertyPage10::CMyPropertyPage10(ScenarioRecords& records, std::string scenarioDir, std::string databaseDir)
    : CPropertyPage(IDD, kErosion), m_scenarioDir(std::move(scenarioDir)), m_databaseDir(std::move(databaseDir)),
      m_records(records)
{
}

bool CMyPropertyPage10::OnInitDialog()
{
    m_area = m_records.masterp.area;
    // The record keeps the slope in radians and the page shows degrees: 0.0524 becomes about 3.
    // CheckSlope converts in the same way for its lower limit.
    const float fieldSlope = float(m_records.masterp.slope / kRadiansPerDegree);
    // The defaults go in first and are replaced only after the whole file was read well, so a
    // failing file cannot leave m_values half filled. A missing file is no error and simply keeps
    // the defaults.
    m_values = DefaultGrisel(fieldSlope);
    std::string text;
    const std::string path = nivor::FindPathNoCase(GriselPath(m_scenarioDir));
    m_unread = {"Grisel.dat", "erosion input", "erosion inputs", 0, {}};
    if (!path.empty()) {
        const nivor::FileResult read = nivor::ReadFileBytes(path, text);
        GriselData values;
        std::string error;
        if (!read.ok)
            error = read.error;
        else if (ReadGrisel(text, "Grisel.dat", values, error))
            m_values = values;
        if (!error.empty()) {
            // The page shows its defaults; the file is replaced only when the user agrees.
            m_unread.count = nivor::kWholeFileUnread;
            m_unread.error = error + "\nThe erosion inputs are shown with their defaults.";
        }
    }
    // m_values and m_enrichment must be complete before the base call, since the exchange copies
    // them into the controls.
    m_enrichment = m_values.enrichment ? 1 : 0;
    CPropertyPage::OnInitDialog();

    SetToolTip(IDC_DRAINAGE_AREA, "Drainage Area");
    SetToolTip(IDC_ERODIBILITY, "Erodibilty factor: Range( 0.005 ... 0.80 ) ! Units: (tons/ac)/English EI");

    m_dates = CreateGridControl(*this, IDC_DATES_GRID, PeriodGrid(1, CellFormat::Integer(-1, 366)), Cell(10, 0, 1, 2));
    m_dates->Core().setRowHeader(1, "Day of Year");
    m_dates->setMinimumSize(760, 60);
    m_factors = CreateGridControl(*this, IDC_FACTOR_GRID, PeriodGrid(kErosionFactors, CellFormat::Float(3, 0, 1)),
                                  Cell(11, 0, 1, 2));
    m_factors->setMinimumSize(760, 110);
    const char* rows[kErosionFactors] = {"CFACT", "PFACT", "NFACT"};
    for (int r = 1; r <= kErosionFactors; ++r)
        m_factors->Core().setRowHeader(r, rows[r - 1]);
    m_dates->onChange = [this](int col, int) { OnDateChanged(col); };
    m_factors->onTextTipFetch = [](int, int row, int&, int&, std::string& tip, bool& show) {
        // The row is tested before the lookup because row - 1 indexes the tips; other rows get an
        // empty text.
        tip = row >= 1 && row <= kErosionFactors ? kFactorTips[row - 1] : "";
        show = row > 0;
    };
    FillGrids();

    OnKillFocus(IDC_ERODIBILITY, [this] { CheckErodibility(); });
    OnKillFocus(IDC_DRAINAGE_AREA, [this] { CheckDrainageArea(); });
    OnKillFocus(IDC_SLOPE, [this] { CheckSlope(); });
    OnKillFocus(IDC_SLOPE_LENGTH, [this] { CheckSlopeLength(); });
    // Taken once the edits and grids are filled; any earlier, and an untouched page would differ
    // from it and count as changed.
    m_opened = PageState();
    ShowUnreadOnOpen(this, m_unread, false);
    return true;
}

std::string CMyPropertyPage10::PageState() const
{
    // The field area comes from the site record, which the sheet's first
    // page may have changed: a new area is a change to write.
    std::string state =
        std::to_string(m_records.masterp.area) + "\n" + std::to_string(IsDlgButtonChecked(IDC_ENRICHMENT));
    // The comparison is of texts, not numbers, so 1.0 retyped as 1 counts as a change.
    for (int id : {IDC_SLOPE, IDC_DRAINAGE_AREA, IDC_CLAY_AREA, IDC_SLOPE_LENGTH, IDC_ERODIBILITY})
        state += "\n" + GetDlgItemText(id);
    return state + "\n" + m_dates->Core().tabText() + "\n" + m_factors->Core().tabText();
}

void CMyPropertyPage10::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_AREA, m_area);
    DDX_Text(pDX, IDC_CLAY_AREA, m_values.clayArea);
    // As in MFC, a range check belongs directly after the exchange of its own field, because a
    // failure is reported against the control exchanged last.
    DDV_MinMaxFloat(pDX, m_values.clayArea, 0, 1000);
    // Drainage area, slope and erodibility get no range check here: their kill-focus checks call
    // this exchange first and then correct the value, which a refusal here would prevent.
    DDX_Text(pDX, IDC_DRAINAGE_AREA, m_values.drainageArea);
    DDX_Text(pDX, IDC_SLOPE_LENGTH, m_values.slopeLength);
    DDV_MinMaxFloat(pDX, m_values.slopeLength, 0.001f, 10000);
    DDX_Text(pDX, IDC_SLOPE, m_values.slopeDegrees);
    DDX_Text(pDX, IDC_ERODIBILITY, m_values.erodibility);
    DDX_Check(pDX, IDC_ENRICHMENT, m_enrichment);
}

void CMyPropertyPage10::SetPeriodLocked(CSpreadSheet3* grid, int col, bool locked)
{
    const GridBlock column{col, -1, col, -1};
    grid->Core().setLock(column, locked);
    grid->Core().setBackColor(column, locked ? kUnusedGrey : kWhite);
}

void CMyPropertyPage10::FillGrids()
{
    GridCore& d = m_dates->Core();
    GridCore& f = m_factors->Core();
    // With three periods in use, dates 1 to 3 are shown and the rest read -1. Date column 4 stays
    // open for the next entry and 5 to 10 are locked, while the factor columns are locked from 4
    // on.
    const int periods = m_values.Periods();
    for (int c = 1; c <= kErosionPeriods; ++c) {
        const std::string& date = m_values.dates[std::size_t(c - 1)];
        d.setValue(c, 1, c <= periods ? date : "-1");
        // The period after the last one in use may be entered next.
        SetPeriodLocked(m_dates, c, c > periods + 1);
        for (int r = 1; r <= kErosionFactors; ++r)
            f.setValue(c, r, m_values.factors[std::size_t(r - 1)][std::size_t(c - 1)]);
        SetPeriodLocked(m_factors, c, c > periods);
    }
    // The first period's start is fixed once it is in use; a file without a
    // period leaves it open, or no period could ever be entered.
    if (periods > 0) {
        SetPeriodLocked(m_dates, 1, true);
        // This column is locked but in use, so it must not keep the grey that SetPeriodLocked
        // gives to unused ones.
        m_dates->Core().setBackColor(GridBlock{1, -1, 1, -1}, kWhite);
    }
}

void CMyPropertyPage10::OnDateChanged(int a)
{
    // Checks the neighbouring dates up to the changed column, then opens or closes what depends on
    // it. With dates 1, 120 and 100 and column 3 changed, the first pair passes and the second
    // fails: column 3 goes back to -1, dates 4 to 10 and factors 3 to 10 are locked.
    GridCore& d = m_dates->Core();
    for (int c = 1; c < a; ++c) {
        const std::string left = d.value(c, 1), right = d.value(c + 1, 1);
        // Days must rise strictly, so two equal dates fail as well. A pair with an unused side has
        // nothing to compare and is passed over.
        if (Unused(left) || Unused(right) || DayOf(left) < DayOf(right))
            continue;
        NivorMessageBox(this, "Dates must be consecutive", "NIVOR2", MB_OK | MB_ICONWARNING);
        d.setValue(c + 1, 1, "-1");
        for (int k = a + 1; k <= kErosionPeriods; ++k)
            SetPeriodLocked(m_dates, k, true);
        for (int k = a; k <= kErosionPeriods; ++k)
            SetPeriodLocked(m_factors, k, true);
        return;
    }
    // A date opens its own factors and the next date column; clearing it closes both again.
    const bool unused = Unused(d.value(a, 1));
    SetPeriodLocked(m_factors, a, unused);
    if (a < kErosionPeriods)
        SetPeriodLocked(m_dates, a + 1, unused);
}

void CMyPropertyPage10::Correct(int id, float& member, float value, const std::string& text, const std::string& message)
{
    NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONERROR);
    // Member and control are both set: with the member alone corrected, the next exchange would
    // bring the refused text back from the edit.
    member = value;
    SetDlgItemText(id, text);
}

void CMyPropertyPage10::CheckErodibility()
{
    // An empty edit is left for the user to fill. UpdateData takes in the whole page, so a value
    // refused in another field ends this check too.
    if (GetDlgItemText(IDC_ERODIBILITY).empty() || !UpdateData(true))
        return;
    // The limits are float literals because the member is a float: 0.8 as a float lies slightly
    // above 0.8 as a double, so a double limit would reject the limit itself.
    if (m_values.erodibility < 0.005f)
        Correct(IDC_ERODIBILITY, m_values.erodibility, 0.005f, "0.005", "Erodibility factor must be greater than 0.005");
    else if (m_values.erodibility > 0.8f)
        Correct(IDC_ERODIBILITY, m_values.erodibility, 0.8f, "0.80", "Erodibility factor must be less than 0.80");
}

void CMyPropertyPage10::CheckDrainageArea()
{
    if (GetDlgItemText(IDC_DRAINAGE_AREA).empty() || !UpdateData(true))
        return;
    // With a field area of 10, an entry of -1 becomes 0 and 12 becomes 10; both bounds themselves
    // are accepted.
    if (m_values.drainageArea < 0)
        Correct(IDC_DRAINAGE_AREA, m_values.drainageArea, 0, "0.0", "Field Drainage Area must be greater or equal to 0.");
    else if (m_values.drainageArea > m_area)
        Correct(IDC_DRAINAGE_AREA, m_values.drainageArea, m_area, DdxFloatText(m_area),
                "Field Drainage Area must be less than or equal to the total field area.");
}

void CMyPropertyPage10::CheckSlope()
{
    if (GetDlgItemText(IDC_SLOPE).empty() || !UpdateData(true))
        return;
    const float fieldSlope = float(m_records.masterp.slope / kRadiansPerDegree);
    // The tolerance lets through differences from rounding to text: with a field slope of 3, an
    // entry of 2.99995 stays and 2.9 is raised to 3.
    if (fieldSlope - m_values.slopeDegrees > 0.0001f)
        Correct(IDC_SLOPE, m_values.slopeDegrees, fieldSlope, DdxFloatText(fieldSlope),
                "Slope must be greater or equal to the field slope.");
}

void CMyPropertyPage10::CheckSlopeLength()
{
    if (GetDlgItemText(IDC_SLOPE_LENGTH).empty())
        return;
    // The exchange would refuse the value first: read it alone.
    float v = 0;
    // An entry of 0 or -5 becomes 1. Text that is no number is left to the exchange.
    if (ParseFloat(GetDlgItemText(IDC_SLOPE_LENGTH), v) == NumberStatus::Ok && v < 0.0001f)
        Correct(IDC_SLOPE_LENGTH, m_values.slopeLength, 1, "1.0", "Slope length must be greater than 0.");
}

bool CMyPropertyPage10::OnApply()
{
    if (!UpdateData(true))
        return false;
    // Without a file there is nothing to keep: OK writes the page's values.
    const bool noFile = nivor::FindPathNoCase(GriselPath(m_scenarioDir)).empty();
    switch (AskBeforeSideFileSave(this, m_unread, noFile || PageState() != m_opened)) {
    case SaveStep::StayOpen:
        return false;
    // m_pending is not cleared on this way out, so a file made by an earlier Apply is still handed
    // to the save.
    case SaveStep::LeaveFile:
        // Nothing changed: the file stays byte for byte.
        CPropertyPage::OnOK();
        return true;
    case SaveStep::Write:
        break;
    }
    m_values.enrichment = m_enrichment != 0;
    const GridCore& d = m_dates->Core();
    const GridCore& f = m_factors->Core();
    int dated = 0;
    for (int c = 1; c <= kErosionPeriods; ++c) {
        // An emptied date cell is stored as "-1", the same text FillGrids shows for a period not
        // in use.
        m_values.dates[std::size_t(c - 1)] = d.value(c, 1).empty() ? "-1" : d.value(c, 1);
        if (!Unused(d.value(c, 1)))
            ++dated;
        for (int r = 1; r <= kErosionFactors; ++r)
            m_values.factors[std::size_t(r - 1)][std::size_t(c - 1)] = f.value(c, r);
    }
    bool chopped = false;
    const int periods = WrittenPeriods(dated, f.dataColCount(), f.dataRowCount(), chopped);

    // The old file's comment lines stay; a new file takes the database's.
    std::string old;
    std::vector<std::string> header;
    const std::string existing = nivor::FindPathNoCase(GriselPath(m_scenarioDir));
    // A file that exists but cannot be read now takes the database's header, just as a missing one
    // does.
    if (!existing.empty() && nivor::ReadFileBytes(existing, old).ok) {
        header = GriselHeader(old);
    } else {
        const std::string hdr = nivor::FindPathNoCase(nivor::JoinPath(m_databaseDir, "Headers/GRISEL.hdr"));
        // Only empty lines at the end are dropped, those between comment lines stay. With no
        // header file found, the header stays empty.
        if (!hdr.empty() && nivor::ReadTextLines(hdr, header).ok)
            while (!header.empty() && header.back().empty())
                header.pop_back();
    }
    if (chopped)
        NivorMessageBox(this, kChoppedDatesMessage, "NIVOR2", MB_OK);
    // Written with the sheet's store images on OK: a save that fails leaves
    // neither, and Cancel after Apply leaves the file as it was.
    m_pending = SideFile{existing.empty() ? GriselPath(m_scenarioDir) : existing,
                         FormatGrisel(m_values, m_area, periods, header)};
    // The user's answer holds: a later OK after this Apply has nothing
    // unread to ask about and nothing new to make.
    m_unread.count = 0;
    m_opened = PageState();
    CPropertyPage::OnOK();
    return true;
}

std::vector<SideFile> CMyPropertyPage10::SideFiles() const
{
    // Hands out a copy and leaves m_pending as it is, so asking twice gives the same file.
    return m_pending ? std::vector<SideFile>{*m_pending} : std::vector<SideFile>{};
}
