#ifndef TESTS_SUPPORT_MODALHOOKSCOPE_H
#define TESTS_SUPPORT_MODALHOOKSCOPE_H

// Answers the dialogs that the code under test runs with DoModal through a
// hook for the life of the scope, then puts the previous hook back.
//
//   ModalHookScope hook([](CDialog& d) { d.GetDlgItemAs<CButton>(IDOK)->Click(); });

#include "platform/dialog.h"

#include <utility>

struct ModalHookScope {
    explicit ModalHookScope(ModalHook h) : previous(SetModalHook(std::move(h))) {}
    ~ModalHookScope() { SetModalHook(previous); }
    ModalHookScope(const ModalHookScope&) = delete;
    ModalHookScope& operator=(const ModalHookScope&) = delete;
    ModalHook previous;
};

#endif
