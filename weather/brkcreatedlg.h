#ifndef WEATHER_BRKCREATEDLG_H
#define WEATHER_BRKCREATEDLG_H

// "Create a *.BRK from Daily or Hourly Rainfall" (dialog 263): turns the
// rain column of a weather file in the meteorology folder into a breakpoint
// file. The storms go to the work file "out.brk" in a temporary folder of
// the dialog's own, never the user's meteorology folder (smoothed by the
// normaliser for an hourly source), which is then copied under the name the
// user chooses; the user is told where it was saved. A minimum intensity
// above the maximum is refused at its field: storms would be stretched
// past the stated maximum. A cancelled save leaves the dialog open for
// another try; the work folder goes with the dialog.
//
//   CBrkCreatefrommetrain dlg;                         // the user chooses
//   CBrkCreatefrommetrain dlg(true, "Farm", 0);        // "Farm*.met" chosen
//   dlg.DoModal();

#include "platform/dialog.h"
#include "weather/brkfile.h"

#include <string>
#include <vector>

class CBrkCreatefrommetrain : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 263,
        IDC_MET_FILE = 1590,
        IDC_DURATION = 1591,
        IDC_MIN_INTENSITY = 1600,
        IDC_MAX_INTENSITY = 1601,
        IDC_DAILY_SOURCE = 1602,
        IDC_HOURLY_SOURCE = 1603,
    };

    // metDir: the project's meteorology folder, whose weather files it lists.
    explicit CBrkCreatefrommetrain(std::string metDir, QWidget* parent = nullptr);
    ~CBrkCreatefrommetrain() override;
    // With a known source: its file name (or the start of it) and kind
    // (0 daily, 1 hourly).
    CBrkCreatefrommetrain(std::string metDir, bool preset, const std::string& sourceFile, int kind,
                          QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override; // Create/Save Breakpoint File

    void OnDailySource();
    void OnHourlySource();
    void OnSelchangeMetFile();
    void FillDailyFileList();
    void FillHourlyFileList();
    // The conversions into the work file; false when they stopped, with the
    // reason shown.
    bool WriteBrkFromDailyMet();
    bool WriteBrkFromHourlyMet();

    // "<temporary folder>/out.brk"; "" before the first conversion made the folder.
    std::string WorkFilePath() const;

    std::string m_strMetFile;
    int m_nMetKind = 0;
    int m_nDuration = 120;
    float m_fMaxIntensity = 10.0f;
    float m_fMinIntensity = 0.1f;
    int m_bDailySource = 0;
    int m_bHourlySource = 0;
    std::vector<BrkPointStorms> m_vecStorms;
    std::string m_strPresetFile;
    bool m_bPreset = false;
    int m_nPresetKind = 0;

private:
    std::string m_metDir;
    void FillFileList(const char* pattern, const char* noneFound);
    // Makes the work folder once; false (message shown) when it cannot be made.
    bool MakeWorkFolder();
    // The chosen weather file's text; false (message shown) when it cannot be read.
    bool ReadSource(std::string& text);
    bool WriteWorkFile(const std::vector<BrkPointStorms>& storms, BrkLayout layout);
    bool Normalize();
    // 1 saved, 0 cancelled, -1 failed (message shown).
    int SaveWorkFileAs();

    std::string m_workDir;
};

#endif
