/*
 * Fills a note and derives its visibility from the text alone.
 */
#include "platform/pagenote.h"

#include "platform/controlshost.h"

void ShowNote(CControlsHost& host, int id, const std::string& text)
{
    host.SetDlgItemText(id, text);
    host.ShowItem(id, !text.empty());
}
