#ifndef APP_WEATHERCOMMANDS_H
#define APP_WEATHERCOMMANDS_H

// Plugs the meteorology tools into the project window's commands ("Edit/
// Verify Meteorology Files", "Generate Climate", the weather and breakpoint
// files made from measured data, and the breakpoint file made from an
// existing weather file). Call once at start-up, before the project window
// opens.
void RegisterWeatherCommands();

// "Edit/Verify Meteorology Files": the chooser, then the editor of the
// chosen file's kind.
class CProjectForm;

void EditMeteorologyFile(CProjectForm& form);

// "Generate Climate (*.MET / *.BRK)": the weather generator's dialog.
void GenerateClimate(CProjectForm& form);

#endif
