/*
 * Tells whether a going run works in a folder by comparing normalized paths with its queue.
 */
#include "shared/runstate.h"

#include "shared/slavefolders.h"

namespace nivor {

bool RunState::Holds(const std::string& scenarioDir) const
{
    // The queue outlasts its run, so the flag must decide first.
    if (!m_going || scenarioDir.empty())
        return false;
    const std::string folder = NormalFolder(scenarioDir);
    for (const std::string& dir : m_queue)
        if (NormalFolder(dir) == folder)
            return true;
    return false;
}

} // namespace nivor
