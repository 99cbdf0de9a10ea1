#ifndef ESTIMATION_CONTROLFILEINPUTS_H
#define ESTIMATION_CONTROLFILEINPUTS_H

// The model inputs a calibration's control file ("main.pst") has the suite
// write before each model run, as its "* model input/output" section names
// them: each line pairs a template with the file written from it (or an
// instruction file with the model output it reads, which is no input). A
// file written into the calibration folder is a derivation input of
// par2par, whose "* template and model input" line names in turn the model
// input par2par writes; a cultivar file (".cul") there is what the runner
// backs up before a run and gives its own values back after it, and what
// the publish of a calibration's folder leaves alone.
//
//   std::string control = ...;   // the text of "pest/main.pst"
//   const ControlFileInputs in = ReadControlFileInputs(control, [&](const std::string& name, std::string& text) {
//       return ... the text of "pest/<name>" ...;
//   });
//
// The section ends at the next line that begins with "*" (the suite writes
// "* prior information" after it). Names are taken as the suite takes them,
// relative to the folder it runs in, with either separator, in double
// quotes or not: "./pest/p2pcul1.in", ".\PEST\p2pcul1.in". Only files of
// that folder itself or of its calibration folder ("pest" in any case)
// count; everything else (a further folder, "..", an absolute path) is
// passed over, so that what comes back is plain names only
// (IsPlainName), each once.

#include <functional>
#include <string>
#include <vector>

namespace nivor {

struct ControlFileInputs {
    // Template targets in the folder the suite runs in ("NIVOR.DAT").
    std::vector<std::string> ownFolder;
    // Template targets in the calibration folder: derivation inputs ("p2pcul1.in").
    std::vector<std::string> derivationInputs;
    // The cultivar files (".cul", of the folder the suite runs in) that the
    // derivation inputs name as the model input they write ("whcer040.cul").
    std::vector<std::string> cultivarFiles;

    bool operator==(const ControlFileInputs&) const = default;
};

// The text of the derivation input of the calibration folder of that
// (plain) name; false when there is none to read.
using DerivationText = std::function<bool(const std::string& name, std::string& text)>;

// The model inputs of a control file's text; `derivation` is asked once
// for each derivation input.
ControlFileInputs ReadControlFileInputs(const std::string& controlText, const DerivationText& derivation);

// The same for the control file of `folder`'s calibration folder
// ("<folder>/pest/main.pst") and the derivation inputs beside it, read as
// regular files, no link followed; nothing when the control file cannot be
// read.
ControlFileInputs ControlFileInputsIn(const std::string& folder);

} // namespace nivor

#endif
