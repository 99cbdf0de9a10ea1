#ifndef TESTS_SUPPORT_MODALHOOKSCOPE_H
#define TESTS_SUPPORT_MODALHOOKSCOPE_H

// Answers the dialogs that the code under test runs with DoModal through a
// hook for the life of the scope, then puts the previous hook back.
//
//   ModalHookScope hook([](CDialog& d) { d.GetDlgItemAs<CButton>(IDOK)->Click(); });

#include "platform/dialog.h"
#include "platform/propertysheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

struct ModalHookScope {
    explicit ModalHookScope(ModalHook h) : previous(SetModalHook(std::move(h))) {}
    ~ModalHookScope() { SetModalHook(previous); }
    ModalHookScope(const ModalHookScope&) = delete;
    ModalHookScope& operator=(const ModalHookScope&) = delete;
    ModalHook previous;
};

// Calls `open`, which shows a sheet of type Sheet modally: `edit` works on
// the sheet, which then ends with `button` unless `edit` ended it. Returns
// what `open` returns.
template <class Sheet>
int RunSheetWith(const std::function<int()>& open, const std::function<void(Sheet&)>& edit, int button = PSBTN_OK)
{
    ModalHookScope hook([&](CDialog& dlg) {
        auto* sheet = dynamic_cast<Sheet*>(&dlg);
        ASSERT_NE(sheet, nullptr);
        edit(*sheet);
        if (!sheet->IsEnded())
            sheet->PressButton(button);
    });
    return open();
}

#endif
