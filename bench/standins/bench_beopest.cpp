// A calibration of the suite stand-in with 1, 2 and P agents (P = the
// logical processors): the small test model sleeps 50 ms per run, as a
// stand-in for an engine run, so the figure shows how well the master
// spreads the Jacobian and the lambda trials over its agents.
// Ratios worth watching: time(1) / time(2) near 2, time(1) / time(P) near
// min(P, parameters + 1).

#include "shared/loopbackport.h"
#include "shared/fileio.h"
#include "standins/pest/beonet.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/workers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const double kY[] = {1.781636, 1.397623, 1.113063, 0.902388, 0.746260};

std::string control()
{
    std::string obs;
    for (int k = 0; k < 5; ++k)
        obs += "y" + std::to_string(k + 1) + " " + std::to_string(kY[k]) + " 1.0 ys\n";
    return "pcf\n* control data\nrestart estimation\n2 5 1 0 1\n1 1 single point\t1\t0\t0\n"
           "10 -3.0  0.3  0.03 10 0 lamforgive derforgive\n5 5   .001\n0.1 1\n4 0.01 3 3   .01   3 \n1   1   1\n"
           "* parameter groups\ng relative\t0.01\t0.001\tswitch\t2\tparabolic\n"
           "* parameter data\na log factor 1 0.1 10 g 1 0 1\nb log factor 0.1 0.01 1 g 1 0 1\n"
           "* observation groups\nys\n* observation data\n" + obs +
           "* model command line\n./toymodel model.in model.out\n"
           "* model input/output\nmodel.tpl    model.in\npest/model.ins    model.out\n* prior information\n";
}

void writeFolder(const std::string& dir)
{
    nivor::MakeDirectory(nivor::JoinPath(dir, "pest"));
    // The suite starts its model command from the run folder.
    std::error_code ec;
    std::filesystem::create_symlink(NIVOR_TOYMODEL, nivor::JoinPath(dir, "toymodel"), ec);
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "pest/main.pst"), control());
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "model.tpl"), "ptf @\na @a           @\nb @b           @\n");
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "pest/model.ins"),
                           "pif @\n@RESULTS@\nl1 w w !y1!\nl1 w w !y2!\nl1 w w !y3!\nl1 w w !y4!\nl1 w w !y5!\n");
}


// What the program says goes to `logFile`, so that a failed run can say why.
nivor::ProcessSpec beopest(const std::string& dir, std::vector<std::string> args, const std::string& logFile)
{
    nivor::ProcessSpec s;
    s.program = std::string(NIVOR_BIN_DIR) + "/pest/beopest32";
    s.args = std::move(args);
    s.workDir = dir;
    s.out = nivor::StreamTarget::File;
    s.outFile = logFile;
    s.err = nivor::StreamTarget::Stdout;
    return s;
}

// The last line the master wrote, for the benchmark's error.
std::string lastLine(const std::string& path)
{
    std::string text;
    nivor::ReadFileBytes(path, text);
    const std::vector<std::string> lines = nivor::SplitLines(text);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!it->empty())
            return *it;
    return "(no output)";
}

void BM_CalibrationWithAgents(benchmark::State& state)
{
    const int agents = static_cast<int>(state.range(0));
    char tmpl[] = "/tmp/nivor-bench-XXXXXX";
    const std::string root = ::mkdtemp(tmpl);
    ::setenv("NIVOR_TOY_SLEEP_MS", "50", 1);
    for (auto _ : state) {
        nivor::DeleteFolderTree(root);
        writeFolder(nivor::JoinPath(root, "master"));
        for (int n = 1; n <= agents; ++n)
            writeFolder(nivor::JoinPath(root, "agent" + std::to_string(n)));
        ::setenv("NIVOR_BEOPEST_PORT", std::to_string(nivor::FreeLoopbackPort(45000 + ::getpid() % 10000)).c_str(), 1);
        nivor::Process master;
        std::vector<std::unique_ptr<nivor::Process>> procs;
        const std::string masterLog = nivor::JoinPath(root, "master.log");
        master.Start(beopest(nivor::JoinPath(root, "master"), {"pest/main", "/p1", "/H", ":53412"}, masterLog));
        // The folder is "pest" as written above: the suite opens its files by
        // their exact names, as on any Linux file system.
        for (int n = 1; n <= agents; ++n) {
            const std::string name = "agent" + std::to_string(n);
            procs.push_back(std::make_unique<nivor::Process>());
            procs.back()->Start(beopest(nivor::JoinPath(root, name), {"pest/main", "/H", "127.0.0.1:53412"},
                                        nivor::JoinPath(root, name + ".log")));
        }
        master.Wait(-1);
        for (auto& p : procs)
            p->Wait(-1);
        if (master.Status().code != 0) {
            state.SkipWithError(("the master failed: " + lastLine(masterLog)).c_str());
            break;
        }
    }
    ::unsetenv("NIVOR_TOY_SLEEP_MS");
    ::unsetenv("NIVOR_BEOPEST_PORT");
    nivor::DeleteFolderTree(root);
}

} // namespace

BENCHMARK(BM_CalibrationWithAgents)->Arg(1)->Arg(2)->Arg(nivor::LogicalProcessors())->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
