#ifndef CROPS_QCKTURFEDIT_H
#define CROPS_QCKTURFEDIT_H

// The quick turf editor: the chosen turf preset, its five turf values and
// up to six cuttings, kept sorted by cut day. "Save" checks the turf values'
// ranges before it writes the scenario's "qckturf.dat".

#include "crops/quickcrops.h"
#include "platform/dialog.h"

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

    std::string m_scenarioFolder;
    std::string m_databaseFolder;
    bool m_addMode;
    std::vector<QuickPreset> m_presets;
};

int RunQuickTurfEditor(const std::string& scenarioFolder);

#endif
