// A user opens a 100-year daily weather file (36,525 days) in the daily
// editor, verifies it and saves it. The plain read of the same file is the
// yardstick: the closing ratio says what the grid, the checks and the
// writer add to reading the file.
//
//   build/bench/bench_metedit

#include "metfixture.h"
#include "platform/prompter.h"
#include "shared/fileio.h"
#include "shared/workbenchdirs.h"
#include "weather/metedit.h"
#include "weather/metfile.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Answers every box with Yes/OK: the benchmark file has no errors, so none is asked.
class YesPrompter : public Prompter {
public:
    int messageBox(const MessageRequest& r) override { return r.buttons() == MB_YESNO ? IDYES : IDOK; }
    std::vector<std::string> chooseFiles(const FileRequest&) override { return {}; }
    std::string chooseFolder(const FolderRequest&) override { return {}; }
    int popupMenu(const PopupRequest&) override { return 0; }
    bool openInViewer(const std::string&) override { return false; }
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
};

struct Fixture {
    std::string dir, path, text;
    Fixture()
    {
        dir = (std::filesystem::temp_directory_path() / ("bench_metedit_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        path = dir + "/Century.met";
        text = MakeDailyMetText(1921, 100);
        nivor::WriteFileAtomic(path, text);
        g_strMetDir = dir;
        g_strEditFilePath = path;
        // The editor clears the current folder's temporary files on save.
        std::filesystem::current_path(dir);
    }
    ~Fixture()
    {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(dir);
    }
};

Fixture& Files()
{
    static Fixture f;
    return f;
}

void BM_PlainRead(benchmark::State& state)
{
    MetFileData data;
    for (auto _ : state) {
        const MetReadResult r = ReadMetFile(Files().path, MetKind::Daily, data);
        if (!r.ok)
            state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(data.daily.data());
    }
    state.counters["days"] = data.RecordCount();
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_OpenVerifySave(benchmark::State& state)
{
    YesPrompter prompter;
    Prompter* previous = SetPrompter(&prompter);
    for (auto _ : state) {
        CMetEdit dlg;
        if (!dlg.InitForTest() || !dlg.ValidateGrid())
            state.SkipWithError("the editor refused the file");
        dlg.OnOK();
        if (dlg.GetResult() != IDOK)
            state.SkipWithError("the save did not end the editor");
    }
    SetPrompter(previous);
    std::string after;
    nivor::ReadFileBytes(Files().path, after);
    if (after != Files().text)
        state.SkipWithError("the saved file differs from the file opened");
}
BENCHMARK(BM_OpenVerifySave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
