#ifndef TESTS_SUPPORT_MODALHOOKSCOPE_H
#define TESTS_SUPPORT_MODALHOOKSCOPE_H

// Answers every DoModal of the code under test with `hook` for one scope,
// then puts the previous hook back.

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
