/*
 * Lets the user pick, copy, edit and remove the cultivars of a scenario and saves them as its
 * cultivar files. m_selected holds the chosen cultivars, one per tab and in tab order, and
 * m_current the one whose coefficients the boxes show; m_available holds the entries that can be
 * copied onto a tab. Edits live only in the boxes until StoreCoefficientEdits moves them into
 * m_selected, so that has to run before another cultivar is shown or the choice is saved. Nothing
 * is written to the cultivar files before OnOK, which compares m_selected with the copy taken
 * after loading.
 */
#include "crops/dssatselection.h"

#include "crops/cultivarfiles.h"
#include "crops/dssatsimcntrl.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/unreadprompt.h"
#include "shared/convert.h"
#include "shared/dssatcontrolfile.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <utility>

// Entry i of this table and of kValueIds belongs to coefficient i. The ids do not run on from the
// first entry, so they have to be looked up here and cannot be computed from i.
const int CDssatSelection::kDescriptionIds[kMaxCoefficients] = {1527, 1513, 1514, 1515, 1516, 1517, 1518, 1519,
                                                                 1520, 1521, 1522, 1523, 1524, 1525, 1526};
const int CDssatSelection::kValueIds[kMaxCoefficients] = {1385, 1528, 1372, 1373, 1374, 1375, 1376, 1377,
                                                           1378, 1379, 1380, 1381, 1382, 1383, 1384};

namespace {

using D = CDssatSelection;

DialogTemplate BuildTemplate()
{
    DialogTemplate t{"DSSAT Species/Cultivar Input", {
        {IDC_STATIC, Ctl::Static,
         "DSSAT PARAMETERS\nSelect plants from the database, use the provided values or enter your own.",
         Sty::MultiLine, At(12, 8, 700, 40)},
        {IDC_STATIC, Ctl::Static, "Choose Species from Database", 0, At(12, 56, 250, 20)},
        {D::IDC_SPECIES, Ctl::Combo, "", Sty::DropDownList, At(12, 78, 250, 26)},
        {D::IDC_CULTIVAR_LABEL, Ctl::Static, "Choose Cultivar from Species Database", 0, At(280, 56, 300, 20)},
        {D::IDC_CULTIVAR, Ctl::Combo, "", 0, At(280, 78, 300, 26)},
        {D::IDC_ADD, Ctl::Button, "Add Cultivar", 0, At(598, 76, 130, 30)},
        {D::IDC_REMOVE, Ctl::Button, "Remove Cultivar", 0, At(738, 76, 140, 30)},
        {D::IDC_TABS, Ctl::Tab, "", 0, At(12, 118, 1100, 30)},
        {D::IDC_ECOTYPE_LABEL, Ctl::Static, "Ecotype code for this cultivar", 0, At(22, 158, 250, 20)},
        {D::IDC_ECOTYPE, Ctl::Edit, "", Sty::ReadOnly, At(280, 156, 100, 24)},
    }, 1124, 680};
    for (int i = 0; i < kMaxCoefficients; ++i) {
        // The last of the 15 rows starts at 190 + 14 * 28 = 582 and its box ends at 606, just
        // above the simulation control label at 622; another row or a wider step would run into
        // it.
        const int y = 190 + i * 28;
        t.controls.push_back({D::kValueIds[i], Ctl::Edit, "", 0, At(22, y, 90, 24)});
        t.controls.push_back({D::kDescriptionIds[i], Ctl::Static, "", 0, At(122, y + 2, 990, 20)});
    }
    t.controls.push_back({IDC_STATIC, Ctl::Static, "Set Simulation Control         by Species", 0,
                          At(12, 622, 300, 20)});
    t.controls.push_back({D::IDC_SIM_SPECIES, Ctl::Combo, "", Sty::DropDownList, At(12, 644, 250, 26)});
    t.controls.push_back({IDOK, Ctl::Button, "OK", Sty::DefPush, At(940, 640, 80, 30)});
    t.controls.push_back({IDCANCEL, Ctl::Button, "Cancel", 0, At(1030, 640, 80, 30)});
    return t;
}

} // namespace

