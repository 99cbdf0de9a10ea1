/*
 * Focuses an edit and selects all its text, or does nothing without one.
 */
#include "platform/presetfield.h"

#include "platform/controls.h"
#include "platform/controlshost.h"

void SelectForTyping(CControlsHost& host, int id)
{
    auto* edit = host.GetDlgItemAs<CEdit>(id);
    if (!edit)
        return;
    edit->SetFocus();
    edit->SetSel(0, -1);
}
