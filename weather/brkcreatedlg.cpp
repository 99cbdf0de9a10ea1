/*
 * Lets the user turn a daily or hourly weather file into a breakpoint rainfall file. Choosing the
 * source type refills the file list; Create then reads the chosen file, computes its storms and
 * writes them to out.brk in a temporary folder owned by the dialog. Hourly storms are read back
 * and normalized there, daily ones are not. The result is then copied to the path the user picks.
 * A step that fails tells the user and leaves the dialog open, so the chosen target is not touched
 * until the work file is complete.
 */
#include "weather/brkcreatedlg.h"

#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "weather/brkfrommet.h"
#include "weather/brknormalize.h"
#include "weather/metsavechooser.h"
#include "weather/stormintensityfields.h"

#include <utility>

using nivor::StrFormat;

namespace {

const char* kCaption = "NIVOR2";
// Starts with a line break because it is appended to the reason of a failure.
const char* kNothingMade = "\nNo breakpoint file has been made.";

// The order of the two radio buttons carries meaning: daily opens the group and is 0 in
// m_nMetKind, hourly follows and is 1.
DialogTemplate CreateTemplate()
{
    using D = CBrkCreatefrommetrain;
    return {"Create a *.BRK from Daily or Hourly Rainfall",
            {
                {IDC_STATIC, Ctl::GroupBox, "Input Meteorology File Type :"},
                {D::IDC_DAILY_SOURCE, Ctl::Radio, "Daily Data File (*.met)", Sty::Group},
                {D::IDC_HOURLY_SOURCE, Ctl::Radio, "Hourly Data File (*.hmt)", Sty::SameRow},
                {IDC_STATIC, Ctl::GroupBox, "Select Input Meteorology File Name:"},
                {D::IDC_MET_FILE, Ctl::Combo, "", Sty::DropDownList},
                {IDC_STATIC, Ctl::GroupBox, "Enter Storm Information :"},
                {IDC_STATIC, Ctl::Static, "If Daily Source, Duration (min) :"},
                {D::IDC_DURATION, Ctl::Edit, "", Sty::SameRow},
                {IDC_STATIC, Ctl::Static, "Minimum Intensity  (cm/hr) :"},
                {D::IDC_MIN_INTENSITY, Ctl::Edit, "", Sty::SameRow},
                {IDC_STATIC, Ctl::Static, "Maximum Intensity (cm/hr) :"},
                {D::IDC_MAX_INTENSITY, Ctl::Edit, "", Sty::SameRow},
                {IDOK, Ctl::Button, "Create/Save Breakpoint File", Sty::DefPush},
                {IDCANCEL, Ctl::Button, "Cancel"},
            }};
}

// Cuts at the last dot, so "a.b.met" gives "a.b"; a name without a dot is returned whole.
std::string Stem(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

CBrkCreatefrommetrain::CBrkCreatefrommetrain(std::string metDir, QWidget* parent)
    : CDialog(IDD, CreateTemplate(), parent), m_metDir(std::move(metDir))
{
    OnClicked(IDC_DAILY_SOURCE, [this] { OnDailySource(); });
    OnClicked(IDC_HOURLY_SOURCE, [this] { OnHourlySource(); });
    OnSelChange(IDC_MET_FILE, [this] { OnSelchangeMetFile(); });
}

// The preset is merely stored here. OnInitDialog applies the kind, and FillFileList looks for the
// file name once the list has been filled.
CBrkCreatefrommetrain::CBrkCreatefrommetrain(std::string metDir, bool preset, const std::string& sourceFile, int kind,
                                             QWidget* parent)
    : CBrkCreatefrommetrain(std::move(metDir), parent)
{
    m_bPreset = preset;
    m_strPresetFile = sourceFile;
    m_nPresetKind = kind;
}

// Removes the work folder however the dialog ended, including after a cancel or a failed step.
CBrkCreatefrommetrain::~CBrkCreatefrommetrain()
{
    if (!m_workDir.empty())
        nivor::DeleteFolderTree(m_workDir);
}

// Empty until MakeWorkFolder has succeeded, so callers must run that first.
std::string CBrkCreatefrommetrain::WorkFilePath() const
{
    return m_workDir.empty() ? std::string() : nivor::JoinPath(m_workDir, "out.brk");
}

bool CBrkCreatefrommetrain::MakeWorkFolder()
{
    // One folder serves the whole life of the dialog: a second Create reuses it and writes out.brk
    // again. After a failure m_workDir stays empty, so the next Create tries anew.
    if (!m_workDir.empty())
        return true;
    m_workDir = nivor::MakeTemporaryFolder("nivor-brk-");
    if (!m_workDir.empty())
        return true;
    NivorMessageBox(this,
                    "Could not make a temporary folder for the breakpoint work file." + std::string(kNothingMade) +
                        "\nFree space in the system's temporary folder (or set TMPDIR to a folder you can write), "
                        "then Create again.",
                    kCaption, MB_OK | MB_ICONERROR);
    return false;
}

bool CBrkCreatefrommetrain::OnInitDialog()
{
    // Set before the base class call, which moves the members into the controls. A kind other than
    // 1 counts as daily.
    if (m_bPreset)
        m_nMetKind = m_nPresetKind == 1 ? 1 : 0;
    CDialog::OnInitDialog();
    // The handler is called directly because the file list has to be filled for the starting type
    // as well, not just after a click.
    if (m_nMetKind == 1)
        OnHourlySource();
    else
        OnDailySource();
    return true;
}

void CBrkCreatefrommetrain::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, IDC_MET_FILE, m_strMetFile);
    DDX_Radio(pDX, IDC_DAILY_SOURCE, m_nMetKind);
    DDX_Text(pDX, IDC_DURATION, m_nDuration);
    // The range check directly follows the exchange of its own field, as DDV routines expect. 1440
    // is the number of minutes in a day, so a storm cannot outlast its day.
    DDV_MinMaxInt(pDX, m_nDuration, 1, 1440);
    DDX_StormIntensities(pDX, IDC_MIN_INTENSITY, m_fMinIntensity, IDC_MAX_INTENSITY, m_fMaxIntensity);
}

