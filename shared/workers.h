#ifndef SHARED_WORKERS_H
#define SHARED_WORKERS_H

// How many cases run side by side: a share of the logical processors, so
// that some stay free for the desktop. Share 2 = all, 1 = three quarters,
// any other value = one half; integer division, at least 1.
// Example: 8 processors give 8, 6 and 4 for shares 2, 1 and 0.

#include <cstddef>
#include <functional>

namespace nivor {

int WorkerCount(int cpuShare, int processors);

// The logical processors the system reports (at least 1).
int LogicalProcessors();

// WorkerCount(cpuShare, LogicalProcessors()).
int WorkerCount(int cpuShare);

// Runs work(begin, end) over [0, count) in contiguous chunks of at least
// `grain` items, on up to LogicalProcessors() threads (the caller's among
// them), and returns when every chunk is done. For pure work on long
// tables (formatting or reading a hundred thousand rows): each chunk must
// write only its own items. An exception of a chunk is rethrown here, after
// the others finished.
//   ForEachChunk(rows.size(), 4096, [&](std::size_t b, std::size_t e) { ... });
void ForEachChunk(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& work);
// The same, with each chunk's number k (0 to ChunkCount(count, grain) - 1,
// in the order of the items): a chunk that makes one result puts it in
// slot k, so the results stand in order.
void ForEachNumberedChunk(std::size_t count, std::size_t grain,
                          const std::function<void(std::size_t k, std::size_t begin, std::size_t end)>& work);
// How many chunks those make of `count` items (0 for none).
std::size_t ChunkCount(std::size_t count, std::size_t grain);

} // namespace nivor

#endif
