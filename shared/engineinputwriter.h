#ifndef SHARED_ENGINEINPUTWRITER_H
#define SHARED_ENGINEINPUTWRITER_H

// The engine's main input "newout.dat" (the run copies it over "NIVOR.DAT"):
// the comment blocks of the start-up template "qvdatcomments.dat", each
// followed by the data of one section, 34 sections and, when the monthly
// irrigation maximums are used, a 35th. Integers are written "%d  ", reals
// with ChooseFloatFormat; the scenario's what-if percentages and date shifts
// are applied on the way, the records keep the user's values.
//
// Nothing here shows a message or ends the process: failures come back as
// text for the caller to show. Files are written whole through a temporary,
// so a failed write leaves no half-written "newout.dat".

#include <string>

class CommentTemplate;
struct CMasterp;
struct CMasterm;
struct CMasters;

struct EngineFileResult {
    bool ok = true;
    std::string message; // when !ok: what the user is told
};

// Appends the text of "newout.dat" to out. site is the writer's own copy: the
// numerical layering is laid out on it first (section 3). Fails when the
// template has no comment block left for a section.
EngineFileResult BuildEngineInputText(CMasterp& site, const CMasterm& man, const CMasters& settings,
                                      CommentTemplate& tmpl, std::string& out);

// Reads "qvzzzz.000", ".002" and ".004" of scenarioDir and the template
// startupDir/"qvdatcomments.dat", writes scenarioDir/"newout.dat", then the
// initial-state file "newint.dat" (WriteInitialStateFile).
EngineFileResult WriteEngineInputFiles(const std::string& scenarioDir, const std::string& startupDir);

// The fixed 15-line comment banners of the sections that have no template block.
std::string IrrigationMaxBanner();
std::string TileHeadGateBanner();

#endif