// Matches the name without regard to case; callers take an empty result to mean that the scenario
// has no such file.
std::string CDssatSelection::ScenarioFile(const std::string& name) const
{
    return nivor::FindPathNoCase(nivor::JoinPath(m_scenarioDir, name));
}

CDssatSelection::CDssatSelection(const CMasterp& site, std::string scenarioDir, std::string databaseDir,
                                 QWidget* parent)
    : CDialog(IDD, BuildTemplate(), parent), m_site(site), m_scenarioDir(std::move(scenarioDir)),
      m_databaseDir(std::move(databaseDir))
{
    OnSelChange(IDC_SPECIES, [this] { OnSelchangeSpecies(); });
    OnSelChange(IDC_CULTIVAR, [this] { OnSelchangeCultivar(); });
    OnClicked(IDC_ADD, [this] { OnAddCultivar(); });
    OnClicked(IDC_REMOVE, [this] { OnRemoveCultivar(); });
    OnTabChanging(IDC_TABS, [this] { return OnTabSelchanging(); });
    OnTabChanged(IDC_TABS, [this] { OnTabSelchange(); });
    OnSelChange(IDC_SIM_SPECIES, [this] { OnSelchangeSimControlSpecies(); });
}

bool CDssatSelection::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Cultivars are offered only of the species whose cultivar file the
    // database holds (a few ship); a simulation control is every species'.
    auto* species = GetDlgItemAs<CComboBox>(IDC_SPECIES);
    auto* simSpecies = GetDlgItemAs<CComboBox>(IDC_SIM_SPECIES);
    for (int s = 0; s < kDssatNamedSpecies; ++s) {
        // Every named species is added in row order, so a position in this box is also the species
        // row; OnSelchangeSimControlSpecies depends on that. The species box skips rows and
        // therefore carries the row as item data.
        simSpecies->AddString(DssatSpeciesRow(s).name);
        if (nivor::IsRealFile(nivor::ResolvePathNoCase(DatabaseCultivarPath(s))))
            species->SetItemData(species->AddString(DssatSpeciesRow(s).name), DWORD_PTR(s));
    }
    ShowCultivarControls(false, true);
    // A cultivar file that was read but held no cultivars also gives 1, hence the second test.
    // Loading leaves the last tab current, so the first one is selected afterwards.
    if (LoadScenarioCultivars() == 1 && !m_selected.empty()) {
        m_current = 0;
        ShowCurrentCultivar();
        SelectSpeciesOfCurrentTab();
    }
    return true;
}

// With rows false the coefficient rows are left as they are, since how many of them show depends
// on the current cultivar.
void CDssatSelection::ShowCultivarControls(bool show, bool rows)
{
    for (int id : {int(IDC_ECOTYPE_LABEL), int(IDC_ECOTYPE), int(IDC_ADD), int(IDC_REMOVE), int(IDC_CULTIVAR),
                   int(IDC_CULTIVAR_LABEL)})
        ShowItem(id, show);
    if (rows)
        for (int i = 0; i < kMaxCoefficients; ++i) {
            ShowItem(kDescriptionIds[i], show);
            ShowItem(kValueIds[i], show);
        }
}

