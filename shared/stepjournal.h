#ifndef SHARED_STEPJOURNAL_H
#define SHARED_STEPJOURNAL_H

// The one journal of a step a crash can cut, as text. It holds names, never
// paths: every name is one plain component (no "/", not "." or "..", not
// empty) within the folder the journal itself is in, so that a copied or
// moved folder's journal speaks of that folder, and one that came from
// anyone can reach nothing outside it. Names are escaped (a blank, "%", a
// line break and every byte outside printable ASCII as "%XX"), so that any
// name a folder can hold can be journalled. Each identity is the device
// and inode an entry has once the step put it where it belongs.
//
//   NIVOR2 cut step group             a group write (puts and deletes)
//   put 2049 131077 qvzzzz.000 qvzzzz.000.tmpA1b2C3
//   delete 2049 131080 itmonthly.ss2 itmonthly.ss2.tmpZ9y8X7
//
//   NIVOR2 cut step move              entries moved into the target folder
//   target beside Loam%20Maize        (or "target parent")
//   aside .replaced.x1Y2z3            a folder inside the journal's
//   drop 2049 131090 new.cul          taken out of the target into aside
//   move 2049 131080 qvzzzz.000       put from the journal's folder
//
//   NIVOR2 cut step replace           a folder replaced by another
//   aside .UncFiles-previous
//   folder 2049 100 UncFiles
//   new 2049 200 .UncFiles-new-abc123
//
//   NIVOR2 cut step aside             one file set aside, to be put back
//   file 2049 131080 itmonthly.ss2 itmonthly.ss2.tmpZ9y8X7

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nivor {

struct FileIdentity {
    unsigned long long dev = 0, ino = 0;
    bool operator==(const FileIdentity&) const = default;
};

enum class StepKind { Group, Move, Replace, Aside };

struct StepEntry {
    // group: "put" (name gets other's bytes; id is other's), "delete" (name
    // goes to other; id is name's); move: "drop", "move"; replace: "folder",
    // "new"; aside: "file" (name set aside as other).
    std::string op;
    FileIdentity id;
    std::string name, other;
    bool operator==(const StepEntry&) const = default;
};

struct StepJournal {
    StepKind kind = StepKind::Group;
    // A move's target: "" for the folder the journal's folder is in, else
    // the folder of this name beside the journal's folder.
    std::string target;
    // A move's aside folder (inside the journal's folder) or a replaced
    // folder's aside name (beside it).
    std::string aside;
    std::vector<StepEntry> entries;
    bool operator==(const StepJournal&) const = default;
};

// The most bytes a journal can hold: thousands of entries of the longest
// names a folder can hold, escaped. A longer file named as a journal is no
// journal of ours, and is refused without being read.
inline constexpr std::size_t kStepJournalMostBytes = 8u << 20;

// Whether a name is one plain component of a folder.
bool IsPlainName(std::string_view name);

// The journal as text. Every name must be plain (IsPlainName).
std::string StepJournalText(const StepJournal& journal);
// False for a text that is not such a journal: cut, damaged, of another
// version, longer than kStepJournalMostBytes, or naming anything but plain
// names.
bool ParseStepJournal(const std::string& text, StepJournal& journal);

// The names a folder held when a step began that lets others add files to
// it (the runs of a calibration, for which the scenario's inputs were set
// aside), and the patterns of the files the step's undo looks at: a file of
// the folder that matches a pattern and is not among the names was added
// since. With them, what the step's programs write there ("made": exact
// names, or a case's "main.*") and which files present before it may have
// rewritten ("rewrites": patterns). Kept beside the step's other files and
// read at the next open, in the journal's escaping:
//
//   NIVOR2 names present
//   pattern *.dat
//   name Loam%20Maize.dat
//   made NIVOR.OUT
//   rewrites *.cul
struct NamesPresent {
    std::vector<std::string> patterns, names, made, rewrites;
    bool operator==(const NamesPresent&) const = default;
};
// The record as text. Every pattern and name must be plain (IsPlainName).
std::string NamesPresentText(const NamesPresent& record);
// False for a text that is not such a record (cut, damaged, naming
// anything but plain names).
bool ParseNamesPresent(const std::string& text, NamesPresent& record);

// The publish of a run that completed: the files its programs wrote in a
// folder of the run's own, moved into the folders they are for (the
// scenario, its calibration folder, the project's analysis folder). Once
// written the publish is due: the next open finishes it, never undoes it.
// Each folder is named by plain components from the folder the run's folder
// is in ("into"), and the run's copy of it by components inside the run's
// folder ("from"; none for the run's folder itself). Each "put" moves the
// run's file (by its identity) to its name in the target, over the file
// whose identity it names ("0 0": none); each "remove" takes away a file
// the last complete run published there, which the user left as it was and
// this run did not write.
//
//   NIVOR2 cut step publish
//   into 1 Field
//   into 2 Field pest
//   from 2 pest
//   put 1 2049 131077 NIVOR.OUT NIVOR.OUT 2049 130001
//   put 1 2049 131078 expdata.dat expdata.dat.from-run 0 0
//   remove 1 2049 130007 Nutri-3.plt
struct PublishTarget {
    std::vector<std::string> into, from;
    bool operator==(const PublishTarget&) const = default;
};
struct PublishEntry {
    std::string op; // "put" or "remove"
    std::size_t target = 1; // 1-based
    FileIdentity id;
    std::string name, dest; // dest: put only
    FileIdentity replaces;  // put only; {0, 0} when none
    bool operator==(const PublishEntry&) const = default;
};
struct PublishJournal {
    std::vector<PublishTarget> targets;
    std::vector<PublishEntry> entries;
    bool operator==(const PublishJournal&) const = default;
};
// The journal as text. Every name and component must be plain.
std::string PublishJournalText(const PublishJournal& journal);
// False for a text that is not such a journal (cut, damaged, longer than
// kStepJournalMostBytes, a target out of range, a name twice in a target,
// or anything but plain names).
bool ParsePublishJournal(const std::string& text, PublishJournal& journal);

// What a complete run published into a folder, kept there (".~run-published")
// so that the next complete run takes away what this one wrote and nobody
// changed since, and nothing else: each file by name, identity, size,
// modification time and change time (ns). A file is the run's own under its
// name ("file"), the run's version put beside a file of the user's
// ("beside"), or that file of the user's, which a later run does not
// replace while it is as it was ("kept"). An entry without its change time
// (four numbers: a record of an older version, or one written before its
// publish ended) is judged without it.
//
//   NIVOR2 run published
//   file 2049 131077 5120 1765939200123456789 1765939200223456789 NIVOR.OUT
//   beside 2049 131078 80 1765939200123456789 1765939200223456789 OVERVIEW.OUT.from-run
//   kept 2049 130002 75 1765939100000000000 1765939100000000000 OVERVIEW.OUT
struct PublishedFile {
    enum class Kind { File, Beside, Kept };
    std::string name;
    FileIdentity id;
    long long size = 0, mtimeNs = 0;
    long long ctimeNs = -1; // -1: not known (an older record, or "file" before the publish ended)
    Kind kind = Kind::File;
    bool operator==(const PublishedFile&) const = default;
};
std::string PublishedRecordText(const std::vector<PublishedFile>& files);
// False for a text that is not such a record.
bool ParsePublishedRecord(const std::string& text, std::vector<PublishedFile>& files);

// The mark of a folder a run works in (its ".~run/mark"): the scenario it
// belongs to, by name and by the random identity of the scenario folder it
// was made for, and the process that made it (the computer's boot, its
// process namespace, its number) with whether it holds the folder's lock.
// The name is escaped as the journals' names are.
//
//   NIVOR2 run folder
//   scenario 3f2a9c0e5b7d41a68e0f2c4b6d8a1e3f
//   made by 6c1d2b7e-4f0a-4c3e-9a51-0e8f7d6c5b4a pid:[4026531836] 4242 held
//   of Loam%20Maize
struct RunMark {
    std::string scenario, id;
    std::string boot = "-", space = "-"; // one word each; "-" unknown
    long long pid = 0;
    bool held = false;
    bool operator==(const RunMark&) const = default;
};
// The mark as text; "" when a part cannot be written so (a name that is not
// plain, an identity that is not 32 hex digits, a word with a blank).
std::string RunMarkText(const RunMark& mark);
// False for a text that is not such a mark.
bool ParseRunMark(const std::string& text, RunMark& mark);

// A scenario folder's identity (".~scenario-id" in it): 32 random hex
// digits, which a folder made again under the name does not share.
//
//   NIVOR2 scenario id
//   3f2a9c0e5b7d41a68e0f2c4b6d8a1e3f
std::string ScenarioIdText(const std::string& id);
// False (and `id` empty) for a text that is not such a record.
bool ParseScenarioId(const std::string& text, std::string& id);
bool IsScenarioId(std::string_view id);

} // namespace nivor

#endif
