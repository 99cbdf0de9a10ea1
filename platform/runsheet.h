#ifndef PLATFORM_RUNSHEET_H
#define PLATFORM_RUNSHEET_H

// Runs a property sheet made for this one run, modally, starting on `page`
// (its index among the sheet's pages), and deletes it before returning the
// result. OK saves through `save` once every page has applied its edits and
// before the sheet closes (SaveOnOK), so that a save that fails keeps the
// sheet and its edits for another try:
//
//   RunSheetOnPage<CMyPropertySheet6>(CMyPropertySheet6::kDrivingPage,
//                                     [&] { return SaveStores(folder, settings); }, settings, site);
//
// `args` go to the sheet's constructor (the records its pages edit; the
// scenario folder, for a sheet whose pages read or write files of it).

#include "platform/propertysheet.h"
#include "shared/store.h"

#include <functional>
#include <memory>
#include <utility>

using SheetSave = std::function<StoreResult()>;

// Makes the sheet's OK run `save`. When it fails, its message (file and
// reason) is shown with what the user can do, and the sheet stays open:
// free space or make the folder writable and press OK again, or Cancel,
// which leaves the store files as they were.
void SaveOnOK(CPropertySheet& sheet, SheetSave save);

// For a sheet whose record is saved whenever it closes, by OK or otherwise
// (its pages change the record as they go): OK saves before the sheet
// closes (SaveOnOK: a failure keeps it open for another try); any other
// close saves after it, and a failure is told. Returns the sheet's result.
int DoModalSavingOnClose(CPropertySheet& sheet, const SheetSave& save);

template <class Sheet, class... Args>
int RunSheetOnPage(int page, SheetSave save, Args&&... args)
{
    auto sheet = std::make_unique<Sheet>(std::forward<Args>(args)...);
    SaveOnOK(*sheet, std::move(save));
    sheet->SetActivePage(page);
    return sheet->DoModal();
}

// A sheet of a scenario edits a copy of its records, handed to the sheet's
// constructor. The caller takes into the scenario what the sheet saved once
// the run returns IDOK, which it does only after `save` succeeded;
// otherwise it drops the copy, so that Cancel, after Apply or a failed OK
// too, leaves records and files as they were:
//
//   auto copy = std::make_unique<ScenarioRecords>(records);
//   if (RunSheetOnPage<CMyPropertySheet4>(page, [&] { return SaveStores(folder, copy->mastero); },
//                                         *copy, folder) == IDOK)
//       records.mastero = copy->mastero;

// For a sheet whose record is saved whenever it closes, by OK or otherwise
// (DoModalSavingOnClose): `saved` says whether the last save succeeded,
// when the caller takes the copy the sheet edited into the scenario;
// otherwise the scenario keeps the records its files hold.
struct SavedSheetResult {
    int result = 0;
    bool saved = false;
};

template <class Sheet, class... Args>
SavedSheetResult RunSheetSavingOnClose(const SheetSave& save, Args&&... args)
{
    SavedSheetResult r;
    auto sheet = std::make_unique<Sheet>(std::forward<Args>(args)...);
    r.result = DoModalSavingOnClose(*sheet, [&] {
        const StoreResult s = save();
        r.saved = s.ok;
        return s;
    });
    return r;
}

#endif
