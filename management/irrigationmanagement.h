#ifndef MANAGEMENT_IRRIGATIONMANAGEMENT_H
#define MANAGEMENT_IRRIGATIONMANAGEMENT_H

// "Irrigation" (dialog 159) of the management sheet: which kinds of
// irrigation rule are in use, the "Irrigation Management" sheet of rule
// pages behind "Add/Edit Irrigation Events", and a summary of the rules.
//
// The grid files in the scenario folder are the only hand-over from the
// rule pages: on every activation, box click, return from the sheet, OK and
// Cancel the files of the kinds in use become the record's rules again
// (irrigationconversion.h), so the record always follows the files and the
// boxes. Files missing when the page opens (a scenario brought in from
// elsewhere) are first written from the record's rules; a Cancel of the
// sheet removes those again unless a rule page changed them. A file that cannot
// be read is said so once and its kind's rules are taken from the record
// instead, leaving the file as it is for its rule page to replace.

#include "management/irrigationconversion.h"
#include "platform/gridcore/gridcore.h"
#include "platform/propertypage.h"

#include <array>
#include <memory>
#include <string>

struct CMasterm;
struct ScenarioRecords;
struct ScenarioState;

class CIrrigationManagement : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 159,
        IDC_SPECIFIC = 1609,
        IDC_INTERVAL = 1613,
        IDC_ROOTZONE = 1611,
        IDC_DEFICIT = 1612,
        IDC_CANOPY = 1619,
        IDC_THREEOPT = 1621,
        IDC_EDIT_EVENTS = 1154,
    };

    // records: the sheet's, whose management record takes the rules;
    // scenarioDir: the scenario whose irrigation rule files the page reads;
    // state: the sheet's, whose selected crops the rules name.
    CIrrigationManagement(ScenarioRecords& records, std::string scenarioDir, const ScenarioState& state);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnUseSpecificDates();
    void OnUseFixedInterval();
    void OnUseRootZoneDepletion();
    void OnUseEtDeficit();
    void OnUseCanopyT();
    void OnUseThreeOptions();
    void OnEditIrrigationEvents();

    const IrrigationUse& Use() const { return m_use; }
    const GridCore& HiddenGrid(int kind) const { return *m_grids[std::size_t(kind)]; }
    // The last conversion (rules left out beyond the record's 200 among others).
    const IrrigationConversion& LastConversion() const { return m_last; }

private:
    void Toggle(int kind);
    void Convert();
    void ShowSummary();

    CMasterm& m_management;
    std::string m_scenarioDir;
    const ScenarioState& m_state;
    IrrigationUse m_use{};
    std::array<std::unique_ptr<GridCore>, 7> m_grids;
    std::array<bool, 7> m_refused{}; // files that could not be read, by kind: said once
    std::array<std::string, 7> m_written; // the bytes of files this visit made, by kind (empty: none)
    IrrigationConversion m_last;
};

// The modal "Irrigation Management" sheet (irrigationrulessheet.h), alive
// for this call only, over `management` and the crops of `state`.
void ShowIrrigationRulesSheet(CMasterm& management, const std::string& scenarioDir, const ScenarioState& state);

// The summary's edit boxes of one group: count, earliest, latest, accumulated.
struct IrrigationSummaryBoxes {
    int count, earliest, latest, sum;
};
IrrigationSummaryBoxes IrrigationSummaryBoxesOf(int kind); // 0 = overall

#endif
