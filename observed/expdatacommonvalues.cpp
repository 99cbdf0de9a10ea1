/*
 * Runs the order check on a page's grid, with the sheet's checker or a default one, keeps the
 * verdict in the error flag and shows the message, if there is one, as a warning.
 */
#include "observed/expdatacommonvalues.h"

#include "observed/expdatagrid.h"
#include "observed/expdataordercheck.h"
#include "shared/notify.h"

namespace observed {

int ExpData_CommonValues::GridRowCount() const
{
    return m_grid ? m_grid->DataRowCount() : 0;
}

void ExpData_CommonValues::WarnDataErrors()
{
    if (!m_bLoaded || GridRowCount() <= 0)
        return;
    const std::string message = CheckDateOrder();
    if (!message.empty())
        nivor::Notify(message, nivor::NotifyIcon::Warning);
}

std::string ExpData_CommonValues::CheckDateOrder()
{
    std::string message;
    if (!m_grid)
        return message;
    static const CExpDataOrderCheck kDefaultCheck;
    const CExpDataOrderCheck& check = m_pOrderCheck ? *m_pOrderCheck : kDefaultCheck;
    // Kind 1 gets the layer check and any other value the daily one.
    m_bHasErrors = m_nKind == 1 ? check.CheckLayerDateOrder(*m_grid, m_strTitle, message)
                                : check.CheckDailyDateOrder(*m_grid, m_strTitle, message);
    return message;
}

} // namespace observed
