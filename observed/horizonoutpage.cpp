/*
 * Builds the depths page, fills its grid and variable list from "expdata.dat" or the scenario's
 * horizons, and gives the grid's depths back for checking and writing. OnInitDialog attaches the
 * grid to m_rows before it calls LoadData, since loading reaches the grid through GetGrid. The
 * folder and the site record have to be set before that, because LoadData reads both. Checking and
 * writing go through the same m_rows and Site(), so they see the user's current rows and the same
 * horizons.
 */
#include "observed/horizonoutpage.h"

#include "observed/expdataframe.h"
#include "observed/expdatasections.h"
#include "observed/horizondepths.h"
#include "platform/controls_lists.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"

#include <algorithm>
#include <fstream>
#include <ostream>

namespace observed {

namespace {

// The controls take column 1, rows 0 to 4; column 0 is left for the grid, which OnInitDialog
// places across the same five rows.
const DialogTemplate kHorizonOut{
    "Horizon.out Depths",
    {
        {IDC_STATIC, Ctl::Static,
         "Horizon.out reports simulated soil layer variables through time.\n\n"
         "The defaults are the initial soil profile horizon depths.",
         Sty::MultiLine, Cell(0, 1)},
        {IDC_STATIC, Ctl::Static,
         "The depths for this output file do not have to match experimental depths, and may have more depths "
         "provided than the experimental or horizon description depths.",
         Sty::MultiLine, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static,
         "Each depth must be greater than the previous and all depths must be less than the maximum depth "
         "specified in the initial soil profile description",
         Sty::MultiLine, Cell(2, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Soil Layer Variables Present", 0, Cell(3, 1)},
        {CExpData_HorizonOut::IDC_LAYER_VARIABLES, Ctl::List, "", Sty::Sorted, Cell(4, 1)},
    }};

GridDesign DepthGridDesign()
{
    return GridDesign{20, {{"Horizon Depths  (cm)", CellFormat::Float(2, 0, 99999.99), 14}}, false};
}

} // namespace

CExpData_HorizonOut::CExpData_HorizonOut() : CPropertyPage(IDD, kHorizonOut) {}

// Gives callers a record to read even when SetSite was not called or was given null, so none of
// them has to test the pointer.
const CMasterp& CExpData_HorizonOut::Site() const
{
    static const CMasterp kNoHorizons{};
    return m_site ? *m_site : kNoHorizons;
}

CListBox* CExpData_HorizonOut::LayerVariables() const
{
    return GetDlgItemAs<CListBox>(IDC_LAYER_VARIABLES);
}

bool CExpData_HorizonOut::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CSpreadSheet3* grid = CreateGridControl(*this, IDC_DEPTH_GRID, DepthGridDesign(), Cell(0, 0, 5, 1));
    grid->setMinimumSize(200, 360);
    grid->setMaximumWidth(240);
    WrapGridHeaders(*grid, 2);
    m_rows.Attach(grid);
    SetGrid(&m_rows);
    m_cmdHandler.Attach(this, grid);
    // LoadData only appends to the list, so it has to be empty beforehand.
    if (CListBox* list = LayerVariables())
        list->ResetContent();
    LoadData();
    SetLoaded();
    return true;
}

void CExpData_HorizonOut::FillDefaultDepths()
{
    CSpreadSheet3* grid = GetGrid();
    if (!grid)
        return;
    // Grid rows count from 1 and horizons from 0: horthk[0] goes to row 1.
    for (int h = 0; h < Site().HorizonCount(); ++h)
        grid->Core().setValue(1, h + 1, DefaultDepthText(Site().horthk[h]));
}

void CExpData_HorizonOut::LoadData()
{
    CListBox* list = LayerVariables();
    const std::string path = ExpDataFileToLoad(m_folder);
    std::ifstream in;
    if (!path.empty())
        (void)nivor::OpenFileStream(path, in); // unreadable: read as empty below
    HorizonOutRead read;
    // A stream that was not opened because the path is empty still tests true here; its first read
    // then fails and `read` keeps its defaults.
    if (in)
        read = ReadHorizonOut(in);
    // Only a missing block brings the horizon depths in. A block whose depths line is empty leaves
    // the grid empty, and depths beyond the grid's last row are not loaded.
    if (!read.hasDepthsBlock) {
        FillDefaultDepths();
    } else if (CSpreadSheet3* grid = GetGrid()) {
        for (std::size_t k = 0; k < read.depths.size() && int(k) < grid->GetMaxRows(); ++k)
            grid->Core().setValue(1, int(k) + 1, read.depths[k]);
    }
    if (!list)
        return;
    // `opened` tells an absent or cut-off file from one whose flags are all unset: the first gets
    // the notice, the second an empty list.
    if (!read.opened) {
        list->AddString("No Data Present");
        return;
    }
    for (const std::string& name : read.present)
        list->AddString(name);
}

// The error flag is set anew on each call, so a corrected grid clears it.
std::string CExpData_HorizonOut::CheckDateOrder()
{
    const std::string message = CheckHorizonDepths(m_rows, Site().HorizonCount(), Site().horthk);
    m_bHasErrors = !message.empty();
    return message;
}

std::vector<std::string> CExpData_HorizonOut::OutputDepths()
{
    // UpdateData works on the page's controls, which exist only once the page has been created.
    if (IsCreated())
        UpdateData(true);
    std::vector<std::string> texts;
    for (int r = 1; r <= m_rows.DataRowCount(); ++r)
        texts.push_back(m_rows.Value(1, r));
    return DepthsToWrite(texts, Site().HorizonCount(), Site().horthk);
}

void CExpData_HorizonOut::WriteDepthsBlock(std::ostream& out)
{
    out << JoinExpDataLines(DepthsBlockLines(OutputDepths()));
}

} // namespace observed
