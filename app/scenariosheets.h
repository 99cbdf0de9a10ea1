#ifndef APP_SCENARIOSHEETS_H
#define APP_SCENARIOSHEETS_H

// Plugs the output-control sheet (Output menu), the what-if dialog (Run
// menu) and the management options sheet (Input menu; its pages come from
// app/workbenchservices.cpp) into the scenario window's commands. Call once
// at start-up, before a scenario window opens.
void RegisterScenarioSheets();

#endif
