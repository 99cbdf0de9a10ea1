/*
 * Keeps one process-wide set of dialog callbacks, empty until installed, which the setter swaps
 * and callers read by reference.
 */
#include "input/inputpagedialogs.h"

#include <utility>

namespace {
InputPageDialogs& installed()
{
    static InputPageDialogs dialogs; // GUI thread only
    return dialogs;
}
} // namespace

InputPageDialogs SetInputPageDialogs(InputPageDialogs dialogs) { return std::exchange(installed(), std::move(dialogs)); }

const InputPageDialogs& CurrentInputPageDialogs() { return installed(); }
