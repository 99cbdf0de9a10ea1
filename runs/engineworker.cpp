#include "runs/engineworker.h"

#include "shared/cancelevent.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace nivor {

EngineWorkerResult RunEngineWorker(const std::string& program, const std::string& workDir,
                                   const std::string& logPath, CEvent& cancel)
{
    EngineWorkerResult result;
    const std::string log = ResolvePathNoCase(logPath);
    // The log is created before the engine starts, so a folder that cannot
    // take it stops the pass before anything runs.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.detail = log + ": " + std::strerror(errno);
        return result;
    }
    ::close(fd);
    result.logCreated = true;

    ProcessSpec spec;
    spec.program = program;
    spec.workDir = workDir;
    spec.out = StreamTarget::Pipe;
    spec.err = StreamTarget::Stdout;
    Process engine;
    if (!engine.Start(spec)) {
        result.detail = engine.Error();
        return result;
    }
    result.started = true;
    // The copier owns the read end; the write end lives only in the engine
    // (and what it starts), so the copier ends when they have all ended.
    const int pipe = engine.TakeOutputPipe();
    BackgroundJob<std::string> copier;
    copier.Start([pipe, log] {
        std::string error;
        CopyPipeToFile(pipe, log, &error);
        return error;
    });
    result.cancelled = !WaitOrCancel(engine, cancel, 100);
    const std::string copyError = copier.Take();
    result.status = engine.Status();
    if (!copyError.empty())
        result.detail = copyError;
    return result;
}

void EngineWorker::Start(const std::string& program, const std::string& workDir, const std::string& logPath,
                         CEvent& cancel, std::function<void()> ended)
{
    m_job.Start([=, &cancel] { return RunEngineWorker(program, workDir, logPath, cancel); }, std::move(ended));
}

} // namespace nivor
