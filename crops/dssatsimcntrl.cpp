/*
 * Loads the DSSAT control file of a species into m_control, shows it as radio pairs, number boxes
 * and a grid of root growth factors, and writes it back on OK. Opening parses the scenario's file
 * or the database's defaults, fits the root layers to the site's soil, and then keeps a copy in
 * m_opened for OK to compare with. DoDataExchange carries the plain controls between window and
 * m_control; the grid lies outside it, filled by FillGrid and read back in OnOK. The file read and
 * the file written can differ: a species without its own file starts from the scenario's dssat.qvx
 * but is saved under its own name.
 */
#include "crops/dssatsimcntrl.h"

#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/prompter.h"
#include "platform/unreadprompt.h"
#include "platform/spreadsheet3.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/numericallayers.h"
#include "shared/paths.h"

#include <algorithm>
#include <utility>

// Entry i is bound to m_control.simulation[i] in DoDataExchange and matches row i of
// kSimulationPairs. Reordering one list without the other would put a label beside the wrong
// switch.
const int CDssatSimCntrl::kSimulationYes[7] = {1117, 1118, 1119, 1120, 1121, 1122, 1126};
// Same order as the rows of kOutputPairs, which is why 1133 stands between 1127 and 1128.
// DoDataExchange splits the list: entries 0 to 2 go to m_control.outputA, entries 3 to 9 to
// outputB.
const int CDssatSimCntrl::kOutputYes[10] = {1123, 1124, 1125, 1127, 1133, 1128, 1129, 1130, 1131, 1132};