// m_bDailySource, m_bHourlySource and m_nMetKind describe the same choice and must change
// together: OnOK branches on the first, while the data exchange uses the last.
void CBrkCreatefrommetrain::OnDailySource()
{
    CheckRadioButton(IDC_DAILY_SOURCE, IDC_HOURLY_SOURCE, IDC_DAILY_SOURCE);
    m_bDailySource = 1;
    m_bHourlySource = 0;
    m_nMetKind = 0;
    FillDailyFileList();
}

void CBrkCreatefrommetrain::OnHourlySource()
{
    CheckRadioButton(IDC_DAILY_SOURCE, IDC_HOURLY_SOURCE, IDC_HOURLY_SOURCE);
    m_bDailySource = 0;
    m_bHourlySource = 1;
    m_nMetKind = 1;
    FillHourlyFileList();
}

void CBrkCreatefrommetrain::OnSelchangeMetFile()
{
    auto* combo = GetDlgItemAs<CComboBox>(IDC_MET_FILE);
    const int sel = combo->GetCurSel();
    // Without a selection the name becomes empty, which ReadSource turns into a request to choose
    // a file.
    m_strMetFile = sel >= 0 ? combo->GetLBText(sel) : std::string();
}

void CBrkCreatefrommetrain::FillDailyFileList()
{
    FillFileList("*.met", "No daily meteorology files (*.met) were found in default Meteorology directory\nThese "
                          "files must exist for tool to run properly");
}

void CBrkCreatefrommetrain::FillHourlyFileList()
{
    FillFileList("*.hmt", "No hourly meteorology files (*.hmt) were found in default Meteorology directory\nThese "
                          "files must exist for tool to run properly");
}

void CBrkCreatefrommetrain::FillFileList(const char* pattern, const char* noneFound)
{
    auto* combo = GetDlgItemAs<CComboBox>(IDC_MET_FILE);
    // Emptied before the search, so files of the other type cannot stay selectable when none of
    // this type are found.
    combo->ResetContent();
    const std::vector<std::string> names = nivor::FindFilesToList(m_metDir, pattern, nivor::FindKind::Files);
    if (names.empty()) {
        NivorMessageBox(this, noneFound, kCaption, MB_OK);
        return;
    }
    for (const std::string& name : names)
        combo->AddString(name);
    if (m_strPresetFile.empty())
        return;
    // The file of that very base name before one that merely starts alike.
    int at = combo->FindString(-1, m_strPresetFile + ".");
    // Also covers a preset that already has its extension: "dry.met." matches nothing, but
    // "dry.met" does.
    if (at < 0)
        at = combo->FindString(-1, m_strPresetFile);
    if (at >= 0)
        combo->SetCurSel(at);
}

