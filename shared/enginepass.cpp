/*
 * Decides whether an engine run succeeded, from its exit status, its log and the output files it
 * should leave. RemoveEngineRunOutputs has to be called before the program starts, since
 * CheckEnginePass tests only that each output exists and would accept an old one.
 */
#include "shared/enginepass.h"

#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"

namespace nivor {

bool EngineEndedNormally(const std::string& logText)
{
    return logText.find("NORMAL TERMINATION") != std::string::npos ||
           logText.find("observed data are not available --- model run successful") != std::string::npos;
}

FileResult RemoveEngineRunOutputs(const std::string& dir)
{
    // Every spelling: a stale "nivor.out" beside the one removed would pass
    // for an output the engine wrote.
    for (const char* name : kEngineRunOutputs)
        if (FileResult r = RemoveAllMatching(dir, name); !r.ok)
            return r;
    return {true, {}};
}

std::string ReadEngineLog(const std::string& logPath)
{
    // A log that is missing or unreadable gives an empty string, which EngineEndedNormally
    // rejects.
    const std::string log = FindPathNoCase(logPath);
    std::string text;
    if (log.empty() || !ReadFileBytes(log, text).ok)
        return {};
    return text;
}

EnginePassCheck CheckEnginePass(const std::string& dir, const std::string& program, const ExitStatus& status,
                                const std::string& logText)
{
    const std::string quoted = "\"" + program + "\"";
    // The checks go from exit status to log to outputs, and the first failure is reported.
    if (!status.exited || status.code != 0)
        return {false, DescribeExit(program, status)};
    if (!EngineEndedNormally(logText))
        return {false, quoted + " exited 0, but its log does not say that it terminated normally"};
    for (const char* name : kEngineRunOutputs)
        if (FindPathNoCase(JoinPath(dir, name)).empty())
            return {false, quoted + " wrote no " + JoinPath(dir, name)};
    return {true, {}};
}

} // namespace nivor
