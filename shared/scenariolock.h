#ifndef SHARED_SCENARIOLOCK_H
#define SHARED_SCENARIOLOCK_H

// One scenario, one workbench: a scenario window holds its scenario for as
// long as it is open, and a command that writes (or copies) a scenario's
// files from outside its window holds it while it works. The hold is a lock
// on the file ".~<name>.lock" beside the scenario folder in the project
// folder (never listed as a scenario, never copied with one), locked for as
// long as this object holds it; the folder is taken by its real path, so a
// link to it names the same lock. It goes with the process: a killed
// workbench never blocks the next open. Only the holder removes the lock
// file. Where the lock cannot be taken (a file system that does not lock
// files, something else at the lock's name) the scenario is "unprotected":
// nothing is held, it may be used, and the user is told why.
//
//   ScenarioLock lock;
//   if (lock.Take(scenarioDir) == ScenarioLock::State::HeldElsewhere)
//       refuse(OpenElsewhereText({lock.Name()}));

#include "shared/filelock.h"

#include <functional>
#include <string>
#include <vector>

namespace nivor {

// projectDir/".~" + name + ".lock" of the scenario folder projectDir/name.
std::string ScenarioLockPath(const std::string& scenarioDir);
// Whether an entry of a project folder is a scenario's lock file.
bool IsScenarioLockName(const std::string& entry);

class ScenarioLock {
public:
    enum class State {
        None,          // nothing taken
        Held,          // this object holds the scenario
        HeldElsewhere, // another workbench (or another holder here) does
        Unprotected,   // not held: the lock cannot be taken; Problem() says why
    };

    ScenarioLock() = default;
    ~ScenarioLock();
    ScenarioLock(ScenarioLock&& other) noexcept;
    ScenarioLock& operator=(ScenarioLock&& other) noexcept;
    ScenarioLock(const ScenarioLock&) = delete;
    ScenarioLock& operator=(const ScenarioLock&) = delete;

    // Lets go of what it held and tries to hold `scenarioDir`, without waiting.
    State Take(const std::string& scenarioDir, FlockCall call = nullptr);
    // Lets go; the lock file goes too while it is still this holder's.
    void Release();

    State GetState() const { return m_state; }
    bool Holds() const { return m_state == State::Held; }
    // The scenario's name (its real folder's), as the messages show it.
    const std::string& Name() const { return m_name; }
    // Why an unprotected scenario could not be held.
    const std::string& Problem() const { return m_problem; }

private:
    State unprotected(std::string why);

    int m_fd = -1;
    State m_state = State::None;
    std::string m_path;
    std::string m_name;
    std::string m_problem;
};

// Whether a scenario folder is open in a window of this workbench: that
// window holds it, and commands of this workbench work with it as before.
using OpenHere = std::function<bool(const std::string& scenarioDir)>;

// The holds of a command that works on several scenarios from outside their
// windows. `elsewhere` lists the folders another holder has (their real
// paths, links resolved, so that messages name the scenario): the command
// refuses (or leaves them out) and says so with OpenElsewhereText.
// `unprotected` lists the folders whose lock could not be taken at all: a
// second workbench may have them open all the same, so the command says so
// and asks (UnprotectedCommandText) before it acts, and changes nothing in
// them it was not asked to (no step a crash may have cut is finished, nothing
// is put back).
struct UnheldScenario {
    std::string dir;     // as given
    std::string name;    // as the messages show it
    std::string problem; // why it could not be held
};
struct ScenarioHolds {
    std::vector<ScenarioLock> locks;
    std::vector<std::string> elsewhere;
    std::vector<UnheldScenario> unprotected;

    // Whether `dir` (as given) is one the command could not hold.
    bool IsUnprotected(const std::string& dir) const;
    // Moves what `other` holds, or could not, into this.
    void Add(ScenarioHolds&& other);
};
ScenarioHolds HoldScenarios(const std::vector<std::string>& scenarioDirs, const OpenHere& openHere);

// "The scenario \"A\" is open elsewhere: ..." (or "The scenarios \"A\" and
// \"B\" are ..."): what the user is told of scenarios another workbench
// holds, given by name or by folder.
std::string OpenElsewhereText(const std::vector<std::string>& names);

// "it" for one scenario, "them" for several: the words after OpenElsewhereText.
const char* ItOrThem(const std::vector<std::string>& names);

// What a command refused for the scenarios another holder has tells the
// user: OpenElsewhereText of them, then on a line of its own `notDone`,
// what the command did not do ("It was not deleted.").
std::string HeldElsewhereText(const ScenarioHolds& holds, const std::string& notDone);

// What the user is told of a scenario opened without protection.
std::string UnprotectedText(const ScenarioLock& lock);

// What a command that could not hold `holds.unprotected` asks before it
// acts: which scenarios, why, what another workbench may lose, then on a
// line of its own `question` ("Delete it anyway?"); "" when it held all.
std::string UnprotectedCommandText(const ScenarioHolds& holds, const std::string& question);

} // namespace nivor

#endif