bool CBrkCreatefrommetrain::ReadSource(std::string& text)
{
    if (m_strMetFile.empty()) {
        NivorMessageBox(this, "Please select the meteorology file to create the breakpoint file from.", kCaption,
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    const nivor::FileResult r = nivor::ReadFileBytes(nivor::JoinPath(m_metDir, m_strMetFile), text);
    if (!r.ok) {
        NivorMessageBox(this,
                        "Could not read the weather file " + r.error + kNothingMade +
                            "\nCheck that the file is there and can be read, then Create again.",
                        kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool CBrkCreatefrommetrain::WriteWorkFile(const std::vector<BrkPointStorms>& storms, BrkLayout layout)
{
    if (!MakeWorkFolder())
        return false;
    // The same layout selects both the header lines and the form of the storm records, so the two
    // cannot disagree within one file.
    const nivor::FileResult w =
        nivor::WriteFileAtomic(WorkFilePath(), BuildBrkText(BrkHeaderLines(layout), layout, storms));
    if (!w.ok) {
        NivorMessageBox(this,
                        "Could not write the breakpoint work file " + w.error + kNothingMade +
                            "\nFree space in the temporary folder, then Create again.",
                        kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool CBrkCreatefrommetrain::WriteBrkFromDailyMet()
{
    std::string text;
    if (!ReadSource(text))
        return false;
    // Daily data holds one rain total per day, so the duration and the intensity limits entered by
    // the user go into the storm computation itself.
    const BrkFromMetResult r =
        DailyMetRainStorms(text, m_strMetFile, m_nDuration, m_fMinIntensity, m_fMaxIntensity);
    if (r.status == BrkFromMetStatus::Malformed) {
        NivorMessageBox(this, r.error + "\n\nNo breakpoint file has been made.", kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    return WriteWorkFile(r.storms, BrkLayout::FromDaily);
}

bool CBrkCreatefrommetrain::WriteBrkFromHourlyMet()
{
    std::string text;
    if (!ReadSource(text))
        return false;
    const BrkFromMetResult r = HourlyMetRainStorms(text, m_strMetFile);
    if (r.status == BrkFromMetStatus::Malformed) {
        NivorMessageBox(this, r.error + "\n\nNo breakpoint file has been made.", kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    // One incomplete day rejects the whole file: nothing is written, and the message names the day
    // and year to repair.
    if (r.status == BrkFromMetStatus::IncompleteDay) {
        NivorMessageBox(this,
                        StrFormat("Error in hourly data of %s:\nDate %d  %d\nContains bad data (missing hours).",
                                  m_strMetFile.c_str(), r.badDay, r.badYear) +
                            kNothingMade + "\nGive that day all its 24 hours in order, then Create again.",
                        kCaption, MB_OK);
        return false;
    }
    return WriteWorkFile(r.storms, BrkLayout::FromHourly);
}

// Needs the work file written by WriteBrkFromHourlyMet. It loads the storms back into m_vecStorms
// and has the normalizer work on that same file, so SaveWorkFileAs later copies the normalized
// result.
bool CBrkCreatefrommetrain::Normalize()
{
    const BrkReadResult read = ReadBrkFile(WorkFilePath(), m_vecStorms);
    if (!read.opened) {
        NivorMessageBox(this,
                        "Could not read back the breakpoint work file " + WorkFilePath() + "." + kNothingMade +
                            "\nCreate again.",
                        kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    // A file that opened but did not read cleanly brings up a message and does not stop the run;
    // normalizing goes on with m_vecStorms as the reader left it.
    if (!read.ok)
        NivorMessageBox(this, read.message, kCaption, MB_OK);
    NivorMessageBox(this, kBrkSmoothingNotice, kCaption, MB_OK);
    BrkPointNormalize normalizer(m_fMinIntensity, m_fMaxIntensity);
    if (normalizer.NormalizeBrkFile(WorkFilePath(), m_vecStorms))
        return true;
    NivorMessageBox(this, normalizer.FailureText(), kCaption, MB_OK | MB_ICONWARNING);
    return false;
}

// Returns 1 when saved, 0 when the user cancelled and -1 when the copy failed. The suggested name
// is the source's with a new extension: dry.hmt becomes dry.BRK in the meteorology folder.
int CBrkCreatefrommetrain::SaveWorkFileAs()
{
    const std::string chosen =
        ChooseMetSavePath(this, m_metDir, "NIVOR2 Breakpoint Rainfall Files (*.BRK)|*.BRK||", "BRK",
                          nivor::JoinPath(m_metDir, Stem(m_strMetFile) + ".BRK"));
    if (chosen.empty())
        return 0;
    const nivor::FileResult r =
        nivor::CopyOneFile(WorkFilePath(), chosen, true, nivor::TargetName::Exact);
    if (!r.ok) {
        NivorMessageBox(this,
                        "Could not save the breakpoint file " + r.error +
                            "\nNothing has been saved: free space or choose another folder, then Create again.",
                        kCaption, MB_OK | MB_ICONERROR);
        return -1;
    }
    // The work file lives in the dialog's own temporary folder, which goes with the dialog.
    (void)nivor::DeleteOneFile(WorkFilePath());
    NivorMessageBox(this, "The breakpoint file has been saved:\n" + chosen, kCaption, MB_OK | MB_ICONINFORMATION);
    return 1;
}

void CBrkCreatefrommetrain::OnOK()
{
    // Brings the fields into the members and checks their ranges; everything below relies on those
    // members, so a refused value ends Create here.
    if (!UpdateData(true))
        return;
    // In the hourly branch || stops at the first failure, so Normalize never runs on a work file
    // that was not written.
    if (m_bDailySource == 1) {
        if (!WriteBrkFromDailyMet())
            return;
    } else if (!WriteBrkFromHourlyMet() || !Normalize()) {
        return;
    }
    // A cancelled save leaves the dialog open: the user may save after all
    // by Create again, or leave with Cancel.
    if (SaveWorkFileAs() == 1)
        EndDialog(IDOK);
}
