#ifndef PLATFORM_RUNSHEET_H
#define PLATFORM_RUNSHEET_H

// Runs a property sheet made for this one run, modally, starting on `page`
// (its index among the sheet's pages), and deletes it before returning the
// result, so that its pages are gone before the opener saves what they
// wrote:
//
//   if (RunSheetOnPage<CMyPropertySheet4>(CMyPropertySheet4::kIterationPage, folder) == IDOK)
//       CheckStore(SaveStore003(folder));
//
// `args` go to the sheet's constructor (the scenario folder, for a sheet
// whose pages read or write files of it).

#include <memory>
#include <utility>

template <class Sheet, class... Args>
int RunSheetOnPage(int page, Args&&... args)
{
    auto sheet = std::make_unique<Sheet>(std::forward<Args>(args)...);
    sheet->SetActivePage(page);
    return sheet->DoModal();
}

#endif
