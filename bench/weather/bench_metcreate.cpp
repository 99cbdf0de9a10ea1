// A user pastes 228 years of measured hours (83,333 days, 1,999,992 rows:
// the largest whole number of days within the grid's 2,000,000 rows) into
// the weather-file creation dialog, verifies them and creates the ".HMT"
// file; and pastes the date, hour and rain of those rows into the hourly
// rainfall dialog and makes the breakpoint file. Beside the first, a plain
// program does the same work: one read of the pasted text, std::from_chars
// for every number, std::to_chars and one durable write of the same bytes
// (temporary, sync, rename, as the dialog writes). Alternating rounds; the
// medians of paste, verify and create together against it, in wall time and
// in the process's CPU time, all threads (steadier on a busy machine). Peak
// resident memory is reported as a counter (MB).
//
//   build/bench/bench_metcreate

#include "platform/dialog.h"
#include "platform/prompter.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/workbenchdirs.h"
#include "weather/brkhourlydlg.h"
#include "weather/metcreate.h"
#include "weather/metcreatedlg.h"
#include "weather/metfile.h"

#include "benchclock.h"
#include "plainnumbers.h"
#include "plainwrite.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDays = 83333;
constexpr int kRows = kDays * 24;

// Answers the save dialogs with one path, the question before replacing
// it (each round writes the same file again) with its Replace, and every
// other box with OK.
class SavePrompter : public Prompter {
public:
    std::string path;
    int messageBox(const MessageRequest& r) override { return r.destroys != 0 ? r.destroys : IDOK; }
    std::vector<std::string> chooseFiles(const FileRequest&) override { return {path}; }
    std::string chooseFolder(const FolderRequest&) override { return {}; }
    int popupMenu(const PopupRequest&) override { return 0; }
    bool openInViewer(const ViewerRequest&) override { return false; }
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
};

struct Fixture {
    std::string dir, hours, rain;
    Fixture()
    {
        dir = (std::filesystem::temp_directory_path() / ("bench_metcreate_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        hours.reserve(static_cast<std::size_t>(kRows) * 48);
        rain.reserve(static_cast<std::size_t>(kRows) * 20);
        const int first = JulianDayNumber(1, 1, 1901);
        char buf[128];
        for (int k = 0; k < kDays; ++k) {
            int d, m, y;
            JulianDayToDate(first + k, &d, &m, &y);
            for (int h = 0; h < 24; ++h) {
                const char* wet = (k % 5 == 0 && h >= 14 && h <= 16) ? "2.5" : "0";
                const bool day = h >= 6 && h <= 18;
                std::snprintf(buf, sizeof buf, "%02d/%02d/%04d\t%d\t%s\t2.5\t%s\t0\t65\t%s\t%s\n", d, m, y, h,
                              h < 12 ? "10.5" : "-1.25", day ? "450" : "0", day ? "1200" : "0", wet);
                hours += buf;
                std::snprintf(buf, sizeof buf, "%02d/%02d/%04d\t%d\t%s\n", d, m, y, h, wet);
                rain += buf;
            }
        }
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& Files()
{
    static Fixture f;
    return f;
}

// ---- the plain program -----------------------------------------------------

const char* Number(const char* p, const char* end, int& v)
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '/'))
        ++p;
    return std::from_chars(p, end, v).ptr;
}

const char* Real(const char* p, const char* end, float& v)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return std::from_chars(p, end, v).ptr;
}

using benchclock::PutInt;
using benchclock::PutReal;

// Reads the pasted rows (DD/MM/YYYY, hour, seven reals) from a file once,
// and writes the hourly file the creation dialog writes, in one write.
void PlainCreate(const std::string& pastedPath, const std::string& outPath)
{
    std::string text;
    nivor::ReadFileBytes(pastedPath, text);
    const char* p = text.data();
    const char* end = p + text.size();
    std::string body;
    body.reserve(text.size() + text.size() / 4);
    int first[3] = {}, last[3] = {};
    bool any = false;
    while (p < end) {
        int d = 0, m = 0, y = 0, h = 0;
        p = Number(p, end, d);
        p = Number(p, end, m);
        p = Number(p, end, y);
        p = Number(p, end, h);
        float v[7];
        for (float& x : v)
            p = Real(p, end, x);
        while (p < end && *p != '\n')
            ++p;
        ++p;
        static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        const int doy = before[m - 1] + d + (m > 2 && y % 4 == 0 ? 1 : 0);
        if (!any) {
            first[0] = y, first[1] = m, first[2] = d;
            any = true;
        }
        last[0] = y, last[1] = m, last[2] = d;
        body += "   ";
        PutInt(body, doy);
        body += "   ";
        PutInt(body, y);
        body += "   ";
        PutInt(body, h);
        for (int k = 0; k < 6; ++k) {
            body += "   ";
            PutReal(body, v[k]);
        }
        body += "    ";
        PutReal(body, v[6]);
        body += "\r\n";
    }
    const MetRecord1 r1 = Record1FromDates(first[2], first[1], first[0], last[2], last[1], last[0], 1);
    std::string out = nivor::JoinLines(CreatedMetHeaderLines(MetKind::Hourly, "", r1), nivor::LineEnd::CRLF);
    out += body;
    // Durable, as the dialog writes its file.
    benchclock::WriteAll(outPath, out, true);
}

double PeakResidentMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_HourlyPasteVerifyCreate(benchmark::State& state)
{
    SavePrompter prompter;
    prompter.path = Files().dir + "/Century.HMT";
    const std::string pastedPath = Files().dir + "/pasted.txt", plainPath = Files().dir + "/plain.HMT";
    nivor::WriteFileAtomic(pastedPath, Files().hours);
    const double before = PeakResidentMb(); // the pasted texts themselves
    Prompter* previous = SetPrompter(&prompter);
    ModalHook previousHook = SetModalHook([](CDialog& d) { d.EndDialog(IDCANCEL); });
    std::vector<double> paste, verify, create, read;
    double peakCreated = 0;
    // The dialog and the plain program in alternating rounds; the medians.
    benchclock::AlternateRounds(
        state,
        [&] {
            CCreateMetFile dlg(Files().dir, Files().dir);
            dlg.InitForTest();
            dlg.OnHourly();
            auto t = benchclock::Clock::now();
            dlg.HourlyGrid()->Core().pasteText(1, 1, Files().hours);
            paste.push_back(benchclock::SecondsSince(t));
            t = benchclock::Clock::now();
            dlg.OnVerifyData();
            verify.push_back(benchclock::SecondsSince(t));
            if (!dlg.m_bValidated || dlg.HourlyGrid()->GetDataRowCnt() != kRows) {
                state.SkipWithError("the pasted hours did not verify");
                return false;
            }
            t = benchclock::Clock::now();
            dlg.OnCreateFiles(); // writes what the user verified
            create.push_back(benchclock::SecondsSince(t));
            if (!dlg.IsEnded()) {
                state.SkipWithError("no file was created");
                return false;
            }
            peakCreated = PeakResidentMb();
            return true;
        },
        [&] {
            PlainCreate(pastedPath, plainPath);
            return true;
        });
    SetModalHook(previousHook);
    SetPrompter(previous);
    const auto t = benchclock::Clock::now();
    MetFileData data;
    if (!ReadMetFile(prompter.path, MetKind::Hourly, data).ok || data.RecordCount() != kRows)
        state.SkipWithError("the created file does not read back");
    read.push_back(benchclock::SecondsSince(t));
    std::string ours, theirs;
    nivor::ReadFileBytes(prompter.path, ours);
    nivor::ReadFileBytes(plainPath, theirs);
    if (ours != theirs)
        state.SkipWithError("the dialog and the plain program wrote different bytes");
    state.counters["rows"] = kRows;
    state.counters["paste_s"] = benchclock::Median(paste);
    state.counters["verify_s"] = benchclock::Median(verify);
    state.counters["create_s"] = benchclock::Median(create);
    state.counters["read_back_s"] = read.front();
    state.counters["rss_before_mb"] = before;
    state.counters["peak_rss_created_mb"] = peakCreated; // grid, checks and writer
    state.counters["peak_rss_mb"] = PeakResidentMb();    // and the plain read
}
BENCHMARK(BM_HourlyPasteVerifyCreate)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

void BM_HourlyRainPasteVerifyCreate(benchmark::State& state)
{
    SavePrompter prompter;
    prompter.path = Files().dir + "/Century.BRK";
    Prompter* previous = SetPrompter(&prompter);
    double paste = 0, verify = 0, create = 0;
    for (auto _ : state) {
        CBrkPointFromHourly dlg(Files().dir);
        dlg.InitForTest();
        auto t = benchclock::Clock::now();
        dlg.Grid()->Core().pasteText(1, 1, Files().rain);
        paste = benchclock::SecondsSince(t);
        t = benchclock::Clock::now();
        if (!dlg.ValidateHourlyGrid())
            state.SkipWithError("the pasted rain did not verify");
        verify = benchclock::SecondsSince(t);
        t = benchclock::Clock::now();
        dlg.OnOK();
        create = benchclock::SecondsSince(t);
        if (dlg.GetResult() != IDOK)
            state.SkipWithError("no breakpoint file was made");
    }
    SetPrompter(previous);
    state.counters["rows"] = kRows;
    state.counters["paste_s"] = paste;
    state.counters["verify_s"] = verify;
    state.counters["create_s"] = create;
    state.counters["peak_rss_mb"] = PeakResidentMb();
}
BENCHMARK(BM_HourlyRainPasteVerifyCreate)->Unit(benchmark::kSecond)->Iterations(1);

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
