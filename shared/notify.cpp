/*
 * Hands each message to one process-wide sink, or prints it to stderr when none is set. A mutex
 * guards every read and swap of that sink.
 */
#include "shared/notify.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace nivor {
namespace {
std::mutex g_sinkMutex;
NotifySink& sinkRef()
{
    static NotifySink sink;
    return sink;
}
} // namespace

NotifySink SetNotifySink(NotifySink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return std::exchange(sinkRef(), std::move(sink));
}

void Notify(const Notification& n)
{
    // The sink is copied under the lock but called after it is released, so a sink that itself
    // calls Notify or SetNotifySink does not deadlock.
    NotifySink sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = sinkRef();
    }
    if (sink)
        sink(n);
    else
        std::fprintf(stderr, "%s: %s\n", n.caption.c_str(), n.text.c_str());
}

} // namespace nivor
