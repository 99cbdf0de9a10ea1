#ifndef ESTIMATION_INPUTSASIDE_H
#define ESTIMATION_INPUTSASIDE_H

// The scenario's model inputs ("*.dat" and "*.cul") set aside while the
// selected parameter sets or the Jacobian test rewrite them through engine
// runs, and put back afterwards. They wait in a folder of their own inside
// the scenario, named "inputs-aside." and six random characters: a folder
// the user keeps there ("backup" or any other) is never taken over. A run
// of parameter sets sets the calibration folder's files aside the same way,
// in a folder of that name inside the calibration folder.
//
//   ModelInputsAside inputs;
//   if (!inputs.SetAside(scenarioDir).ok) ... nothing was run
//   ... runs ...
//   if (!inputs.PutBack().ok) ... the originals wait in inputs.Folder()
//
// A folder set aside whole holds the mark ".move-journal-space" (the space
// the put-back's journal takes); the mark goes first when the folder is
// removed, so that a folder without it (a copy or a removal cut short)
// holds nothing the scenario needs. Before the mark it holds
// ".names-present": the patterns and the names of the scenario's files they
// matched at the set-aside, so that the put-back at an open after a crash
// removes what the runs added, as PutBack does.

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace nivor {

class ModelInputsAside {
public:
    // Copies the inputs into a new folder. A copy that is not whole (a full
    // disk) removes the folder again; the error names the file and the reason.
    // `patterns`: the files of the scenario folder set aside (a calibration
    // run, whose model runs rewrite the outputs too, takes them all).
    [[nodiscard]] FileResult SetAside(const std::string& scenarioDir,
                                      const std::vector<std::string>& patterns = {"*.dat", "*.cul"});

    // Puts every input back over the scenario's file by renames (all or
    // none), then removes the folder and the files of the patterns the runs
    // made that were not there before. When they cannot be put back the
    // folder is kept with the originals, and the error names it.
    [[nodiscard]] FileResult PutBack();

    // Keeps what the runs made: removes the folder with the originals.
    [[nodiscard]] FileResult Discard();

    // The folder that holds the inputs; "" when none is set aside.
    const std::string& Folder() const { return m_folder; }

    // What a workbench that stopped during the runs left in scenarioDir,
    // dealt with when the scenario opens again: the inputs of a folder set
    // aside whole are put back (a put-back that was cut is finished), and
    // the files the runs added (of the patterns, not there at the
    // set-aside) are removed, and the folder goes. Only plain folders named
    // as above are looked at; a link of such a name is named and left
    // alone, and only regular files of the folder are put back (any other
    // entry is named). `notes` receives a sentence for each folder put
    // back; the error names a folder whose inputs could not be put back,
    // which is kept.
    [[nodiscard]] static FileResult PutBackLeftAside(const std::string& scenarioDir, std::vector<std::string>& notes);

private:
    std::string m_scenarioDir;
    std::string m_folder;
    std::vector<std::string> m_names;
    std::vector<std::string> m_patterns;
    std::vector<std::string> m_present; // every name of the patterns at SetAside, temporaries included
};

} // namespace nivor

#endif
