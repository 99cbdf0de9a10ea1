#ifndef SHARED_RUNASIDE_H
#define SHARED_RUNASIDE_H

// What a run sets aside before it changes a folder, and puts back when it
// does not complete: a scenario run its outputs, a calibration, runs of
// parameter sets, an uncertainty or Jacobian step the scenario's inputs and
// outputs and the calibration folder's files. It all waits on disk in a
// folder of its own inside the folder, named "inputs-aside." and six
// random characters (a folder the user keeps there is never taken over),
// so that the open after a kill puts it back as the run's own put-back
// would. One made while another waits in the same folder is named
// "inputs-aside.<depth>." and six characters, and the open puts the
// deepest back first.
//
//   RunAside aside;
//   if (!aside.SetAside(scenarioDir, {{"*"}, AsideHow::Copy, "", AnalysisFileOf(project, name)}).ok)
//       ... nothing is run
//   ... runs ...
//   complete ? aside.Discard() : aside.PutBack();   // then tell aside.Told()
//
// The put-back removes only what a run makes (IsRunOutputName) among the
// files of the patterns that were not there at the set-aside; any other
// file that appeared meanwhile (a note, a copied measurement file) is moved
// into a folder beside the scenario (".~<scenario>.added.XXXXXX") and
// named. When what was set aside cannot be put back, nothing is removed.
//
// The folder holds, besides what was set aside:
//   ".names-present"       the patterns and the names they matched at the
//                          set-aside (stepjournal.h's NamesPresent): what
//                          appeared since is what the put-back looks at;
//   ".move-journal-space"  the mark: the put-back is due (filesteps.h);
//   ".analysis.ana"        the project's "Analysis/<scenario>.ana", moved
//                          here by one rename, or ".analysis-none" when the
//                          scenario had none.
// A copy is marked once it is whole; a folder filled by renames is marked
// before the first of them. Discard removes the record first and then the
// mark, so that a removal cut short never passes for a put-back still due.

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace nivor {

// Whether a file of this name in a scenario folder or its calibration folder
// is made by a run: the engine's outputs and plot files ("*.out",
// "*.plt"), the engine's inputs the workbench writes for it, the suite's
// files (records, control files, templates, parameter values, Jacobians,
// the tables of sets and uncertainty) and write temporaries. Without
// regard to case.
bool IsRunOutputName(const std::string& name);

enum class AsideHow {
    Copy, // the runs read the files as well as rewrite them: copies wait
    Move  // the run replaces them: the files themselves wait, by renames
};

struct AsideSpec {
    // The files of the folder set aside (Windows patterns, without regard
    // to case); "*" takes them all.
    std::vector<std::string> patterns{"*.dat", "*.cul"};
    AsideHow how = AsideHow::Copy;
    // The scenario the folder belongs to, when the folder is its
    // calibration folder; "" when it is the scenario folder itself.
    std::string scenarioDir;
    // The project's analysis file of the scenario (AnalysisFileOf: the
    // engine writes it into the project), which waits with the rest, moved
    // by a rename; "" for none. Only for the scenario folder itself.
    std::string analysisFile;
};

// "<project>/Analysis/<scenario>.ana", the scenario's daily analysis file
// that the engine writes (the folder's name found whatever its case).
std::string AnalysisFileOf(const std::string& projectDir, const std::string& scenarioName);

// The first folder set aside that a run which did not finish left in
// `folder` (full path; "" when there is none): the scenario's open puts it
// back, and no run may start over it.
std::string RunAsideLeftIn(const std::string& folder);

// Whether a run of the scenario that did not finish left files set aside
// in its folder or its calibration folder: until its open puts them back,
// its outputs and the project's analysis file of it may be a trial run's,
// and its stamp is not to be believed.
bool RunLeftAsideIn(const std::string& scenarioDir);

// The Told() texts of several put-backs as one message ("" when all are empty).
std::string JoinToldTexts(const std::vector<std::string>& texts);

class RunAside {
public:
    // Sets the files aside. One that cannot be (a full disk) leaves the
    // folder as it was, and the error names the file and the reason.
    [[nodiscard]] FileResult SetAside(const std::string& folder, const AsideSpec& spec);
    [[nodiscard]] FileResult SetAside(const std::string& folder) { return SetAside(folder, AsideSpec{}); }

    // Puts everything back by renames (the analysis file, then the files,
    // all or none), then removes the run's outputs that were not there and
    // moves any other new file beside the scenario (Told() names both), and
    // the folder goes. When something cannot be put back nothing is
    // removed, the folder is kept with what it holds, and the error names it.
    [[nodiscard]] FileResult PutBack();

    // Keeps what the run made: removes the folder with what it set aside;
    // the analysis file goes back only when the run made none.
    [[nodiscard]] FileResult Discard();

    // The folder that holds what was set aside; "" when none is.
    const std::string& Folder() const { return m_folder; }
    // What the last PutBack removed from the folder or moved out of it, for
    // the user (a count and the first dozen names); "" when nothing.
    const std::string& Told() const { return m_told; }

    // What a workbench that stopped during a run left in `folder` (the
    // scenario folder `scenarioDir` or its calibration folder), dealt with
    // when the scenario opens: a put-back that was due (or cut) is made,
    // then what the run added is dealt with as PutBack does, and the folder
    // goes. Only plain folders named as above are looked at; a link of such
    // a name is named and left alone, and only regular files are put back.
    // A record that would count the scenario's own files (Scenario.qvp, the
    // store images) as added by a run is no record of a run: its folder is
    // kept and named, and nothing is put back or removed. `notes` receives
    // what was done, naming the files; the error names a folder whose files
    // could not be put back (it is kept, and nothing was removed).
    [[nodiscard]] static FileResult PutBackLeftAside(const std::string& folder, const std::string& scenarioDir,
                                                     std::vector<std::string>& notes);

private:
    std::string m_folder;
    std::string m_of;          // the folder whose files wait
    std::string m_scenarioDir; // the scenario it belongs to
    std::string m_analysis;    // the analysis file set aside; "" for none
    AsideHow m_how = AsideHow::Copy;
    std::vector<std::string> m_names;   // what waits in m_folder
    std::vector<std::string> m_patterns;
    std::vector<std::string> m_present; // every name of the patterns at SetAside, temporaries included
    std::string m_told;
};

} // namespace nivor

#endif
