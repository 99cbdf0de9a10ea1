#ifndef CROPS_MNGHERMESCROPS_H
#define CROPS_MNGHERMESCROPS_H

// The HERMES crop manager: the scenario's HERMES crops as tabs, each copied
// from a base crop of the database's "HERMES.dat" (or the "NewCrop"
// defaults), their parameters and development phases, and "Save and Exit",
// which writes the scenario's "HERMES.dat" under the database file's header
// lines. "Exit" discards every change; "Save and Exit" with nothing changed
// writes nothing, so the file stays byte for byte. A scenario file that
// cannot be read opens with no crops, and a save that would replace it asks.

#include "crops/hermescrop.h"
#include "platform/dialog.h"
#include "shared/unreadrecords.h"

#include <string>
#include <vector>

class CMngHERMESCrops : public CDialogEx {
    Q_OBJECT
public:
    enum {
        IDD = 393,
        IDC_GRID = 2375,
        IDC_TAB = 2376,
        IDC_DEV_PHASES = 2373,
        IDC_REMOVE = 2377,
        IDC_ADD = 2378,
        IDC_NOTE = 2379,
        IDC_NAME = 2400,
        IDC_TYPE = 2401,
        IDC_BASE = 2402,
        IDC_PHASES = 2404,
    };

    static const std::vector<std::string>& CropTypes();
    static const std::vector<int>& CropControlIds();

    CMngHERMESCrops(std::string scenarioFolder, std::string databaseFolder, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    const std::vector<CHERMESCrop>& BaseCrops() const { return m_baseCrops; }
    const std::vector<CHERMESCrop>& UserCrops() const { return m_userCrops; }
    int CurrentCrop() const { return m_current; }

private:
    void LoadBaseCrops();
    void LoadUserCrops();
    void ShowCurrentCrop();
    // Controls to record; false (with a message naming the field) when a
    // field does not hold what its record field takes.
    bool SaveCurrentCrop();
    void ShowCropControls(bool show);
    void SetNoteAndShow(const std::string& note, bool show);
    void OnAddCrop();
    void OnRemoveCrop();
    void OnDevelopmentPhases();
    void OnTabChange();
    void OnNameChange();
    void RetitleCurrentTab();

    std::string m_scenarioFolder;
    std::string m_databaseFolder;
    std::vector<CHERMESCrop> m_baseCrops;
    std::vector<CHERMESCrop> m_userCrops;
    std::vector<CHERMESCrop> m_readCrops; // as read: OK writes only when the crops differ
    nivor::UnreadRecords m_unread; // the scenario's file, when it could not be read
    int m_current = -1;
    int m_shownTypeEntry = -1; // the crop-type entry ShowCurrentCrop selected
};

std::string HermesTabTitle(const CHERMESCrop& crop);

#endif
