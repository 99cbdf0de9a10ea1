#ifndef PLATFORM_QUEUEDCALL_H
#define PLATFORM_QUEUEDCALL_H

// How a worker thread (the engine run's workers, a parallel case loop)
// tells a window something: the call is queued to the window's thread, the
// GUI thread, and runs there from its event loop. Workers never touch a
// widget themselves. When the window is gone before the call runs, the
// call is dropped.
//
//   QueueCall(dialog, [dialog] { dialog->OnRunFinished(); });
// Work done in the background (shared/backgroundjob.h) ends this way: its
// job queues the call as its last step and the window takes the result.

#include <QMetaObject>
#include <QObject>

#include <utility>

template <typename F>
bool QueueCall(QObject* target, F&& call)
{
    if (!target)
        return false;
    return QMetaObject::invokeMethod(target, std::forward<F>(call), Qt::QueuedConnection);
}

#endif