namespace {

using S = CDssatSimCntrl;

// One Yes/No row. A disabled row is still drawn and still exchanged with m_control, so the file's
// value is shown and kept although the user cannot change it.
struct Pair {
    int yes, no;
    const char* label;
    bool disabled;
};

const Pair kSimulationPairs[7] = {
    {1117, 1111, "Water Stress Routines", false},      {1118, 1112, "Nitrogen Stress Routines", false},
    {1119, 1113, "Symbiosis  Routines", false},        {1120, 1114, "Phosphorous  Routines", true},
    {1121, 1115, "Potassium  Routines", true},         {1122, 1116, "Disease and Pest  Routines", false},
    {1126, 1134, "Enter Measured PAR", false},
};
const Pair kOutputPairs[10] = {
    {1123, 1135, "Files named with Experiment code ", false}, {1124, 1136, "Create Overview File", false},
    {1125, 1137, "Create Summary File", false},               {1127, 1138, "Create Growth File", false},
    {1133, 1146, "Create Carbon File", false},                {1128, 1139, "Create Water File", false},
    {1129, 1140, "Create Nitrogen File", false},              {1130, 1141, "Create Mineral Nutrients File", true},
    {1131, 1142, "Create Diseases/Pests File", true},         {1132, 1143, "Create Long Output File", false},
};

// The controls that matter only when the factors are calculated. BuildTemplate creates them
// disabled, in step with the dialog opening on typed factors; a control added to that group
// belongs here too, or EnableCalculation will miss it.
const int kCalcControls[] = {S::IDC_CALC_GROUP, S::IDC_MAX_DEPTH, S::IDC_MAX_DEPTH_LABEL,
                             S::IDC_EXPONENT,   S::IDC_EXPONENT_LABEL, S::IDC_CALCULATE};

// The Yes button carries Sty::Group and the No button follows directly without it, so each row
// forms a radio group of its own. Without the flag, a choice in one row would clear the choice in
// another.
void AddPair(DialogTemplate& t, const Pair& p, int x, int y)
{
    const unsigned off = p.disabled ? unsigned(Sty::Disabled) : 0u;
    t.controls.push_back({IDC_STATIC, Ctl::Static, p.label, 0, At(x, y + 2, 250, 20)});
    t.controls.push_back({p.yes, Ctl::Radio, "", Sty::Group | off, At(x + 262, y, 24, 22)});
    t.controls.push_back({p.no, Ctl::Radio, "", off, At(x + 312, y, 24, 22)});
}

DialogTemplate BuildTemplate()
{
    DialogTemplate t{"DSSAT Simulation Control", {
        {IDC_STATIC, Ctl::Static, "Species", 0, At(12, 14, 70, 20)},
        {S::IDC_SPECIES, Ctl::Edit, "", Sty::ReadOnly, At(86, 10, 200, 24)},
        {IDC_STATIC, Ctl::GroupBox, "Simulation Control", 0, At(10, 44, 370, 280)},
        {IDC_STATIC, Ctl::Static, "Yes", 0, At(270, 64, 40, 18)},
        {IDC_STATIC, Ctl::Static, "No", 0, At(322, 64, 40, 18)},
    }, 1000, 660};
    // Rows are 28 apart from y = 86, so the seventh lies at 86 + 6 * 28 = 254, clear of the
    // photosynthesis buttons at 290. Another row would need those moved.
    for (int i = 0; i < 7; ++i)
        AddPair(t, kSimulationPairs[i], 20, 86 + i * 28);
    t.controls.push_back({IDC_STATIC, Ctl::Static, "Photosynthesis", 0, At(20, 292, 130, 20)});
    t.controls.push_back({S::IDC_DAILY, Ctl::Radio, "Daily (C)", Sty::Group, At(150, 290, 100, 22)});
    t.controls.push_back({S::IDC_HOURLY, Ctl::Radio, "Hourly (L)", 0, At(256, 290, 110, 22)});

    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Output Control", 0, At(10, 334, 370, 316)});
    t.controls.push_back({IDC_STATIC, Ctl::Static, "Yes", 0, At(270, 352, 40, 18)});
    t.controls.push_back({IDC_STATIC, Ctl::Static, "No", 0, At(322, 352, 40, 18)});
    // The tenth row lies at 374 + 9 * 27 = 617 and its buttons end at 639, just inside the group
    // box, which ends at 334 + 316 = 650.
    for (int i = 0; i < 10; ++i)
        AddPair(t, kOutputPairs[i], 20, 374 + i * 27);

    // Adds a label and its edit box on one line. The range in a label is only text; the limits
    // that are enforced stand in DoDataExchange, so the two must be changed together.
    const auto box = [&t](int id, const char* label, int y, unsigned style) {
        t.controls.push_back({IDC_STATIC, Ctl::Static, label, 0, At(402, y + 2, 300, 20)});
        t.controls.push_back({id, Ctl::Edit, "", style, At(706, y, 90, 24)});
    };
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Factors and Efficiencies", 0, At(392, 44, 416, 148)});
    box(S::IDC_FERTILITY, "Soil Fertility Factor (0..1)", 70, 0);
    box(S::IDC_NITRIFICATION, "Soil Nitrification Factor (0..1)", 100, Sty::Disabled);
    box(S::IDC_INOCULATION, "Inoculation Efficiency (0..1)", 130, 0);
    box(S::IDC_NFIXATION, "N Fixation Efficiency (0..1)", 160, 0);
    box(S::IDC_FREQUENCY, "Detailed Output Frequency (days)", 206, 0);
    box(S::IDC_TREATMENT, "DSSAT Treatment Number", 236, 0);

    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "User Entry Of SRGF?", 0, At(392, 276, 190, 90)});
    t.controls.push_back({S::IDC_USER_SRGF, Ctl::Radio, "Yes", Sty::Group, At(404, 300, 170, 22)});
    t.controls.push_back({S::IDC_CALC_SRGF, Ctl::Radio, "No, Calculate", 0, At(404, 330, 170, 22)});
    t.controls.push_back({S::IDC_CALC_GROUP, Ctl::GroupBox, "Calculate SRGF", Sty::Disabled, At(590, 276, 218, 150)});
    t.controls.push_back({S::IDC_MAX_DEPTH_LABEL, Ctl::Static, "Max Root Depth (cm)", Sty::Disabled,
                          At(600, 302, 130, 20)});
    t.controls.push_back({S::IDC_MAX_DEPTH, Ctl::Edit, "", Sty::Disabled, At(734, 300, 64, 24)});
    t.controls.push_back({S::IDC_EXPONENT_LABEL, Ctl::Static, "Geotropical Exponent", Sty::Disabled,
                          At(600, 334, 130, 20)});
    t.controls.push_back({S::IDC_EXPONENT, Ctl::Edit, "", Sty::Disabled, At(734, 332, 64, 24)});
    t.controls.push_back({S::IDC_CALCULATE, Ctl::Button, "CALCULATE", Sty::Disabled, At(600, 378, 198, 30)});

    t.controls.push_back({IDOK, Ctl::Button, "OK", Sty::DefPush, At(820, 618, 80, 30)});
    t.controls.push_back({IDCANCEL, Ctl::Button, "Cancel", 0, At(908, 618, 80, 30)});
    return t;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// for any dialog's grid. Column 2 holds the factors and is the one OnOK reads back.
