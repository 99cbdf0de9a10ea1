// Start-up on a project of 1,000 scenarios: the workbench's start (settings,
// main frame, the project window scanning the folders and listing every
// scenario with its status light and stamps, shown and painted), against a
// bare Qt window showing a list of 1,000 rows of the same three texts and
// the same lights. Alternating rounds, medians printed. Goal: ratio <= 1.5.
// Beside the wall times, the main thread's processor times (workbench_cpu_ms,
// reference_cpu_ms, cpu_ratio): on a machine busy with other work, the wall
// times also count the turns the start waited for a processor. The start
// reads the scenario files on several threads at once (the list itself
// makes no row ahead: it shows rows as it paints them): workbench_all_cpu_ms,
// reference_all_cpu_ms and all_cpu_ratio count every thread's processor time.
// The project file is written only when its text changes: the counter
// project_file_writes counts the starts that replaced it (0 once the first
// start has written what the folders hold).
//
//   build/bench/bench_startup

#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "bench/benchclock.h"
#include "platform/clocale.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QSettings>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// NIVOR_BENCH_SCENARIOS gives another count (0 shows the fixed cost of a start).
const int kScenarios = [] {
    const char* env = std::getenv("NIVOR_BENCH_SCENARIOS");
    return env ? std::max(0, std::atoi(env)) : 1000;
}();

struct Project {
    std::string root, dir;
};

const Project& MakeProject()
{
    static const Project p = [] {
        char tmpl[] = "/tmp/nivor-bench-start-XXXXXX";
        Project out;
        out.root = ::mkdtemp(tmpl);
        out.dir = out.root + "/Fields";
        for (const char* sub : {"/Meteorology", "/Analysis"})
            nivor::MakeDirectory(out.dir + sub);
        for (const char* sub : {"/settings-user", "/settings-system", "/data"})
            nivor::MakeDirectory(out.root + sub);
        nivor::WriteFileAtomic(out.dir + "/Project.qvp",
                               "=================\n== Description ==\n=================\nA thousand fields\n");
        for (int i = 0; i < kScenarios; ++i) {
            const std::string name = nivor::StrFormat("Field %04d", i);
            nivor::MakeDirectory(out.dir + "/" + name);
            nivor::WriteFileAtomic(out.dir + "/" + name + "/Scenario.qvp",
                                   name + "\nField " + std::to_string(i) + " of the farm\nDec 16, 2023  12:30:00 AM\n" +
                                       (i % 3 ? "Dec 16, 2023  12:30:00 PM" : "0") + "\n" + std::to_string(i % 3 ? 1 : 0) +
                                       "   0\n",
                                   nivor::FileSync::NoSync);
        }
        return out;
    }();
    return p;
}

// The reference: a bare main window with a list of the same rows, timed
// from its creation until it is shown (its closing is not timed).
double BareWindow(double& cpu, double& allCpu)
{
    const double all0 = benchclock::ProcessCpuSeconds();
    const double cpu0 = benchclock::ThreadCpuSeconds();
    const auto start = benchclock::Clock::now();
    QMainWindow window;
    auto* list = new QTreeWidget;
    list->setColumnCount(3);
    list->setHeaderLabels({"Name", "Last Modified", "Last Executed"});
    const QIcon lights[] = {QIcon(":/nivor/bitmaps/199_0.png"), QIcon(":/nivor/bitmaps/199_2.png")};
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < kScenarios; ++i) {
        auto* it = new QTreeWidgetItem;
        it->setText(0, QString::asprintf("Field %04d", i));
        it->setText(1, "Dec 16, 2023  12:30:00 AM");
        it->setText(2, i % 3 ? "Dec 16, 2023  12:30:00 PM" : "");
        it->setIcon(0, lights[i % 3 ? 0 : 1]);
        items.push_back(it);
    }
    list->addTopLevelItems(items);
    window.setCentralWidget(list);
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(list->topLevelItemCount());
    const double seconds = benchclock::SecondsSince(start);
    cpu = benchclock::ThreadCpuSeconds() - cpu0;
    allCpu = benchclock::ProcessCpuSeconds() - all0;
    return seconds;
}

