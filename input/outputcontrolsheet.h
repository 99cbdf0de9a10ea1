#ifndef INPUT_OUTPUTCONTROLSHEET_H
#define INPUT_OUTPUTCONTROLSHEET_H

// "Program Output Control": the output and run-control record CMastero in
// four pages, in this order (the index SetActivePage takes):
//   0 "Output Variables Selection", 1 "Debugging Flags",
//   2 "Simulation Iteration Control", 3 "Misc. Output Items".
// The pages edit the output record of the records the sheet is given (the
// opener's copy); saving the store image belongs to the opener
// (RunOutputControlSheet).

#include "input/outputvariablespage.h"
#include "input/debuggingflagspage.h"
#include "input/iterationcontrolpage.h"
#include "input/miscoutputpage.h"
#include "platform/propertysheet.h"

#include <string>

class Scenario;
struct ScenarioRecords;

class CMyPropertySheet4 : public CPropertySheet {
    Q_OBJECT
public:
    enum Page { kOutputVariablesPage = 0, kDebuggingPage = 1, kIterationPage = 2, kMiscOutputPage = 3 };

    // `scenarioDir`: the scenario whose output control is edited; `records`:
    // the copy of its records the pages edit.
    CMyPropertySheet4(ScenarioRecords& records, const std::string& scenarioDir, QWidget* parent = nullptr);

    CMyPropertyPage14 m_page14;
    CMyPropertyPage24 m_page24;
    CMyPropertyPage34 m_page34;
    CMyPropertyPage44 m_page44;

    // The records the pages edit.
    ScenarioRecords& Records() const { return m_records; }

private:
    ScenarioRecords& m_records;
};

// The scenario window's output commands around the sheet: runs the sheet on
// `page` over a copy of the scenario's records and saves "qvzzzz.003" from
// it on OK; a save that fails is told and keeps the sheet open. Once saved
// the copy's output record becomes the scenario's; Cancel, after Apply or a
// failed OK too, drops it. Returns the sheet's result.
int RunOutputControlSheet(Scenario& scenario, int page);

#endif
