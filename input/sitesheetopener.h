#ifndef INPUT_SITESHEETOPENER_H
#define INPUT_SITESHEETOPENER_H

// The scenario window's "Site Description" command around its sheet: the
// sheet edits a copy of the scenario's records, with the window's
// description put into the copy's settings (at most 99 characters: a longer
// text is cut). OK saves the site,
// initial-state and management stores together (all or nothing) before the
// sheet closes: a save that fails is told and keeps the sheet open, so the
// user can free space and press OK again. Once saved, the copy's records
// (and its settings, which Save Scenario stores) become the scenario's and
// the description is taken back. Cancel, after Apply or a failed OK too,
// drops the copy: records and files stay as they were. Returns the sheet's
// result (IDOK, IDCANCEL). The pages' dialogs read the scenario's state, and
// the databases and templates of the installation it names (install).

#include <string>

class Scenario;

int RunSiteDescriptionSheet(Scenario& scenario, std::string& description);

// The "Residue State" and "Initial State" commands around their sheets
// ("Residue Condition", "Initial System State"): as above on the site and
// initial-state records, the two stores saved together on OK. Return the
// sheet's result.
int RunResidueConditionSheet(Scenario& scenario);
int RunInitialStateSheet(Scenario& scenario);

#endif
