/*
 * Lists the entries of the uncertainty result files and turns each selected one into a histogram
 * plot file that is then displayed. OnInitDialog binds the button and fills both lists; a click
 * runs OnPlot, which calls WritePlotFile for one entry after another. The two share m_strPlotPath:
 * OnPlot sets it first, and WritePlotFile writes to it. Problems met while filling go to the
 * page's note, while plotting reports its problems in message boxes.
 */
#include "estimation/outputresultspage.h"

#include "estimation/uncertaintyplots.h"
#include "platform/controls_lists.h"
#include "platform/openboxes.h"
#include "platform/pagenote.h"
#include "platform/propertysheet.h"
#include "runs/comp2expgraphtools.h"
#include "runs/plotfiledisplay.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/workbenchdirs.h"

namespace {

constexpr int kParameterList = 1982;
constexpr int kOutputList = 1981;
constexpr int kPlotButton = 1965;

const DialogTemplate kOutputPage{"Output Results", {
    {IDC_STATIC, Ctl::GroupBox, "Input Parameters", 0, At(10, 8, 300, 340)},
    {kParameterList, Ctl::List, "", Sty::MultiSel, At(22, 30, 276, 306)},
    {IDC_STATIC, Ctl::GroupBox, "Outputs", 0, At(330, 8, 300, 340)},
    {kOutputList, Ctl::List, "", Sty::MultiSel, At(342, 30, 276, 306)},
    {kPlotButton, Ctl::Button, "Generate Graphs", 0, At(255, 360, 130, 28)},
    {CPEST_Run_Uncertainty_Results2::IDC_NOTE, Ctl::Static, "", Sty::MultiLine | Sty::Hidden, At(10, 396, 620, 110)},
}};

// Follows the "Couldn't read" lines of the note, which each end in a line break, so it needs none
// of its own in front.
const char kRunFirst[] = "Run uncertainty parameter sets to generate uncertainty";

// The text of a file of the scenario's calibration folder; false (and why in
// `error`, "path: reason") when it cannot be read.
bool readPestFile(const std::string& scenarioDir, const std::string& name, std::string& text, std::string* error = nullptr)
{
    const nivor::FileResult r = nivor::ReadFileBytes(nivor::PestFile(scenarioDir, name), text);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

// Looks in the scenario folder itself, not in its calibration folder, and ignores the case of the
// name. A missing file and an unreadable one both give false.
bool readComparison(const std::string& scenarioDir, std::string& text)
{
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(scenarioDir, "COMP2EXP.OUT"));
    return !path.empty() && nivor::ReadFileBytes(path, text).ok;
}

std::string noComparisonText(const std::string& scenarioDir)
{
    return MissingComparisonText(scenarioDir);
}

} // namespace

// The path depends only on the folder and the entry, so plotting an entry again targets the same
// file.
std::string HistogramPlotPath(const std::string& scenarioDir, const std::string& entry)
{
    return nivor::PestFile(scenarioDir, nivor::PlotFileBaseName(entry) + ".plt");
}

CPEST_Run_Uncertainty_Results2::CPEST_Run_Uncertainty_Results2(std::string scenarioDir)
    : CPropertyPage(349, kOutputPage), m_scenarioDir(std::move(scenarioDir))
{
}

// No fields to exchange: OnPlot reads the selection straight from the list boxes.
void CPEST_Run_Uncertainty_Results2::DoDataExchange(CDataExchange*) {}

bool CPEST_Run_Uncertainty_Results2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    OnClicked(kPlotButton, [this] { OnPlot(); });
    FillLists();
    return true;
}

void CPEST_Run_Uncertainty_Results2::FillLists()
{
    CListBox* parameters = GetDlgItemAs<CListBox>(kParameterList);
    CListBox* outputs = GetDlgItemAs<CListBox>(kOutputList);
    if (!parameters || !outputs)
        return;
    // Filled when the page is shown: what it cannot list is told on the page.
    parameters->ResetContent();
    // Clearing both lists first lets FillLists run again without doubling entries, and leaves a
    // list empty when its file cannot be read.
    outputs->ResetContent();
    std::string note;
    std::string text, error;
    if (!readPestFile(m_scenarioDir, "params.unc", text, &error)) {
        note += "Couldn't read " + error + "\n";
    } else {
        for (const std::string& e : nivor::ParameterEntries(text))
            parameters->AddString(e);
    }
    std::string comparison;
    bool comparisonMissing = false;
    if (!readPestFile(m_scenarioDir, "output.unc", text, &error)) {
        note += "Couldn't read " + error + "\n";
    } else {
        bool soilWater = false;
        for (const std::string& e : nivor::OutputEntries(text, soilWater))
            outputs->AddString(e);
        // OutputEntries sets soilWater while the loop's range is built, so the flag counts only
        // from here on. Without soil water the comparison file is neither read nor reported
        // missing.
        comparisonMissing = soilWater && !readComparison(m_scenarioDir, comparison);
        // Soil water is listed once per observation date.
        std::vector<std::string> dates;
        if (soilWater && !comparisonMissing)
            nivor::ObservationDates(comparison, "soilwat", dates);
        // WritePlotFile recognises these entries by the "soilwat" in their text, so the prefix
        // must keep that word.
        for (const std::string& d : dates)
            outputs->AddString("soilwat: " + d);
    }
    if (!note.empty())
        note += kRunFirst;
    // The line break is added only after earlier text. With "params.unc" unreadable and the
    // comparison missing, the note holds the read error, the run-first hint and then this text.
    if (comparisonMissing)
        note += (note.empty() ? "" : "\n") + noComparisonText(m_scenarioDir);
    showNote(note);
}

