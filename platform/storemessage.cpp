#include "platform/storemessage.h"

#include "platform/prompter.h"

bool StoreOkOrTell(const StoreResult& r, QWidget* owner, const std::string& next)
{
    if (r.ok)
        return true;
    NivorMessageBox(owner, next.empty() ? r.message : r.message + "\n\n" + next, "NIVOR2", MB_OK | MB_ICONERROR);
    return false;
}
