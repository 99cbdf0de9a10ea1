#ifndef CROPS_QCKCROPEDIT_H
#define CROPS_QCKCROPEDIT_H

// The quick plant and quick tree editors: one grid row per crop, column 1
// a drop-down of the database's presets (choosing one fills the row),
// columns 2 to 15 the crop's values. "Save" writes the scenario's file;
// deleting every row removes the family from the scenario. A crop whose id
// no preset has keeps its entry from the file. The entry chosen in a row is
// the one whose values fill it and whose line is saved, also when presets
// share an id. Save with no edit leaves the file as it is.

#include "crops/quickcrops.h"
#include "platform/dialog.h"
#include "shared/unreadrecords.h"
#include "shared/workbenchdirs.h"

#include <string>
#include <vector>

class CSpreadSheet3;

struct QuickEditorKind {
    int dialogId;
    const char* caption;
    int gridId;
    int addId;
    const char* addText;
    int deleteId;
    const char* deleteText;
    QuickFamily family;
    const char* headers[15];
};

class CQckCropEdit : public CDialogEx {
    Q_OBJECT
public:
    // `addMode`: the family had no file; the editor starts with no crops.
    CQckCropEdit(const QuickEditorKind& kind, std::string scenarioFolder, std::string databaseFolder, bool addMode,
                 QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3& Grid() const;
    const std::vector<std::string>& PresetItems() const { return m_items; }

    // The crops of the rows up to the last one holding data; false with a
    // message naming the first cell that holds no number.
    bool CropsInGrid(std::vector<QuickCrop>& crops, std::string& message) const;

private:
    void OnPresetSelected(int col, int row);
    void OnAdd();
    void OnDelete();
    void UnregisterQuickPlants();
    void ShowCrop(int row, const QuickCrop& crop);
    void SetNameItems(const std::vector<std::string>& extra);
    // The preset of a row's drop-down entry; nullptr for the empty entry and
    // for entries from the file that no preset has.
    const QuickPreset* ChosenPreset(int row) const;

    const QuickEditorKind& m_kind;
    std::string m_scenarioFolder;
    std::string m_databaseFolder;
    bool m_addMode;
    std::vector<QuickPreset> m_presets;
    std::vector<std::string> m_items; // the drop-down's entries
    nivor::UnreadRecords m_unread; // value lines the file held that read (partly) as 0
    std::string m_opened;             // the grid as opened: Save with no edit leaves the file as it is
};

extern const QuickEditorKind kQckPlantEdit; // dialog 210
extern const QuickEditorKind kQckTreeEdit;  // dialog 258

// Opens a quick editor as the crop selection page does: in add mode the
// start-up template is copied in first and removed again on Cancel.
int RunQuickCropEditor(const QuickEditorKind& kind, const std::string& scenarioFolder, const WorkbenchDirs& dirs);

#endif
