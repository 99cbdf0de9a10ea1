#ifndef SHARED_INITIALSTATEWRITER_H
#define SHARED_INITIALSTATEWRITER_H

// The engine's initial-state input "newint.dat" (the run copies it over
// "QVINIT.DAT"): the comment blocks of the start-up template "qvinit.dat",
// each followed by one section of the initial-state record, reals with
// ChooseFloatFormat. Five sections: water and temperature, soil chemistry,
// pools, pesticide on the residue, and (without a comment block) pesticide
// in the soil. Written whole through a temporary file.

#include "shared/engineinputwriter.h"

#include <string>

struct CMasteri;

// Appends the text of "newint.dat" for nhor horizons and npest pesticides
// (the site record's counts) to out; fails when the template has no comment
// block left for a section.
EngineFileResult BuildInitialStateText(const CMasteri& rec, int nhor, int npest, CommentTemplate& tmpl,
                                       std::string& out);

// Reads scenarioDir/"qvzzzz.001" and startupDir/"qvinit.dat", writes
// scenarioDir/"newint.dat".
EngineFileResult WriteInitialStateFile(int nhor, int npest, const std::string& scenarioDir,
                                       const std::string& startupDir);

#endif
