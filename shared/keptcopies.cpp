#include "shared/keptcopies.h"

#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/stepjournal.h"

#include <sys/stat.h>
#include <vector>

namespace nivor {

namespace {

// More than a record of a folder's kept copies takes.
constexpr std::size_t kMostRecordBytes = 1u << 20;

long long nsOf(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

PublishedFile entryOf(const std::string& name, const struct stat& st)
{
    return {name, IdentityOf(st), st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim)};
}

} // namespace

FileResult KeepNumberedCopy(const std::string& from, const std::string& folder,
                            const std::function<std::string(int)>& nameFor, const std::string& recordName,
                            std::size_t most, std::string& kept)
{
    kept.clear();
    for (int n = 1; n < 100 && kept.empty(); ++n)
        if (const std::string candidate = JoinPath(folder, nameFor(n)); !EntryPresent(candidate))
            kept = candidate;
    if (kept.empty())
        return {false, JoinPath(folder, nameFor(1)) + ": taken, and so are the names after it"};
    if (FileResult r = CopyOneFile(from, kept, false, TargetName::Exact); !r.ok)
        return r;

    // The record: only what is still as the workbench made it stays listed.
    const std::string recordPath = JoinPath(folder, recordName);
    std::string text;
    std::vector<PublishedFile> listed, now;
    if (EntryPresent(recordPath) &&
        (!IsRealFile(recordPath) || !ReadFileBytes(recordPath, text, {kMostRecordBytes, ReadLinks::Refuse}).ok ||
         !ParsePublishedRecord(text, listed)))
        return {true, {}}; // not one the workbench can rely on: nothing is pruned by it
    const auto asListed = [&folder](const PublishedFile& f, struct stat& st) {
        return ::lstat(JoinPath(folder, f.name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && f.id == IdentityOf(st) &&
               f.size == st.st_size && f.mtimeNs == nsOf(st.st_mtim) && f.ctimeNs == nsOf(st.st_ctim);
    };
    for (const PublishedFile& f : listed)
        if (struct stat st {}; f.name != PathName(kept) && asListed(f, st))
            now.push_back(f);
    struct stat st {};
    if (::lstat(kept.c_str(), &st) != 0)
        return {true, {}};
    now.push_back(entryOf(PathName(kept), st));
    // The oldest first: the record lists them in the order they were made.
    std::size_t drop = now.size() > most ? now.size() - most : 0;
    std::vector<PublishedFile> stay;
    for (const PublishedFile& f : now) {
        struct stat was {};
        if (drop > 0 && asListed(f, was) && StepUnlink(JoinPath(folder, f.name))) {
            --drop;
            continue;
        }
        stay.push_back(f);
    }
    (void)WriteFileAtomic(recordPath, PublishedRecordText(stay));
    return {true, {}};
}

} // namespace nivor
