#ifndef PLATFORM_PRESETFIELD_H
#define PLATFORM_PRESETFIELD_H

// A field that opens holding a suggested value (a preset name: "New
// Scenario", the scenario's own name in Save As) gets the focus with all
// its text selected, so that what the user types replaces the suggestion
// instead of being added to it, as in every other desktop program:
//
//   bool CScenarioNew::OnInitDialog()
//   {
//       CDialog::OnInitDialog();
//       SelectForTyping(*this, IDC_NAME);
//       return false; // the focus is set
//   }

class CControlsHost;

void SelectForTyping(CControlsHost& host, int id);

#endif