// Returns 1 when at least one cultivar file could be parsed, else 0. The loop covers all 29 rows,
// so apple cultivars get tabs too, although the species box does not offer them.
int CDssatSelection::LoadScenarioCultivars()
{
    int result = 0;
    for (int s = 0; s < kDssatSpeciesRows; ++s) {
        const std::string name = DssatSpeciesRow(s).cultivarFile;
        const std::string path = ScenarioFile(name);
        if (path.empty())
            continue;
        // A file that cannot be read shows none of its cultivars, and a save
        // that would replace it asks first.
        std::string text;
        const nivor::FileResult f = nivor::ReadFileBytes(path, text);
        std::vector<CCultivar> records;
        const CultivarRead r = f.ok ? ParseCultivarLines(text, path, s, records) : CultivarRead{false, f.error};
        if (!r.ok) {
            // Kept until OnOK, which asks about each of these files before rebuilding them, and
            // used by ReportedUnread to avoid a second message about the same file.
            m_unread.push_back({name, "cultivar", "cultivars", nivor::kWholeFileUnread, r.error});
            ShowUnreadOnOpen(this, m_unread.back(), false);
            continue;
        }
        if (r.unread > 0) {
            // The cultivars read are shown; the lines not read go only when the user agrees.
            m_unread.push_back({name, "cultivar", "cultivars", r.unread, r.error});
            ShowUnreadOnOpen(this, m_unread.back(), false);
        }
        result = 1;
        for (const CCultivar& c : records) {
            // AddCultivarTab copies from m_available by index, so the record has to be there
            // first.
            m_available.push_back(CloneWithDefaults(c));
            AddCultivarTab(int(m_available.size()) - 1, c.GetName());
        }
    }
    // Taken after CloneWithDefaults has filled in the defaults, so that filling alone does not
    // count as a change when OnOK compares the two lists.
    m_loaded = m_selected;
    return result;
}

bool CDssatSelection::ReportedUnread(const std::string& name) const
{
    for (const nivor::UnreadRecords& u : m_unread)
        if (u.file == name)
            return true;
    return false;
}

// Only joins the parts; callers resolve the case of the path themselves, both when testing for the
// file and when reading it.
std::string CDssatSelection::DatabaseCultivarPath(int species) const
{
    return nivor::JoinPath(nivor::JoinPath(m_databaseDir, "DSSAT"), DssatSpeciesRow(species).cultivarFile);
}

