#ifndef ESTIMATION_MODELCOMMAND_H
#define ESTIMATION_MODELCOMMAND_H

// The model command of every control file the workbench writes. The suite on
// Linux either hands that line to a shell or splits it on blanks and starts
// its first word from the run folder, and it takes no absolute program path;
// the wrapper's path and the argument file's may hold blanks ("Loam Maize").
// So the line is one relative name without blanks or quotes, a script in the
// run folder's "pest" folder, and the script names the paths, quoted for sh:
//
//   * model command line
//   ./pest/runmodel.sh
//
//   pest/runmodel.sh:
//   #!/bin/sh
//   exec '/opt/nivor2/bin/NIVOR2_PEST_RUN' './pest/pestargs.txt'

#include "shared/fileio.h"

#include <string>

namespace nivor {

// The control file's model command line, relative to the run folder, whose
// calibration folder is spelt `pestFolder` ("pest", or "PEST" as made elsewhere).
std::string ModelCommand(const std::string& pestFolder);
// The script's name in the run folder's "pest" folder.
extern const char kModelScriptName[];

// `text` in single quotes for sh; a single quote inside becomes '\''.
std::string ShellQuoted(const std::string& text);

// The script: runs `program` with `argumentFile` as its one argument.
std::string ModelScriptText(const std::string& program, const std::string& argumentFile);

// Writes the script to `path` through the atomic writer and makes it executable.
FileResult WriteModelScript(const std::string& path, const std::string& program, const std::string& argumentFile);

} // namespace nivor

#endif