const GridDesign& RootGridDesign()
{
    static const GridDesign d{kMaxRootLayers,
                              {{"Depth (cm)", CellFormat::Text(), 8, CellAlign::Right, true},
                               {"Soil Root Growth Factor (SRGF)", CellFormat::Text(), 20, CellAlign::Right}}};
    return d;
}

} // namespace

// The site record is held by reference and must outlive the dialog; the path and species strings
// are the dialog's own.
CDssatSimCntrl::CDssatSimCntrl(const CMasterp& site, std::string scenarioDir, std::string databaseDir,
                               std::string species, QWidget* parent)
    : CDialog(IDD, BuildTemplate(), parent), m_site(site), m_scenarioDir(std::move(scenarioDir)),
      m_databaseDir(std::move(databaseDir)), m_species(std::move(species))
{
    OnClicked(IDC_USER_SRGF, [this] { OnUserSrgf(); });
    OnClicked(IDC_CALC_SRGF, [this] { OnCalculatedSrgf(); });
    OnClicked(IDC_CALCULATE, [this] { OnCalculate(); });
}

// Looks for the species' own file whatever the case of its name, and passes over a directory of
// that name. The fallback path may name a file that does not exist; LoadControlFile deals with
// that.
std::string CDssatSimCntrl::GetControlFilePath() const
{
    const std::string file = ControlFileOfSpecies(m_species);
    if (!file.empty()) {
        const std::string found = nivor::FindPathNoCase(nivor::JoinPath(m_scenarioDir, file));
        if (!found.empty() && !nivor::IsDirectory(found))
            return found;
    }
    return nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioDir, "dssat.qvx"));
}

// Unlike GetControlFilePath, a named species never falls back to dssat.qvx, so saving one species
// does not overwrite the file the others may start from. Only an empty species name edits
// dssat.qvx itself.
std::string CDssatSimCntrl::SaveFilePath() const
{
    const std::string file = m_species.empty() ? std::string("dssat.qvx") : ControlFileOfSpecies(m_species);
    return file.empty() ? std::string() : nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioDir, file));
}

bool CDssatSimCntrl::OnInitDialog()
{
    // The grid has to exist before FillGrid runs, which otherwise returns without showing
    // anything.
    m_grid = CreateGridControl(*this, IDC_ROOT_GRID, RootGridDesign(), At(392, 438, 416, 212));
    WrapGridHeaders(*m_grid, 2);
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_SPECIES, nivor::ToUpperAscii(m_species));
    if (!LoadControlFile(GetControlFilePath())) {
        EndDialog(IDCANCEL);
        return true;
    }
    // Has to follow the load, since it adapts the layers just read, and precede FillGrid, which
    // takes its row count from m_control.rootLayers.
    FitRootLayers();
    FillGrid();
    // Copied after the fitting, so layers adapted to the soil do not count as a change by the user
    // and OK can leave the file alone.
    m_opened = m_control;
    return true;
}

// Spelled as expected, not as found on disk; both users of the path pass it through
// ResolvePathNoCase before reading.
std::string CDssatSimCntrl::DefaultControlFilePath() const
{
    return nivor::JoinPath(nivor::JoinPath(m_databaseDir, "DSSAT"), "dssat.qvx");
}