// Offers the database's cultivars of a species, followed by those found only in the scenario's own
// file. The records are parsed under m_species, so the caller sets it to the same species first. A
// database file that fails to read or parse ends the method before the box and m_available are
// touched, and the earlier list stays.
void CDssatSelection::ReadDatabaseCultivars(int species)
{
    const std::string file = DssatSpeciesRow(species).cultivarFile;
    const std::string path = DatabaseCultivarPath(species);
    std::string text;
    const nivor::FileResult f = nivor::ReadFileBytes(nivor::ResolvePathNoCase(path), text);
    if (!f.ok) {
        // The helper's message is "path: reason".
        NivorMessageBox(this, "Couldn't find DSSAT Cultivar file at\n" + f.error +
                                  "\nThe database's cultivars of this species cannot be offered: put the file "
                                  "back in the database's DSSAT folder and choose the species again.",
                        "NIVOR2", MB_OK);
        return;
    }
    std::vector<CCultivar> working;
    CultivarRead r = ParseCultivarLines(text, path, m_species, working);
    if (!r.ok) {
        NivorMessageBox(this, "The DSSAT cultivar file cannot be read:\n" + r.error, "NIVOR2",
                        MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string scenarioPath = ScenarioFile(file);
    std::string scenarioText;
    if (!scenarioPath.empty() && nivor::ReadFileBytes(scenarioPath, scenarioText).ok) {
        std::vector<CCultivar> own;
        r = ParseCultivarLines(scenarioText, scenarioPath, m_species, own);
        // Refused text adds nothing to own, so the database's cultivars are still offered. The
        // message is left out when the file was already reported on opening.
        if (!r.ok && !ReportedUnread(file))
            NivorMessageBox(this, "The scenario's cultivar file cannot be read:\n" + r.error, "NIVOR2",
                            MB_OK | MB_ICONWARNING);
        // The database's cultivar of the same name stays in its place.
        for (const CCultivar& c : own) {
            bool known = false;
            for (const CCultivar& w : working)
                known = known || w.GetName() == c.GetName();
            // Names are compared whole and exactly, so a scenario cultivar that differs from the
            // database only in its coefficients is not listed a second time; its edited values
            // remain on its tab.
            if (!known)
                working.push_back(c);
        }
    }
    auto* box = GetDlgItemAs<CComboBox>(IDC_CULTIVAR);
    box->ResetContent();
    // The tabs hold their own copies in m_selected, so emptying this list does not touch them. Box
    // and list are refilled together because a position in the box serves as the index into
    // m_available.
    m_available.clear();
    for (const CCultivar& c : working) {
        m_available.push_back(CloneWithDefaults(c));
        box->AddString(c.GetName());
    }
}

void CDssatSelection::OnSelchangeSpecies()
{
    auto* box = GetDlgItemAs<CComboBox>(IDC_SPECIES);
    const int sel = box->GetCurSel();
    if (sel < 0)
        return;
    m_species = int(box->GetItemData(sel));
    ReadDatabaseCultivars(m_species);
    // The coefficient rows belong to the current tab, not to the species just chosen, so they are
    // left alone.
    ShowCultivarControls(true, false);
}

void CDssatSelection::OnSelchangeCultivar()
{
    // Remembered apart from the box's own selection, because OnAddCultivar needs an entry to copy
    // when the user has typed a name instead.
    m_lastChosen = GetDlgItemAs<CComboBox>(IDC_CULTIVAR)->GetCurSel();
}

void CDssatSelection::OnAddCultivar()
{
    // Adding a tab refills the boxes with the new cultivar, so the edits of the tab now showing
    // would be lost without this.
    if (m_current >= 0)
        StoreCoefficientEdits();
    auto* box = GetDlgItemAs<CComboBox>(IDC_CULTIVAR);
    int sel = box->GetCurSel();
    // Text typed over the chosen entry makes it no longer chosen.
    if (sel >= 0 && GetDlgItemText(IDC_CULTIVAR) != box->GetLBText(sel))
        sel = -1;
    if (sel >= 0) {
        m_lastChosen = sel;
        const std::string entry = box->GetLBText(sel);
        // An entry whose text contains the name of a cultivar already on a tab is not added again,
        // and no message is shown.
        for (const CCultivar& c : m_selected)
            if (entry.find(c.GetName()) != std::string::npos)
                return;
        if (sel < int(m_available.size()))
            AddCultivarTab(sel, m_available[std::size_t(sel)].GetName());
        return;
    }
    const std::string typed = GetDlgItemText(IDC_CULTIVAR);
    // Typed text names a copy of the last chosen cultivar; without one there
    // is nothing to copy.
    if (typed.empty() || m_lastChosen < 0 || m_lastChosen >= int(m_available.size())) {
        NivorMessageBox(this, "Please select a Species/Cultivar pair before trying to add", "NIVOR2", MB_OK);
        return;
    }
    AddCultivarTab(m_lastChosen, typed);
}

// Copies entry of m_available onto a new last tab and shows it. Tab and record are both appended
// at the end, which keeps a tab's position equal to its index in m_selected; the other methods
// rely on this.
void CDssatSelection::AddCultivarTab(int entry, const std::string& label)
{
    m_selected.push_back(CloneWithDefaults(m_available[std::size_t(entry)]));
    m_current = int(m_selected.size()) - 1;
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_TABS);
    tabs->InsertItem(tabs->GetItemCount(), nivor::Trim(label));
    tabs->SetCurSel(m_current);
    ShowCurrentCultivar();
}

void CDssatSelection::OnRemoveCultivar()
{
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_TABS);
    const int sel = tabs->GetCurSel();
    if (sel < 0 || sel >= int(m_selected.size()))
        return;
    // Tab and record go together so that the positions after them still match. The boxes may hold
    // edits of the removed cultivar, which are dropped and not stored.
    tabs->DeleteItem(sel);
    m_selected.erase(m_selected.begin() + sel);
    if (m_selected.empty()) {
        m_current = -1;
        // The focus goes to the species first, not from the hidden Remove
        // button to whatever is next (the view would scroll to it).
        GetDlgItem(IDC_SPECIES)->SetFocus();
        ShowCultivarControls(false, true);
        return;
    }
    // The left neighbour becomes current: removing tab 2 shows tab 1, while removing tab 0 shows
    // the tab that moved into its place.
    m_current = sel > 0 ? sel - 1 : 0;
    ShowCurrentCultivar();
    SelectSpeciesOfCurrentTab();
}

