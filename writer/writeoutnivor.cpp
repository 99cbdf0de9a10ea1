/*
 * Wraps the engine input writer for C callers, turning its result into 1 or 0 and its
 * notifications into plain callback arguments.
 */
#include "writer/writeoutnivor.h"

#include "shared/engineinputwriter.h"
#include "shared/notify.h"

int write_out_NIVOR(const char* scenarioDir, const char* startupDir, const char* /*scenarioName*/)
{
    if (!scenarioDir || !startupDir) {
        nivor::Notify("write_out_NIVOR: no scenario or start-up folder given", nivor::NotifyIcon::Error);
        return 0;
    }
    const EngineFileResult r = WriteEngineInputFiles(scenarioDir, startupDir);
    if (!r.ok) {
        nivor::Notify(r.message, nivor::NotifyIcon::Error);
        return 0;
    }
    return 1;
}

void write_out_NIVOR_SetMessageSink(NivorWriteMessageSink sink)
{
    // Wrapped in the lambda below, a null pointer would be called at the next message.
    if (!sink) {
        nivor::SetNotifySink(nullptr);
        return;
    }
    // The strings belong to the notification, so a sink that keeps them must copy them.
    nivor::SetNotifySink([sink](const nivor::Notification& n) {
        sink(n.text.c_str(), n.caption.c_str(), static_cast<int>(n.icon));
    });
}
