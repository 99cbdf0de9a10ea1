#ifndef SHARED_RUNSTATE_H
#define SHARED_RUNSTATE_H

// The workbench's engine run: at most one goes at a time (a scenario's Run
// or a batch of scenarios). The application owns it and hands it to the
// commands that start a run or must wait for one, and to the run window,
// which marks the run's start and end; "a run is going" is asked of it.

#include "shared/cancelevent.h"

#include <string>
#include <vector>

namespace nivor {

class RunState {
public:
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    bool Going() const { return m_going; }
    // Whether the run going works in this scenario folder (any spelling of
    // the path that names the same folder).
    bool Holds(const std::string& scenarioDir) const;

    // The scenario folders the next run works through, in order.
    void SetQueue(std::vector<std::string> dirs) { m_queue = std::move(dirs); }
    const std::vector<std::string>& Queue() const { return m_queue; }

    // Marked by the run window as the run starts and as it ends; the queue
    // stays, naming what the last run worked through.
    void Begin() { m_going = true; }
    void End() { m_going = false; }

    // The run's cancel, set by the run window's Cancel and seen by the
    // engine's watch.
    CEvent& CancelEvent() { return m_cancel; }

private:
    bool m_going = false;
    std::vector<std::string> m_queue;
    CEvent m_cancel;
};

} // namespace nivor

#endif