// Returns false only when there is no file and the user declines the default. An unreadable file
// still returns true, with the defaults standing in for it.
bool CDssatSimCntrl::LoadControlFile(const std::string& path)
{
    if (!nivor::PathExists(path)) {
        const int answer = NivorMessageBox(this,
                                           "No previous DSSAT control file for scenario: " + path +
                                               " does not exist.\nWould you like me to load a default one from "
                                               "the system database directory?",
                                           "NIVOR2", MB_YESNO);
        if (answer != IDYES)
            return false;
        LoadDefaultControlFile(DefaultControlFilePath());
        return true;
    }
    std::string text;
    const nivor::FileResult f = nivor::ReadFileBytes(path, text);
    // A failed read is turned into a failed parse result, so both kinds of failure share the path
    // below and its message.
    const ControlRead r = f.ok ? ParseControlText(text, path, true, m_control) : ControlRead{false, f.error};
    if (r.ok) {
        UpdateData(false);
        return true;
    }
    // The file is there but cannot be read: the database's defaults stand in
    // for it, and it is replaced only when the user agrees.
    LoadDefaultControlFile(DefaultControlFilePath());
    const std::string name = nivor::PathName(path);
    const std::string shown = r.error + "\nThe dialog shows the default values of the database's control file.";
    // Only a file that OK would overwrite is recorded in m_unread, which makes OnOK ask first.
    // When the unreadable file is the shared dssat.qvx and the species saves under its own name,
    // nothing is at risk and a notice is enough.
    if (path == SaveFilePath()) {
        m_unread = {name, "control value", "control values", nivor::kWholeFileUnread, shown};
        ShowUnreadOnOpen(this, m_unread, false);
    } else {
        NivorMessageBox(this, shown + "\n" + name + " stays as it is.", "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
    }
    return true;
}

// If the default file cannot be read from disk, m_control keeps what it holds and no message
// appears; a file that is read but does not parse is reported.
void CDssatSimCntrl::LoadDefaultControlFile(const std::string& path)
{
    std::string text;
    if (!nivor::ReadFileBytes(nivor::ResolvePathNoCase(path), text).ok)
        return;
    const ControlRead r = ParseControlText(text, path, false, m_control);
    if (!r.ok)
        NivorMessageBox(this, "The default DSSAT control file cannot be read:\n" + r.error +
                                  "\nThe dialog starts from no choices and zero factors; correct that line of "
                                  "the database's dssat.qvx to have its defaults offered.",
                        "NIVOR2", MB_OK | MB_ICONWARNING);
    // The growth factors offered with the defaults are calculated for a depth of 200 cm and an
    // exponent of 3, the same pair OnUserSrgf uses.
    ComputeRootGrowthFactors(m_control, 200, 3);
    UpdateData(false);
}

void CDssatSimCntrl::FitRootLayers()
{
    // The layering is worked out on copies: the site record keeps its own.
    int nhor = m_site.nhor;
    int nn = m_site.nn;
    float horthk[nivor::kMaxHorizons];
    std::copy(std::begin(m_site.horthk), std::end(m_site.horthk), horthk);
    float delz[nivor::kMaxNumericalLayers];
    std::copy(std::begin(m_site.delz), std::end(m_site.delz), delz);
    float nodes[nivor::kMaxNumericalLayers] = {};
    // The horizon count is tested first, so BuildNumericalLayers is not called with a count beyond
    // the arrays. A site without usable layering gets zero root layers: the grid has no rows to
    // fill and OnOK has no factors to check.
    if (nhor < 1 || nhor > nivor::kMaxHorizons || BuildNumericalLayers(nhor, &nn, horthk, delz, nodes) == 0) {
        m_control.rootLayers = 0;
        return;
    }
    FitRootLayersToSoil(m_control, nn, nodes);
}

// Replaces whatever the grid shows, including typed factors not yet taken over by OnOK. Layers
// count from 0 and grid rows from 1, so layer 0 goes to row 1.
void CDssatSimCntrl::FillGrid()
{
    if (!m_grid)
        return;
    GridCore& g = m_grid->Core();
    g.setMaxRows(m_control.rootLayers);
    for (int r = 0; r < m_control.rootLayers; ++r) {
        int depth = 0;
        CheckedFloatToInt(m_control.depths[std::size_t(r)], depth);
        // OnOK compares cells with this same FloatToStr text to tell untouched factors from edited
        // ones, so both places must format alike.
        g.setRowValues(r + 1, {std::to_string(depth), FloatToStr(m_control.growthFactors[std::size_t(r)])});
    }
}

// Runs in both directions: UpdateData(false) fills the controls, UpdateData(true) reads them. Each
// range check directly follows the exchange of its value, so that a refusal concerns the control
// just read. The factors array is not in screen order: fertility is entry 1 and nitrification
// entry 0.
void CDssatSimCntrl::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FERTILITY, m_control.factors[1]);
    DDV_MinMaxFloat(pDX, m_control.factors[1], 0, 1);
    DDX_Text(pDX, IDC_NITRIFICATION, m_control.factors[0]);
    DDV_MinMaxFloat(pDX, m_control.factors[0], 0, 1);
    DDX_Text(pDX, IDC_INOCULATION, m_control.factors[2]);
    DDV_MinMaxFloat(pDX, m_control.factors[2], 0, 1);
    DDX_Text(pDX, IDC_NFIXATION, m_control.factors[3]);
    DDV_MinMaxFloat(pDX, m_control.factors[3], 0, 1);
    for (int i = 0; i < 7; ++i)
        DDX_Radio(pDX, kSimulationYes[i], m_control.simulation[std::size_t(i)]);
    DDX_Radio(pDX, IDC_DAILY, m_control.photosynthesis);
    for (int i = 0; i < 3; ++i)
        DDX_Radio(pDX, kOutputYes[i], m_control.outputA[std::size_t(i)]);
    // The offset of 3 skips the outputA entries: outputB[0] belongs to id 1127 and outputB[6] to
    // id 1132.
    for (int i = 0; i < 7; ++i)
        DDX_Radio(pDX, kOutputYes[3 + i], m_control.outputB[std::size_t(i)]);
    DDX_Text(pDX, IDC_FREQUENCY, m_control.frequency);
    DDV_MinMaxInt(pDX, m_control.frequency, 0, 1000);
    DDX_Text(pDX, IDC_TREATMENT, m_control.treatment);
    DDV_MinMaxInt(pDX, m_control.treatment, 0, 1000);
    DDX_Text(pDX, IDC_MAX_DEPTH, m_control.maxRootDepth);
    DDX_Text(pDX, IDC_EXPONENT, m_control.exponent);
    // Whether the factors are typed or calculated is not kept.
    CheckRadioButton(IDC_USER_SRGF, IDC_CALC_SRGF, IDC_USER_SRGF);
}