// The workbench from InitInstance until its windows are shown; -1 when it
// did not start. Its exit is not timed. `cpu` gets this thread's processor
// time for the same span, `allCpu` every thread's.
double StartWorkbench(double& cpu, double& allCpu)
{
    const double all0 = benchclock::ProcessCpuSeconds();
    const double cpu0 = benchclock::ThreadCpuSeconds();
    const auto start = benchclock::Clock::now();
    const bool ok = theApp.InitInstance({"-Embedding"}, NIVOR_BIN_DIR);
    QApplication::processEvents();
    const double seconds = benchclock::SecondsSince(start);
    cpu = benchclock::ThreadCpuSeconds() - cpu0;
    allCpu = benchclock::ProcessCpuSeconds() - all0;
    theApp.ExitInstance();
    QApplication::processEvents();
    theApp.SetDirs({});
    theApp.Project() = CProjectDoc{};
    return ok ? seconds : -1;
}

struct timespec ModTime(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtim;
}

void BM_StartOnAThousandScenarios(benchmark::State& state)
{
    const Project& p = MakeProject();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(p.root + "/settings-user"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(p.root + "/settings-system"));
    ::setenv("XDG_DATA_HOME", (p.root + "/data").c_str(), 1);
    const std::string before = nivor::GetCurrentDir();
    ::chdir(p.dir.c_str());
    RegisterWorkbench();
    // The first start writes the project file's scenario list; later ones find it current.
    double unused = 0, unusedAll = 0;
    StartWorkbench(unused, unusedAll);
    std::vector<double> project, reference, projectCpu, referenceCpu, projectAllCpu, referenceAllCpu;
    int writes = 0;
    bool flip = false;
    for (auto _ : state) {
        double t[2] = {0, 0}, cpu[2] = {0, 0}, allCpu[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int which = flip ? 1 - k : k;
            const struct timespec was = ModTime(p.dir + "/Project.qvp");
            t[which] = which == 0 ? StartWorkbench(cpu[which], allCpu[which]) : BareWindow(cpu[which], allCpu[which]);
            if (t[which] < 0) {
                state.SkipWithError("the workbench did not start");
                return;
            }
            const struct timespec now = ModTime(p.dir + "/Project.qvp");
            if (which == 0 && (now.tv_sec != was.tv_sec || now.tv_nsec != was.tv_nsec))
                ++writes;
        }
        flip = !flip;
        project.push_back(t[0]);
        reference.push_back(t[1]);
        projectCpu.push_back(cpu[0]);
        referenceCpu.push_back(cpu[1]);
        projectAllCpu.push_back(allCpu[0]);
        referenceAllCpu.push_back(allCpu[1]);
        state.SetIterationTime(t[0]);
    }
    ::chdir(before.c_str());
    benchclock::ReportSideBySide(state, project, reference);
    // Processor time: steadier than wall time on a machine busy with other work.
    state.counters["workbench_cpu_ms"] = benchclock::Median(projectCpu) * 1e3;
    state.counters["reference_cpu_ms"] = benchclock::Median(referenceCpu) * 1e3;
    state.counters["cpu_ratio"] = benchclock::Median(projectCpu) / benchclock::Median(referenceCpu);
    state.counters["workbench_all_cpu_ms"] = benchclock::Median(projectAllCpu) * 1e3;
    state.counters["reference_all_cpu_ms"] = benchclock::Median(referenceAllCpu) * 1e3;
    state.counters["all_cpu_ratio"] = benchclock::Median(projectAllCpu) / benchclock::Median(referenceAllCpu);
    state.counters["project_file_writes"] = writes;
}
BENCHMARK(BM_StartOnAThousandScenarios)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ForceCLocaleNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Project& p = MakeProject();
    nivor::DeleteFolderTree(p.root);
    return 0;
}
