#ifndef CROPS_QCKTURFEDIT_H
#define CROPS_QCKTURFEDIT_H

// The quick turf editor: the chosen turf preset, its five turf values and
// up to six cuttings, kept sorted by cut day. "Save" checks the turf values'
// ranges and the cuttings' numbers before it writes the scenario's
// "qckturf.dat", and leaves the file as it is when nothing was edited.

#include "crops/quickcrops.h"
#include "platform/dialog.h"
#include "shared/unreadrecords.h"
#include "shared/workbenchdirs.h"

#include <string>
#include <vector>

class CSpreadSheet3;

class CQckTurfEdit : public CDialogEx {
    Q_OBJECT
public:
    enum { IDD = 213, IDC_GRID = 1498, IDC_PRESET = 1499, IDC_ADD = 1496, IDC_DELETE = 1497 };
    static constexpr int kFieldIds[kTurfValues] = {1490, 1062, 1491, 1063, 1495};

    CQckTurfEdit(std::string scenarioFolder, std::string databaseFolder, bool addMode, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3& Grid() const;
    void SortCuttings();

private:
    void OnPresetSelected();
    void OnAddCutting();
    void OnDeleteCutting();
    bool ReadFields(std::array<float, kTurfValues>& values);
    void ShowTurf(const QuickTurf& turf);
    // The preset chosen, the fields and the grid as one text, to tell
    // whether anything was edited.
    std::string EditorState() const;

    std::string m_scenarioFolder;
    std::string m_databaseFolder;
    bool m_addMode;
    std::vector<QuickPreset> m_presets;
    nivor::UnreadRecords m_unread; // value lines the file held that read (partly) as 0
    std::string m_opened; // the editor as opened: Save with no edit leaves the file as it is
};

int RunQuickTurfEditor(const std::string& scenarioFolder, const WorkbenchDirs& dirs);

#endif
