#ifndef ESTIMATION_LINEARPAGE_H
#define ESTIMATION_LINEARPAGE_H

// "Linear Uncertainty": the run sheet's analysis page for a linear analysis.
// It has no content of its own; the workbench offers no way to choose it,
// but a stored choice still shows it.

#include "platform/propertypage.h"

class CPestRunSheetNav;

class CPEST_Run_Linear : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 342 };
    CPEST_Run_Linear();
    void SetSheet(CPestRunSheetNav* sheet) { m_sheet = sheet; }

private:
    CPestRunSheetNav* m_sheet = nullptr;
};

#endif