bool CDssatSelection::OnTabSelchanging()
{
    // m_current still names the tab being left at this point, so the box texts go to the right
    // cultivar; OnTabSelchange moves it on afterwards.
    StoreCoefficientEdits();
    return true;
}

void CDssatSelection::OnTabSelchange()
{
    const int sel = GetDlgItemAs<CTabCtrl>(IDC_TABS)->GetCurSel();
    if (sel < 0 || sel >= int(m_selected.size()))
        return;
    m_current = sel;
    ShowCurrentCultivar();
    SelectSpeciesOfCurrentTab();
}

namespace {

// A coefficient as its value box shows it.
std::string CoefficientText(float v) { return nivor::StrFormat("%.4f", double(v)); }

} // namespace

void CDssatSelection::StoreCoefficientEdits()
{
    if (m_current < 0 || m_current >= int(m_selected.size()))
        return;
    // A box still showing its coefficient keeps the value itself, which
    // four decimals may not hold.
    CCultivar& c = m_selected[std::size_t(m_current)];
    // Only the boxes in use are read. The hidden ones may still hold text from a cultivar with
    // more coefficients, because ShowCurrentCultivar does not clear them.
    for (int i = 0; i < c.GetCount(); ++i) {
        const std::string text = GetDlgItemText(kValueIds[i]);
        // A coefficient of 0.00004 shows as "0.0000"; reading that text back would turn it into 0,
        // so an untouched box is recognised by its text and skipped. Typing "0.5" over "0.5000"
        // does count as an edit but stores the same value.
        if (text != CoefficientText(c.GetCoefficient(i)))
            c.SetCoefficient(i, StrToFloatNoCheck(text));
    }
}

void CDssatSelection::ShowCurrentCultivar()
{
    if (m_current < 0 || m_current >= int(m_selected.size()))
        return;
    GetDlgItemAs<CTabCtrl>(IDC_TABS)->SetCurSel(m_current);
    // Only what this cultivar does not use is hidden: a control hidden while
    // it has the focus (Add Cultivar, just pressed) hands it on, and the
    // scrolled view of a small screen jumps sideways to the next one.
    ShowCultivarControls(true, false);
    const CCultivar& c = m_selected[std::size_t(m_current)];
    SetDlgItemText(IDC_ECOTYPE, c.GetEcotype());
    const std::vector<std::string>& descriptions = *DssatSpeciesRow(c.GetSpecies()).descriptions;
    for (int i = 0; i < kMaxCoefficients; ++i) {
        const bool used = i < c.GetCount();
        ShowItem(kDescriptionIds[i], used);
        ShowItem(kValueIds[i], used);
        if (!used)
            continue;
        // A species with fewer descriptions than coefficients gets an empty label for the rest, so
        // the list is not read past its end.
        SetDlgItemText(kDescriptionIds[i], i < int(descriptions.size()) ? descriptions[std::size_t(i)] : "");
        SetDlgItemText(kValueIds[i], CoefficientText(c.GetCoefficient(i)));
    }
}

void CDssatSelection::SelectSpeciesOfCurrentTab()
{
    if (m_current < 0 || m_current >= int(m_selected.size()))
        return;
    const int species = m_selected[std::size_t(m_current)].GetSpecies();
    // A cultivar of a row without a species name (apple) offers no database
    // cultivars: the species box stays as it was.
    if (species < 0 || species >= kDssatNamedSpecies)
        return;
    // Nor does a species whose cultivar file the database lacks.
    auto* box = GetDlgItemAs<CComboBox>(IDC_SPECIES);
    // The box lists only species that have a database file, so the row is looked up in the item
    // data and not taken as a position. When none matches, the box and the cultivar list stay as
    // they were.
    for (int i = 0; i < box->GetCount(); ++i)
        if (int(box->GetItemData(i)) == species) {
            box->SetCurSel(i);
            // Called directly so that m_species and the cultivar list follow the new selection. It
            // reads the database file again and may therefore show a message on a mere change of
            // tab.
            OnSelchangeSpecies();
            return;
        }
}

