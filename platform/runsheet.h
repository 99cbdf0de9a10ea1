#ifndef PLATFORM_RUNSHEET_H
#define PLATFORM_RUNSHEET_H

// Runs a property sheet made for this one run, modally, starting on `page`
// (its index among the sheet's pages), and deletes it before returning the
// result, so that its pages are gone before the opener saves what they
// wrote:
//
//   if (RunSheetOnPage<CMyPropertySheet4>(CMyPropertySheet4::kIterationPage) == IDOK)
//       CheckStore(SaveStore003(folder));

#include <memory>

template <class Sheet>
int RunSheetOnPage(int page)
{
    auto sheet = std::make_unique<Sheet>();
    sheet->SetActivePage(page);
    return sheet->DoModal();
}

#endif
