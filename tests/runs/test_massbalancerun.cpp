// The mass-balance program's run: an earlier result is set aside and given
// back when the run fails, whatever the failed run left under its name.

#include "runs/massbalancerun.h"
#include "shared/fileio.h"
#include "shared/fileops.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A run that exits with `code`, after `leave` made what it leaves behind.
MassBalanceRunner Exiting(int code, const std::function<void(const std::string&)>& leave)
{
    return [code, leave](const nivor::ProcessSpec& spec) {
        leave(spec.workDir);
        nivor::RunResult r;
        r.started = true;
        r.status.exited = true;
        r.status.code = code;
        return r;
    };
}

} // namespace

TEST(MassBalanceRun, AFailedRunGivesTheEarlierResultBackOrSaysWhyNot)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> leave;
        const char* reason;
        bool earlierBack;
    } cases[] = {
        {"nothing left", [](const std::string&) {}, "exit code 3", true},
        {"a half result", [](const std::string& dir) { ASSERT_TRUE(nivor::WriteFileAtomic(dir + "/" + kMassBalanceResult, "half").ok); },
         "exit code 3", true},
        // What the run left cannot be removed: the earlier result waits aside, named.
        {"a result that stays",
         [](const std::string& dir) { std::filesystem::create_directory(dir + "/" + kMassBalanceResult); },
         "what the run left could not be removed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write(kMassBalanceResult, "earlier");
        const MassBalanceRun r = RunMassBalanceProgram("/nowhere", dir.path(), {"A.ana"}, Exiting(3, c.leave));
        EXPECT_EQ(r.outcome, MassBalanceRun::Failed);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        const std::string aside = dir.file(std::string(kMassBalanceResult) + ".before-run");
        if (c.earlierBack) {
            EXPECT_EQ(dir.read(kMassBalanceResult), "earlier");
            EXPECT_FALSE(nivor::PathExists(aside));
        } else {
            EXPECT_NE(r.reason.find("the earlier result is kept as " + aside), std::string::npos) << r.reason;
            EXPECT_EQ(dir.read(std::string(kMassBalanceResult) + ".before-run"), "earlier");
        }
    }
}
