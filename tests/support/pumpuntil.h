#ifndef TESTS_SUPPORT_PUMPUNTIL_H
#define TESTS_SUPPORT_PUMPUNTIL_H

// Runs the event loop until done() or the time-out; false on time-out. For
// tests that wait on a process, a timer or a queued call.
//
//   EXPECT_TRUE(PumpUntil([&] { return ran; }, 5000));

#include <functional>

bool PumpUntil(const std::function<bool()>& done, int timeoutMs);

#endif