void CPEST_Run_Uncertainty_Results2::showNote(const std::string& text)
{
    ShowNote(*this, IDC_NOTE, text);
}

// Returns false only when the plot file itself cannot be written. If the data cannot be counted, a
// file without a histogram is still written and the result is true.
bool CPEST_Run_Uncertainty_Results2::WritePlotFile(const std::string& source, const std::string& entry)
{
    const bool fromOutputs = source == "output.unc";
    const nivor::HistogramPlotKind kind = nivor::PlotKindOf(fromOutputs, entry);
    std::string comparison;
    std::vector<std::string> dates;
    bool haveDates = false;
    const bool soilWater = entry.find("soilwat") != std::string::npos;
    // Soil water needs the observation dates to pick its columns, even when its plot kind is not
    // Date.
    if (kind == nivor::HistogramPlotKind::Date || soilWater) {
        if (!readComparison(m_scenarioDir, comparison))
            NivorMessageBox(this, noComparisonText(m_scenarioDir), "NIVOR2", MB_OK);
        else
            haveDates = nivor::ObservationDates(comparison, entry, dates);
    }
    nivor::Histogram histogram;
    bool counted = false;
    std::string text, error;
    // A Date plot without dates skips reading the source, so its file is written with a null
    // histogram.
    const bool dateless = kind == nivor::HistogramPlotKind::Date && !haveDates;
    if (!dateless && readPestFile(m_scenarioDir, source, text)) {
        std::vector<std::vector<double>> columns;
        const std::string label = nivor::PestRelative(m_scenarioDir, source);
        const bool read = soilWater ? nivor::SoilWaterColumns(text, label, entry, dates, columns, error)
                                    : nivor::EntryColumns(text, label, entry, columns, error);
        if (read) {
            histogram = nivor::ComputeHistogram(columns);
            counted = !histogram.edges.empty();
            m_nSeries = static_cast<int>(columns.size());
            // Edges enclose the buckets, so 11 edges make 10 buckets.
            m_nBuckets = static_cast<int>(histogram.edges.size()) - 1;
        }
    }
    const nivor::FileResult r =
        nivor::WriteFileAtomic(m_strPlotPath, nivor::HistogramPlotText(kind, entry, dates, counted ? &histogram : nullptr));
    if (!r.ok) {
        NivorMessageBox(this, r.error, "NIVOR2", MB_OK | MB_ICONWARNING);
        return false;
    }
    // Reported after the write, so a reading error does not keep the plot file from being made.
    if (!error.empty())
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONWARNING);
    return true;
}

void CPEST_Run_Uncertainty_Results2::OnPlot()
{
    CListBox* parameters = GetDlgItemAs<CListBox>(kParameterList);
    CListBox* outputs = GetDlgItemAs<CListBox>(kOutputList);
    if (!parameters || !outputs)
        return;
    // A selection in either list is enough to go on.
    if (parameters->GetSelCount() <= 0 && outputs->GetSelCount() <= 0) {
        NivorMessageBox(this, "Error: No graphs selected.", "NIVOR2", MB_OK);
        return;
    }
    // The display gets the sheet's parent, not the sheet, because the sheet is closed at the end
    // of this method.
    QWidget* frame = GetParentSheet() ? GetParentSheet()->parentWidget() : parentWidget();
    CPlotFileDisplay display(frame, m_scenarioDir, nivor::PathName(m_scenarioDir));
    const auto plot = [&](CListBox* list, const char* source) {
        for (int i : list->GetSelItems()) {
            m_strPlotName = list->GetText(i);
            m_strPlotPath = HistogramPlotPath(m_scenarioDir, m_strPlotName);
            // A failed write skips the display of that entry only; the loop goes on with the next.
            if (WritePlotFile(source, m_strPlotName))
                display.Display(m_strPlotPath, m_strPlotName, false);
        }
    };
    plot(parameters, "params.unc");
    plot(outputs, "output.unc");
    // Posted so that the sheet does not close inside the page's own click handler. The call
    // captures the sheet pointer rather than the page, and is made even if some plots failed.
    if (CPropertySheet* sheet = GetParentSheet())
        PostCall([sheet] { CloseWindowWhenFree(sheet, [sheet] { sheet->PressButton(PSBTN_OK); }); });
}
