#ifndef PLATFORM_BEFOREBOX_H
#define PLATFORM_BEFOREBOX_H

// A hook run before every message box of AfxMessageBox and NivorMessageBox
// (prompter.h), with its request, whose owner it may change: the start-up
// picture goes first through it, so that no box waits hidden under it.
// GUI thread only.

#include "platform/prompter.h"

#include <functional>

using BeforeBoxHook = std::function<void(MessageRequest&)>;

// Installs `hook` (empty: none) and returns the previous one.
BeforeBoxHook SetBeforeBoxHook(BeforeBoxHook hook);

#endif
