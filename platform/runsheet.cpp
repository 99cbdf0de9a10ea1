/*
 * Ties saving to a sheet's closing: the save runs inside OK, where its result decides whether the
 * sheet closes, or after DoModal for other closes.
 */
#include "platform/runsheet.h"

#include "platform/prompter.h"
#include "platform/storemessage.h"

void SaveOnOK(CPropertySheet& sheet, SheetSave save)
{
    sheet.SetCommitOnOK([&sheet, save = std::move(save)] {
        const StoreResult r = save();
        if (!r.ok)
            NivorMessageBox(&sheet,
                            r.message + "\n\nFree space on the disk (or make the scenario folder writable), "
                                        "then press OK again. Cancel leaves the files as they were.",
                            "NIVOR2", MB_OK | MB_ICONERROR);
        return r.ok;
    });
}

int DoModalSavingOnClose(CPropertySheet& sheet, const SheetSave& save)
{
    SaveOnOK(sheet, save);
    const int result = sheet.DoModal();
    // IDOK is left out because the OK handler has already saved by then; the message goes to the
    // sheet's parent, as the sheet itself has closed.
    if (result != 0 && result != IDOK)
        StoreOkOrTell(save(), sheet.parentWidget(),
                      "The sheet's settings were not saved. Free space on the disk (or make the scenario folder "
                      "writable), then open the sheet again and press OK.");
    return result;
}
