#include "input/inputpagedialogs.h"

#include <utility>

namespace {
InputPageDialogs g_dialogs; // GUI thread only
} // namespace

InputPageDialogs SetInputPageDialogs(InputPageDialogs dialogs) { return std::exchange(g_dialogs, std::move(dialogs)); }

const InputPageDialogs& CurrentInputPageDialogs() { return g_dialogs; }
