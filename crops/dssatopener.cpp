#include "crops/dssatopener.h"

#include "crops/dssatselection.h"

int RunDssatSelection()
{
    CDssatSelection dlg;
    return dlg.DoModal();
}
