/*
 * Builds the relative command line and the text of the sh script it starts, then writes that
 * script and marks it executable once the write has succeeded.
 */
#include "estimation/modelcommand.h"

#include "shared/fileops.h"

namespace nivor {

const char kModelScriptName[] = "runmodel.sh";

std::string ModelCommand(const std::string& pestFolder)
{
    return "./" + pestFolder + "/" + kModelScriptName;
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        // sh has no escape inside single quotes, so the quoting is closed, an escaped quote added
        // and the quoting reopened: a'b gives 'a'\''b'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string ModelScriptText(const std::string& program, const std::string& argumentFile)
{
    return "#!/bin/sh\nexec " + ShellQuoted(program) + " " + ShellQuoted(argumentFile) + "\n";
}

FileResult WriteModelScript(const std::string& path, const std::string& program, const std::string& argumentFile)
{
    const FileResult written = WriteFileAtomic(path, ModelScriptText(program, argumentFile));
    return written.ok ? MakeExecutable(path) : written;
}

} // namespace nivor
