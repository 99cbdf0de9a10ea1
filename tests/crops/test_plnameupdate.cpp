/*
 * Runs the rewrite of plname.qvq, a count line followed by that many entries, in a temporary
 * folder. Update keeps the old entries whose ids belong to the kept ranges, in their order,
 * appends the entries given to the constructor and writes the new count. A list it cannot read
 * makes it fail before the file is touched.
 */
#include "crops/plnameupdate.h"

#include "tempdir.h"

#include <gtest/gtest.h>

TEST(PlnameUpdate, KeepsGenericAndDssatEntriesAndAppendsTheNewOnes)
{
    // The ids sit close to the edges of the ranges: 1999, 7000 and 7001 stay, while 7999 and 8000
    // go. In the second case 0003 is lost only because it is the fifth line under a count of 4, so
    // one kept entry and two new ones give 3.
    struct Case {
        const char* what;
        std::string old; // "" = no file
        std::vector<std::string> added;
        std::string expected;
    } cases[] = {
        {"the ids 1, 2, 1000, 7000, 7001, 8000, 9001",
         "7\n0001  CORN (MAIZE)\n0002  SOYBEAN (SOYBEAN)\n1000  CORN (EARLY)\n7000  maize A\n7001  maize B\n"
         "8000  TURF\n9001  QUICK PLANT\n",
         {},
         "5\n0001  CORN (MAIZE)\n0002  SOYBEAN (SOYBEAN)\n1000  CORN (EARLY)\n7000  maize A\n7001  maize B\n"},
        {"7999, 9500 and 9999 always go; lines past the count are not copied",
         "4\r\n1999  LAST GENERIC\r\n7999  maize Z\r\n9500  TREE\r\n9999  HERMES\r\n0003  EXTRA\r\n",
         {"9000  NEW PLANT", "9501  NEW TREE"},
         "3\n1999  LAST GENERIC\n9000  NEW PLANT\n9501  NEW TREE\n"},
        {"no file: only the new entries", "", {"9000  NEW PLANT"}, "1\n9000  NEW PLANT\n"},
        {"no entries at all", "", {}, "0\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (!c.old.empty())
            dir.write("plname.qvq", c.old);
        ASSERT_TRUE(CPlnameUpdate(c.added).Update(dir.path()).ok) << c.what;
        EXPECT_EQ(dir.read("plname.qvq"), c.expected) << c.what;
    }
}

TEST(PlnameUpdate, AListThatDoesNotReadIsKeptAndTheFailureReturned)
{
    struct Case {
        std::string old;
        const char* error;
    } cases[] = {
        {"many\n0001  CORN\n", "plname.qvq:1: expected the number of entries: expected a number"},
        {"-2\n", "plname.qvq:1: expected the number of entries: it is negative"},
        {"3\n0001  CORN\n1000  X\n", "plname.qvq:3: the file ends after 2 of 3 entries"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("plname.qvq", c.old);
        const nivor::FileResult r = CPlnameUpdate({"9000  NEW"}).Update(dir.path());
        EXPECT_FALSE(r.ok);
        // Searched as a fragment, so that the temporary folder's path may stand around it.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(dir.read("plname.qvq"), c.old);
    }
}

// The result is read under the upper-case name. Had the update written a second file in lower
// case, a file system that tells case apart would still show the old entry here.
TEST(PlnameUpdate, TheListIsFoundWhateverItsCase)
{
    TempDir dir;
    dir.write("PLNAME.QVQ", "1\n8000  TURF\n");
    ASSERT_TRUE(CPlnameUpdate({}).Update(dir.path()).ok);
    EXPECT_EQ(dir.read("PLNAME.QVQ"), "0\n");
}
