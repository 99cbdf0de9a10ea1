/*
 * Carries the user's choice of graphs from the comparison file to chart windows. Choosing a
 * category refills the available list and m_mapGraphTitles; Add copies a name with its title into
 * m_mapChosenGraphs, which outlives the next change of category. OK then takes the graph list
 * entry by entry, lets the derived dialog's WritePlotFile make the file, and displays it.
 * m_strPlotFile and m_strGraphName hold the entry being worked on and change with each one.
 */
#include "runs/comp2expgraphdialog.h"

#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "runs/comp2expplotfiles.h"
#include "runs/plotfiledisplay.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

CComp2ExpGraphDialog::CComp2ExpGraphDialog(int idd, const DialogTemplate& t, Comp2ExpDialogIds ids, QWidget* parent,
                                           std::string folder)
    : CDialog(idd, t, parent), CComp2ExpGraphTools(std::move(folder)), m_ids(ids)
{
}

bool CComp2ExpGraphDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    OnSelChange(m_ids.category, [this] { OnCbnSelchangeCategory(); });
    OnClicked(m_ids.add, [this] { OnBnClickedAdd(); });
    OnClicked(m_ids.remove, [this] { OnBnClickedRemove(); });
    ResetLists();
    return true;
}

void CComp2ExpGraphDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, m_ids.category, m_strCategory);
}

void CComp2ExpGraphDialog::ResetLists()
{
    GetDlgItemAs<CListBox>(m_ids.available)->ResetContent();
    GetDlgItemAs<CListBox>(m_ids.graphList)->ResetContent();
    auto* combo = GetDlgItemAs<CComboBox>(m_ids.category);
    combo->ResetContent();
    for (const std::string& c : ListCategories())
        if (combo->FindString(-1, c) == CB_ERR)
            combo->AddString(c);
    // Nothing is preselected, so the available list stays empty until a category is picked.
    combo->SetCurSel(-1);
}

// Leaves the graph list alone, so it can mix graphs of several categories. Without a selection the
// category is "", which FillGraphList answers with an empty list.
void CComp2ExpGraphDialog::OnCbnSelchangeCategory()
{
    const auto* combo = GetDlgItemAs<CComboBox>(m_ids.category);
    const int sel = combo->GetCurSel();
    m_strCategory = sel >= 0 ? combo->GetLBText(sel) : std::string();
    auto* available = GetDlgItemAs<CListBox>(m_ids.available);
    available->ResetContent();
    for (const std::string& name : FillGraphList(m_strCategory))
        available->AddString(name);
}

void CComp2ExpGraphDialog::OnBnClickedAdd()
{
    const auto* available = GetDlgItemAs<CListBox>(m_ids.available);
    auto* graphs = GetDlgItemAs<CListBox>(m_ids.graphList);
    for (int i : available->GetSelItems()) {
        const std::string name = available->GetText(i);
        if (graphs->FindStringExact(-1, name) != LB_ERR)
            continue;
        graphs->AddString(name);
        // "N in Tile Flow" and the three pesticide names have no entry in m_mapGraphTitles and are
        // stored with an empty title; ReadScalarSection recognises them by name before it looks at
        // titles.
        const auto t = m_mapGraphTitles.find(name);
        m_mapChosenGraphs[name] = t == m_mapGraphTitles.end() ? std::string() : t->second;
    }
}

void CComp2ExpGraphDialog::OnBnClickedRemove()
{
    auto* graphs = GetDlgItemAs<CListBox>(m_ids.graphList);
    std::vector<std::string> names;
    for (int i : graphs->GetSelItems())
        names.push_back(graphs->GetText(i));
    // Works by name, because each deletion shifts the indexes after it: with 1 and 2 selected,
    // deleting 1 moves the other to 1.
    for (const std::string& name : names) {
        const int at = graphs->FindStringExact(-1, name);
        if (at != LB_ERR)
            graphs->DeleteString(at);
        m_mapChosenGraphs.erase(name);
    }
}

CComp2ExpGraphDialog::~CComp2ExpGraphDialog()
{
    // The charts read their columns when they opened: nothing here is needed after.
    if (!m_strWorkDir.empty())
        (void)nivor::DeleteFolderTree(m_strWorkDir);
}

void CComp2ExpGraphDialog::OnBnClickedOk()
{
    const auto* graphs = GetDlgItemAs<CListBox>(m_ids.graphList);
    if (graphs->GetCount() == 0) {
        NivorMessageBox(this, "Error: No graphs selected.", "NIVOR2", MB_OK);
        return;
    }
    // The plot and column files go to a folder of the charts' own, never into
    // the scenario's, where a run may be writing its own plot files.
    if (m_strWorkDir.empty())
        m_strWorkDir = nivor::MakeTemporaryFolder("nivor2-chart-");
    if (m_strWorkDir.empty()) {
        NivorMessageBox(this, "No folder for the charts' files could be made in the temporary folder.", "NIVOR2",
                        MB_OK | MB_ICONERROR);
        return;
    }
    // The display gets the dialog's parent, not the dialog, which ends below.
    CPlotFileDisplay display(parentWidget(), m_strWorkDir, nivor::PathName(Folder()));
    m_nCharts = 0;
    for (int i = 0; i < graphs->GetCount(); ++i) {
        m_strGraphName = graphs->GetText(i);
        // Set afresh for each graph, since ReadGraph may have moved it for the one before. Display
        // must come after WritePlotFile to get the path as that call left it.
        m_strPlotFile = nivor::JoinPath(m_strWorkDir, m_strGraphName + ".plt");
        if (WritePlotFile(m_strGraphName))
            m_nCharts += display.Display(m_strPlotFile, m_strGraphName, false);
    }
    // The dialog closes even when no graph had anything to draw; ChartsOpened() then gives 0.
    EndDialog(IDOK);
}

// Titles come from m_mapChosenGraphs, so a graph of a category no longer shown is still found.
// Without a result, m_strPlotFile and m_nRows keep their old values.
std::optional<ComparisonRows> CComp2ExpGraphDialog::ReadGraph(const std::string& graphName)
{
    std::optional<ComparisonRows> rows = IsLayerGraph(graphName) ? ReadLayerSection(graphName, m_mapChosenGraphs)
                                                                  : ReadScalarSection(graphName, m_mapChosenGraphs);
    if (rows) {
        m_strPlotFile = GraphPlotPath(m_strWorkDir, graphName, *rows);
        m_nRows = static_cast<int>(rows->count);
    }
    return rows;
}

bool CComp2ExpGraphDialog::SavePlotFile(const std::string& text)
{
    const nivor::FileResult r = nivor::WriteFileAtomic(m_strPlotFile, text);
    if (!r.ok)
        NivorMessageBox(this, "The plot file could not be written.\n" + r.error, "NIVOR2", MB_OK | MB_ICONERROR);
    return r.ok;
}
