#ifndef SHARED_CMDLINE_H
#define SHARED_CMDLINE_H

// The calibration and distributed-input runners build command texts for
// the Windows command interpreter, for example
//   cmd.exe /C ""<exeDir>\pest\PARREP" ".\pest\case1.par" ".\pest\main.pst""
//   /C "pest.exe main.pst > NIVOR2.LOG 2>&1"
// Here such a text is taken apart into an argument vector and redirections
// and the program is started directly, without a shell: nothing in it is
// expanded or chained, so "$ ; & % ( ) |" and blanks inside quotes reach the
// program literally.
//
// Understood: an optional leading "cmd.exe"/"cmd", the switch "/C" or "/K",
// the interpreter's outer-quote stripping, words separated by blanks with
// double quotes grouping (and removed), and the redirections "< file",
// "> file", ">> file", "1>", "2> file", "2>> file" and "2>&1" (stderr joins
// stdout wherever that finally goes). Backslashes are literal (they are path
// separators in these texts, never escapes). An unclosed quote runs to the
// end of the text, as the interpreter allows.

#include "shared/process.h"

#include <string>
#include <vector>

namespace nivor {

struct CmdCommand {
    bool keepWindow = false;        // "/K": the interpreter's window stays open
    std::vector<std::string> argv;  // argv[0] = the program as written
    std::string stdinFile;          // "" = none
    std::string stdoutFile;
    bool stdoutAppend = false;
    std::string stderrFile;
    bool stderrAppend = false;
    bool stderrToStdout = false;    // "2>&1"
};

struct CmdParseResult {
    bool ok = false;
    std::string error;  // what is wrong with the text, quoting it
    CmdCommand command;
};

CmdParseResult ParseCmdText(const std::string& text);

// A process description for a parsed command: the program mapped through
// the program table (ProgramPath) from `exeDir`, Windows path spelling in
// the arguments made native ("pest\main.pst" -> "pest/main.pst"; "/i"
// stays), redirection files found without regard to case in `workDir`.
// Streams not redirected are inherited.
ProcessSpec CmdToProcessSpec(const CmdCommand& command, const std::string& exeDir, const std::string& workDir);

} // namespace nivor

#endif