void CDssatSelection::OnSelchangeSimControlSpecies()
{
    const int sel = GetDlgItemAs<CComboBox>(IDC_SIM_SPECIES)->GetCurSel();
    if (sel < 0)
        return;
    CDssatSimCntrl dlg(m_site, m_scenarioDir, m_databaseDir, DssatSpeciesRow(sel).name, this);
    dlg.DoModal();
}

// Each return before EndDialog leaves the dialog open with the choice intact, so the user can
// correct it and press OK again.
void CDssatSelection::OnOK()
{
    StoreCoefficientEdits();
    // Order counts as well as content. This way out also closes with IDOK, so the caller gets that
    // code even though no cultivar file was written.
    if (m_selected == m_loaded) {
        // Nothing chosen or edited: every cultivar and control file stays
        // byte for byte.
        WarnMissingControlFiles();
        EndDialog(IDOK);
        return;
    }
    // Done before any question about unread files, so the user is not asked to agree to a save
    // that would be refused anyway.
    const std::string refused = CheckCultivarsWritable(m_selected);
    if (!refused.empty()) {
        NivorMessageBox(this, refused, "NIVOR2", MB_OK | MB_ICONWARNING);
        return;
    }
    // Every "*.cul" is rebuilt from the tabs: one that could not be read goes
    // only when the user agrees.
    for (const nivor::UnreadRecords& u : m_unread)
        if (AskBeforeSideFileSave(this, u, true) == SaveStep::StayOpen)
            return;
    const nivor::FileResult w = WriteCultivarFiles(m_scenarioDir, m_selected);
    if (!w.ok) {
        NivorMessageBox(this, "The cultivar files were not saved:\n" + w.error +
                                  "\nThe scenario's cultivar files are left as they were.",
                        "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    // Runs after the save because that deletes the control files of species left without
    // cultivars; only those that remain are updated. A failure here brings a warning but does not
    // stop the closing, since the cultivar files are already written.
    UpdateSpeciesControlFiles();
    WarnMissingControlFiles();
    EndDialog(IDOK);
}

void CDssatSelection::UpdateSpeciesControlFiles()
{
    for (int s = 0; s < kDssatNamedSpecies; ++s) {
        const std::string path = ScenarioFile(DssatSpeciesRow(s).controlFile);
        // Only control files already in the scenario are updated; a missing one is not created
        // here.
        if (path.empty())
            continue;
        const nivor::FileResult r =
            nivor::WriteDatabaseLocations(path, m_databaseDir, m_scenarioDir, kDssatNamedSpecies);
        if (!r.ok)
            NivorMessageBox(this, "The database locations of a DSSAT control file were not updated:\n" + r.error,
                            "NIVOR2", MB_OK | MB_ICONWARNING);
    }
}

// Names each species that has a cultivar file in the scenario but no control file. It looks at the
// folder itself, so after a save it has to run last to see the files as they now stand. The loop
// leaves out the apple row, which has no name for the message and no entry in the simulation
// control box.
void CDssatSelection::WarnMissingControlFiles()
{
    for (int s = 0; s < kDssatNamedSpecies; ++s) {
        const DssatSpecies& row = DssatSpeciesRow(s);
        if (ScenarioFile(row.cultivarFile).empty() || !ScenarioFile(row.controlFile).empty())
            continue;
        NivorMessageBox(this,
                        std::string("Please Reselect Simulation Control for Species: ") + row.name + "\n" +
                            "Simulation Control file not found: " + row.controlFile,
                        "NIVOR2", MB_OK);
    }
}
