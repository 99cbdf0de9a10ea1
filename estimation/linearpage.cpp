/*
 * Builds a property page from a title and no controls.
 */
#include "estimation/linearpage.h"

namespace {

const DialogTemplate kLinearPage{"Linear Uncertainty", {}};

} // namespace

CPEST_Run_Linear::CPEST_Run_Linear() : CPropertyPage(IDD, kLinearPage) {}
