#ifndef MANAGEMENT_MANAGEMENTPAGES_H
#define MANAGEMENT_MANAGEMENTPAGES_H

// The pages of the "Management Options" sheet (CMyPropertySheetMan), each
// in its fixed place. The pages live in the folders of their subsystems
// (the crop selection in crops/, the practices in management/); neither
// folder knows the other or the application. The application plugs each
// page in once at start-up (app/workbenchservices.cpp), before the first
// sheet opens:
//
//   SetManagementPage(kCropSelectionPage, MakeManagementPage<CCropSelection>);
//   SetManagementPage(kPlantingPage, MakeManagementPage<CPlantCrop>);
//
// Every sheet then makes one page per registered place, in place order
// (the order of the tabs; a place with no page is skipped, so a tab's
// index counts only the pages there are). A page is a CPropertyPage, made
// for the scenario folder the sheet was opened for and the records the
// sheet edits and the sheet's copy of the scenario's state (the opener's
// copies), which it loads from and writes to itself (the crop column of
// every practice page reads the selected crops of that state, which the
// crop selection page sets); the sheet owns it and deletes it with
// itself, last page first. A page's window is made when its tab is first
// shown (OnInitDialog); OK and Apply call OnApply (by default OnOK) of the
// pages made so far, in tab order, so a page never shown neither loads nor
// writes. The opener gives the sheet a copy of the scenario's records and
// state and saves "qvzzzz.000", "qvzzzz.002" and the crop selection from
// them only after OK.
//
// To add a page: write it in its folder, include its header in
// app/workbenchservices.cpp, add its line to the management pages there, and
// let app link its folder's library (app/CMakeLists.txt).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

class CPropertyPage;
struct ScenarioRecords;
struct ScenarioState;

// The places, in tab order.
enum ManagementPageSlot : int {
    kCropSelectionPage = 0, // CCropSelection  155 "Crop Selection"
    kPlantingPage,          // CPlantCrop      158 "Crop Planting"
    kManurePage,            // CManureApplication 157 "Manure"
    kIrrigationPage,        // CIrrigationManagement 159 "Irrigation"
    kFertilizationPage,     // CFertilizerApplication 150 "Fertilization"
    kPesticidesPage,        // CPesticideApplication 156 "Pesticides"
    kTillagePage,           // CTillageOperations 112 "Tillage"
    kManagementPageSlots
};

// Makes one new page for the scenario in `scenarioDir` that edits `records`
// and reads or edits `state` (the sheet's); called once per sheet.
using ManagementPageFactory = std::function<std::unique_ptr<CPropertyPage>(
    const std::string& scenarioDir, ScenarioRecords& records, ScenarioState& state)>;

// Puts the page into its place and returns what was there (so a test can
// put it back); an empty factory empties the place. Out-of-range places are
// ignored.
ManagementPageFactory SetManagementPage(ManagementPageSlot slot, ManagementPageFactory factory);

// The factory of a place; empty when nothing is registered there.
const ManagementPageFactory& ManagementPageFactoryAt(ManagementPageSlot slot);

// The factory of a page class: every page takes the records it edits; one
// that reads or writes files of the scenario takes its folder too, one
// that reads or sets the scenario's state (the selected crops) takes that.
template <class Page>
std::unique_ptr<CPropertyPage> MakeManagementPage(const std::string& scenarioDir, ScenarioRecords& records,
                                                  ScenarioState& state)
{
    if constexpr (std::is_constructible_v<Page, ScenarioRecords&, const std::string&, ScenarioState&>)
        return std::make_unique<Page>(records, scenarioDir, state);
    else if constexpr (std::is_constructible_v<Page, ScenarioRecords&, ScenarioState&>)
        return std::make_unique<Page>(records, state);
    else if constexpr (std::is_constructible_v<Page, ScenarioRecords&, const std::string&>)
        return std::make_unique<Page>(records, scenarioDir);
    else
        return std::make_unique<Page>(records);
}

#endif
