#ifndef APP_SCENARIOPREFETCH_H
#define APP_SCENARIOPREFETCH_H

// The project window's first scenario list, read on worker threads while
// the main window is being built: at start the project folder is known from
// the settings or the command line well before the project window opens,
// and listing a large project is mostly the kernel opening and reading
// every "Scenario.qvp". The rows are handed over as they are read, so that
// the window makes its rows while the rest are still being read.
//
// The list's rows are made by the readers too, as each batch is read, and
// the names are measured for the list's name column meanwhile, on a thread
// of their own and by the window itself while it waits for rows; the list
// fetches them as it is first painted, so the window is not held up by
// names still being measured.
//
//   ScenarioScanPrefetch early;
//   early.Start("/home/me/Fields", makeMeasurer, makeRows);  // as soon as the folder is known
//   ...                                                       // build the windows
//   ScenarioScanPrefetch::MeasuredNames names;
//   early.TakeOrScan(dir, addRows, &names);  // the early read for exactly that folder, once
//   rows.UseMeasuredTexts(std::move(names)); // fetched as the list is first painted

#include "app/scenarioscan.h"
#include "platform/listrowsahead.h"
#include "platform/listtextwidths.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nivor {

class ScenarioScanPrefetch {
public:
    ScenarioScanPrefetch() = default;
    ScenarioScanPrefetch(const ScenarioScanPrefetch&) = delete;
    ScenarioScanPrefetch& operator=(const ScenarioScanPrefetch&) = delete;
    ~ScenarioScanPrefetch() { Drop(); }

    // What measures the names: made on the measuring thread as soon as the
    // read starts (a font loads while the folder is listed), and on the
    // taking thread when it helps while it waits; given shown names of the
    // folders listed, a chunk at a time.
    using NameMeasurer = std::function<ListTextWidths(const std::vector<std::string>& names)>;
    using MakeNameMeasurer = std::function<NameMeasurer()>;

    // The list's rows of a batch of entries, made on the thread that read them.
    using MakeRows = std::function<ListRowsAhead(const std::vector<ScenarioListEntry>& entries)>;

    // Starts reading projectDir (replacing an earlier read not taken),
    // measuring its names when `makeMeasurer` is given, and making its rows
    // when `makeRows` is. Only a full path is read early: a relative one
    // would change its meaning when the current folder changes meanwhile.
    void Start(const std::string& projectDir, MakeNameMeasurer makeMeasurer = {}, MakeRows makeRows = {});

    // ScanScenarioFolders(projectDir), its entries handed to `take` in order,
    // a batch at a time: when the early read was started for exactly
    // projectDir, as the worker reads them (that read is used at most once),
    // with the rows made of them; otherwise all at once from a scan now,
    // with no rows made. Returns the scan's outcome (ok, error) without the
    // entries. `names`, when given, gets what fetches the names the early
    // read measures (a superset of those listed; it waits for those still
    // being measured), or nothing when none are measured.
    using TakeEntries = std::function<void(std::vector<ScenarioListEntry>& entries, ListRowsAhead& rows)>;
    using MeasuredNames = std::function<ListTextWidths()>;
    ScenarioScanResult TakeOrScan(const std::string& projectDir, const TakeEntries& take,
                                  MeasuredNames* names = nullptr);
    // The same with the entries in the result.
    ScenarioScanResult TakeOrScan(const std::string& projectDir);
    // True while an early read of exactly projectDir waits to be taken.
    bool Holds(const std::string& projectDir) const { return m_shared && m_dir == projectDir; }

    // Forgets a read not taken, so that no later list shows it. Its threads
    // end on their own, the window meanwhile going on.
    void Forget();
    // Forgets it and waits for its threads to end: at exit, since a thread
    // that measured text must be gone before the application is.
    void Drop();

private:
    struct Shared;
    static void MeasureNames(Shared& shared, const MakeNameMeasurer& makeMeasurer);
    // Measures the next chunk of names; false when none is left.
    static bool MeasureNextNames(Shared& shared, const NameMeasurer& measure);
    // The same on a thread that makes its measurer (from `make`) only if a
    // chunk is left for it: its font is loaded only when needed.
    static bool MeasureNextNamesHere(Shared& shared, NameMeasurer& measure, const MakeNameMeasurer& make);
    // Reads the next batch no one has taken; false when none is left.
    static bool ReadNextBatch(Shared& shared);
    std::string m_dir;
    MakeNameMeasurer m_makeMeasurer;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace nivor

#endif