void CDssatSimCntrl::EnableCalculation(bool on)
{
    for (int id : kCalcControls)
        EnableItem(id, on);
}

// Returning to typed factors starts again from the 200 cm, exponent 3 curve, and the refilled grid
// loses any factors typed or calculated before.
void CDssatSimCntrl::OnUserSrgf()
{
    EnableCalculation(false);
    ComputeRootGrowthFactors(m_control, 200, 3);
    UpdateData(true);
    FillGrid();
}

// Only unlocks the inputs; the factors stay as they are until CALCULATE is pressed.
void CDssatSimCntrl::OnCalculatedSrgf()
{
    EnableCalculation(true);
}

void CDssatSimCntrl::OnCalculate()
{
    // Fetches the depth and exponent as typed. If an entry is refused, the growth factors and the
    // grid stay unchanged.
    if (!UpdateData(true))
        return;
    ComputeRootGrowthFactors(m_control, m_control.maxRootDepth, m_control.exponent);
    FillGrid();
}

// Checks the grid, then the other controls, then asks about an unreadable file, and only then
// writes. A refused value or a failed write returns without EndDialog, so the dialog stays open
// with the user's entries.
void CDssatSimCntrl::OnOK()
{
    if (m_grid) {
        // A factor that is no number is refused, not read as 0; an empty cell
        // is 0; a cell still showing its factor keeps the factor itself.
        const GridCore& g = m_grid->Core();
        // Edits are collected in a copy, so when layer 3 is refused, the new values of layers 1
        // and 2 have not reached m_control either.
        auto factors = m_control.growthFactors;
        for (int r = 0; r < std::min(m_control.rootLayers, kMaxRootLayers); ++r) {
            const std::string text = g.value(2, r + 1);
            if (text == FloatToStr(factors[std::size_t(r)]))
                continue;
            float v = 0;
            const NumberStatus status = text.empty() ? NumberStatus::Ok : ParseFloat(text, v);
            if (status != NumberStatus::Ok) {
                NivorMessageBox(this, g.header(2) + ", layer " + std::to_string(r + 1) + ": " +
                                          DescribeNumberProblem(status, text), "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            factors[std::size_t(r)] = v;
        }
        m_control.growthFactors = factors;
    }
    // Every value is checked before anything is written.
    if (!UpdateData(true))
        return;
    const std::string target = SaveFilePath();
    // A species without a control file gets one even when nothing was
    // changed; one that is there is written only after a change.
    const bool edited = !nivor::PathExists(target) || m_control != m_opened;
    // LeaveFile closes the dialog as accepted without writing, StayOpen returns to editing, and
    // Write goes on to the save below.
    switch (AskBeforeSideFileSave(this, m_unread, edited)) {
    case SaveStep::LeaveFile:
        EndDialog(IDOK);
        return;
    case SaveStep::StayOpen:
        return;
    case SaveStep::Write:
        break;
    }
    // A species name that yields no control file has an empty target: nothing is written and the
    // dialog still closes with IDOK.
    if (!target.empty()) {
        std::string templateText;
        nivor::ReadFileBytes(nivor::ResolvePathNoCase(DefaultControlFilePath()), templateText);
        const nivor::FileResult w = nivor::WriteFileAtomic(target, FormatControlFile(templateText, m_control));
        if (!w.ok) {
            NivorMessageBox(this, "The DSSAT control file was not saved:\n" + w.error, "NIVOR2",
                            MB_OK | MB_ICONERROR);
            return;
        }
    }
    EndDialog(IDOK);
}
