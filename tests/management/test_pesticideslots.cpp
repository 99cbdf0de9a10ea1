// The pesticide slots: which slot a chemical takes, removing slots no row
// uses, ordering and checking parents and products, and the stored form of
// the kinds; "pest.dat" and the rows of the pesticide grid.

#include "management/fuzz/pestdatfuzzharness.h"
#include "management/pestdat.h"
#include "management/pesticiderows.h"
#include "management/pesticideslots.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/recordutil.h"

#include "corpusreplay.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Five chemicals; the fifth has a number that does not read (line 7).
const char* const kPestText =
    "= test chemicals\n"
    "= name, then 13 numbers\n"
    "Alpha                             215.7  33  2.9E-07  2.6E-09  1.7  0  5  0.9  0.013  100  7  60  2.5\n"
    "Beta                              187.6  3200  9.3E-05  1.5E-09  1.6  0  8  0.8  0.013  110  6.5  45  1.5\n"
    "Gamma                             197.2  5.9  1E-08  1.2E-11  5.1  0  10  0.7  0.01  300  6  120  0.8\n"
    "Delta                             283.8  488  3.1E-05  9E-09  0  0  15  0.6  0.01  200  7  26  3.1\n"
    "Broken                            169.1  10500  1.3E-07  x  2.3  5.7  3  0.9  0.015  24000  7  47  1\n";

// Name and `ea` are both derived from the chemical's number, so a test can tell whether a slot's
// contents travelled with its index: `SlotsOf({4, 2})` gives slot 0 an `ea` of 1004 and slot 1 an
// `ea` of 1002. Nothing here checks the length against the record's arrays; the tests pass at most
// three chemicals.
std::unique_ptr<CMasterp> SlotsOf(const std::vector<int>& chemicals)
{
    auto p = std::make_unique<CMasterp>();
    for (std::size_t s = 0; s < chemicals.size(); ++s) {
        p->pestDbIndex[s] = chemicals[s];
        SetRecordText(p->pestName[s], "chemical " + std::to_string(chemicals[s]));
        p->ea[s] = 1000.0f + float(chemicals[s]); // the user's edit, to follow a moving slot
    }
    // `npest` has to match the number of slots filled above, because the tests also use it as the
    // end of the range when they read `ipanc`.
    p->npest = int(chemicals.size());
    return p;
}

// Stops at `PesticideCount()`, so a comparison covers both order and count but says nothing about
// what is left in the slots beyond it. The orphan test looks at those itself.
std::vector<int> Chemicals(const CMasterp& p)
{
    std::vector<int> c;
    for (int s = 0; s < p.PesticideCount(); ++s)
        c.push_back(p.pestDbIndex[s]);
    return c;
}

} // namespace

// A chemical that already has a slot gets that one; otherwise it takes the next free slot while
// fewer than three are used. With three used, it can only take over the slot of the chemical its
// own row held before, and only if no other row still names that chemical.
TEST(PesticideSlots, AChemicalTakesItsOwnAFreedOrANewSlot)
{
    TempDir db;
    const std::string pest = db.write("pest.dat", kPestText);
    struct Case {
        const char* what;
        std::vector<int> slots;
        // The edited row already shows the new chemical here. In {1, 4, 3} the second row has just
        // changed from 2 to 4, so chemical 2 appears nowhere and its slot can be reused; in {1, 4,
        // 3, 2} the last row still needs it.
        std::vector<int> rows; // after the edit
        // `previous` is 0 when the edited row held no chemical, which leaves no slot to take over.
        int chemical, previous;
        SlotResult::Kind kind;
        // Counted from 0, and -1 when the chemical is refused.
        int slot;
        std::vector<int> after;
    } cases[] = {
        {"its own slot", {1, 2}, {1, 2, 2}, 2, 1, SlotResult::Ok, 1, {1, 2}},
        {"next free slot", {1}, {1, 2}, 2, 0, SlotResult::Ok, 1, {1, 2}},
        {"fourth frees its row's slot", {1, 2, 3}, {1, 4, 3}, 4, 2, SlotResult::Ok, 1, {1, 4, 3}},
        {"fourth, row's chemical used elsewhere", {1, 2, 3}, {1, 4, 3, 2}, 4, 2, SlotResult::ThreeInUse, -1, {1, 2, 3}},
        {"fourth in a new row", {1, 2, 3}, {1, 2, 3, 4}, 4, 0, SlotResult::ThreeInUse, -1, {1, 2, 3}},
        {"numbers that do not read", {1}, {1, 5}, 5, 0, SlotResult::Unreadable, -1, {1}},
        {"no such line", {1}, {1, 9}, 9, 0, SlotResult::Unreadable, -1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = SlotsOf(c.slots);
        const SlotResult r = AssignPesticideSlot(*p, c.chemical, c.previous, c.rows, pest);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.slot, c.slot);
        EXPECT_EQ(Chemicals(*p), c.after);
        if (c.kind == SlotResult::Unreadable) {
            EXPECT_EQ(r.error.rfind(c.chemical == 5 ? "pest.dat:7: number 4 of 13" : "pest.dat:11:", 0), 0u)
                << r.error;
        }
        // Slots not taken keep what the user edited in them.
        for (int s = 0; s < p->PesticideCount(); ++s) {
            // A refusal gives slot -1, which equals no index, so then all slots are checked. The
            // slot taken is left out because a new chemical overwrites its `ea`.
            if (s != r.slot) {
                EXPECT_EQ(p->ea[s], 1000.0f + float(p->pestDbIndex[s]));
            }
        }
    }
}

// A file that cannot be opened gives the same kind of refusal as a line that does not read, but
// the message has no line number and leaves out the directory.
TEST(PesticideSlots, MissingDatabaseRefusesTheChemical)
{
    auto p = SlotsOf({1});
    const SlotResult r = AssignPesticideSlot(*p, 2, 0, {1, 2}, "/nonexistent/pest.dat");
    EXPECT_EQ(r.kind, SlotResult::Unreadable);
    EXPECT_EQ(r.error, "Cant open pest.dat");
    EXPECT_EQ(Chemicals(*p), std::vector<int>{1});
}

// Slot 0 already holds chemical 4 with an edited `ea`, so the test shows that reading a record
// replaces old contents and does not merely fill a blank slot.
TEST(PesticideSlots, ANewSlotHoldsTheDatabaseValuesAndTheDefaults)
{
    auto p = SlotsOf({4, 2});
    // The 3 is the chemical's number counted from 1 after the two header lines, which makes it
    // Gamma; the last argument is the slot, counted from 0.
    ASSERT_EQ(ReadPesticideRecord(kPestText, "pest.dat", 3, *p, 0).kind, SlotResult::Ok);
    EXPECT_EQ(p->pestDbIndex[0], 3);
    EXPECT_EQ(RecordText(p->pestName[0]), "Gamma                           "); // 32 of the 34
    // Listed in the order of the thirteen numbers on the line, so that index k here, index k in
    // `expected` and number k + 1 in the file belong together. Keep the two arrays in step.
    const float read[] = {p->xmw[0], p->waterSolubility[0], p->vaporPressure[0], p->xkh[0], p->xpka[0], p->xpkb[0],
                          p->halff[0], p->pcoeff[0], p->ppower[0], p->xkoc[0], p->refph[0], p->halfsa[0], p->xkow[0]};
    const float expected[] = {197.2f, 5.9f, 1e-8f, 1.2e-11f, 5.1f, 0, 10, 0.7f, 0.01f, 300, 6, 120, 0.8f};
    for (int k = 0; k < 13; ++k)
        EXPECT_FLOAT_EQ(read[k], expected[k]) << "number " << k + 1;
    // These three hold the same values as `pcoeff`, `ppower` and `halff` read above: 0.7, 0.01 and
    // 10.
    EXPECT_EQ(p->rcoeff[0], 0.7f);
    EXPECT_EQ(p->rpower[0], 0.01f);
    EXPECT_EQ(p->halfr[0], 10.0f);
    // Replaces the 1004 that `SlotsOf` put here for chemical 4, so an edit made for the old
    // chemical does not pass to the new one.
    EXPECT_EQ(p->ea[0], 54000.0f);
    EXPECT_EQ(p->en[0], 54000.0f);
    EXPECT_EQ(p->thetar[0], 0.3f);
    EXPECT_EQ(p->tmpr[0], 25.0f);
    EXPECT_EQ(p->walkerb[0], 0.8f);
    EXPECT_EQ(p->vmax[0], 9.0f);
    EXPECT_EQ(p->freund[0], 1.0f);
    EXPECT_EQ(p->f[0], 0.5f);
    EXPECT_EQ(p->ipanc[0], 0);
    EXPECT_EQ(p->ipcode4[0], 0);
    // The line has no numbers for these fields. They must start at -1, so setting the slot to zero
    // would not be enough.
    for (float h : {p->halffp[0], p->halffb[0], p->halfrp[0], p->halfrb[0], p->halfssa[0], p->halfssv[0],
                    p->halfssp[0], p->halfssb[0], p->halfsn[0], p->halfsb[0], p->halfbd[0]})
        EXPECT_EQ(h, -1.0f);
    EXPECT_EQ(p->pestDbIndex[1], 2); // other slots untouched
}

// A slot stays if its chemical occurs at least once in the rows. Row order and repeats do not
// matter: {3, 1, 3} leaves 1 and 3 in slot order. A 0 is a row without a chemical and keeps
// nothing.
TEST(PesticideSlots, OrphansGoAndLaterSlotsMoveDownWithTheirEdits)
{
    struct Case {
        std::vector<int> rows;
        std::vector<int> after;
    } cases[] = {
        {{3, 1, 3}, {1, 3}},
        {{3}, {3}},       // slot 0 goes, and slot 1, moved into its place, too
        {{0, 0}, {}},
        {{1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto p = SlotsOf({1, 2, 3});
        RemoveOrphanSlots(*p, c.rows);
        EXPECT_EQ(Chemicals(*p), c.after);
        // Runs over all three slots and not just the used ones, because moving a slot down must
        // not leave its old copy behind.
        for (int s = 0; s < 3; ++s) {
            if (s < p->PesticideCount()) {
                // For the rows {3, 1, 3}, slot 1 must now hold chemical 3 together with its 1003
                // and its name, which shows that the whole slot moved and not only the index.
                EXPECT_EQ(p->ea[s], 1000.0f + float(p->pestDbIndex[s]));
                EXPECT_EQ(RecordText(p->pestName[s]), "chemical " + std::to_string(p->pestDbIndex[s]));
            } else {
                // A vacated slot returns to its empty state, which is not all zeros: `freund`,
                // `refph` and `f` have values of their own. It also differs from a newly read
                // slot, whose `ea` is 54000.
                EXPECT_EQ(p->pestName[s][0], '\0');
                EXPECT_EQ(p->pestDbIndex[s], 0);
                EXPECT_EQ(p->ea[s], 0.0f);
                EXPECT_EQ(p->freund[s], 1.0f);
                EXPECT_EQ(p->refph[s], 7.0f);
                EXPECT_EQ(p->f[s], 0.5f);
            }
        }
    }
}

// The kinds are 0 for a parent, 1 for a daughter and 2 for a granddaughter. Encoding replaces each
// kind in `ipanc` by the number, counted from 1, of the slot it forms from, or by 0 if it forms
// from none.
TEST(PesticideSlots, ProductsAreOrderedCheckedAndStoredWithTheirParentSlot)
{
    // kind per slot, and whether the slot forms from a parent (a process set)
    struct Case {
        const char* what;
        std::vector<int> kinds;
        std::vector<bool> forms;
        // The sort does not bring parents to the front. Kinds {2, 1, 0} become chemicals 2, 1, 3:
        // the daughter passes the granddaughter, the parent stays last, and the check then finds
        // no parent before the daughter.
        std::vector<int> sortedChemicals; // chemicals 1, 2, 3 entered in slot order
        std::string message;
        // With two parents and one daughter the result is {0, 0, 2}, as the daughter belongs to
        // the nearest parent before it. With two daughters both store 1, so the second looks past
        // its sister to the parent.
        std::vector<int> stored; // ipanc after encoding, when accepted
    } cases[] = {
        {"parent, daughter, granddaughter", {0, 1, 2}, {false, true, true}, {1, 2, 3}, "", {0, 1, 2}},
        {"granddaughter, daughter, parent", {2, 1, 0}, {true, true, false}, {2, 1, 3},
         "ERROR -- Didn't specify a parent to go with your daughter", {}},
        {"daughter without parent", {1}, {true}, {1}, "ERROR -- Didn't specify a parent to go with your daughter", {}},
        {"granddaughter without daughter", {0, 2}, {false, true}, {1, 2},
         "ERROR -- Didn't specify a daughter to go with your granddaughter", {}},
        {"daughter before its parent", {1, 0}, {true, false}, {1, 2},
         "ERROR -- Didn't specify a parent to go with your daughter", {}},
        {"daughter without formation process", {0, 1}, {false, false}, {1, 2}, "", {0, 0}},
        {"two parents, one daughter", {0, 0, 1}, {false, false, true}, {1, 2, 3}, "", {0, 0, 2}},
        {"parent with two daughters", {0, 1, 1}, {false, true, true}, {1, 2, 3}, "", {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> chemicals;
        for (std::size_t s = 0; s < c.kinds.size(); ++s)
            chemicals.push_back(int(s) + 1);
        auto p = SlotsOf(chemicals);
        for (std::size_t s = 0; s < c.kinds.size(); ++s) {
            p->ipanc[s] = c.kinds[s];
            // A value of -1 means that no formation process is set. Such a daughter passes the
            // check but is stored as 0, like a parent.
            p->ipcode3[s] = c.forms[s] ? 7 : -1;
        }
        SortPesticideSlots(*p);
        EXPECT_EQ(Chemicals(*p), c.sortedChemicals);
        EXPECT_EQ(CheckDaughterParents(*p), c.message);
        if (!c.message.empty())
            continue;
        // Copied before encoding, which overwrites `ipanc` in place. The loop below pairs these
        // kinds with `c.forms` by slot, which works only because the accepted cases keep their
        // order when sorted; a new accepted case that reorders would need `forms` reordered too.
        std::vector<int> kinds(p->ipanc, p->ipanc + p->npest);
        EncodeParentKinds(*p);
        EXPECT_EQ(std::vector<int>(p->ipanc, p->ipanc + p->npest), c.stored);
        // The stored number alone does not give the kind: 2 in {0, 0, 2} points at a parent and
        // reads back as daughter, while 2 in {0, 1, 2} points at a daughter and reads back as
        // granddaughter.
        DecodeParentKinds(*p);
        // A daughter that forms from nothing reads back as a parent.
        for (std::size_t s = 0; s < kinds.size(); ++s)
            if (!c.forms[s])
                kinds[s] = 0;
        EXPECT_EQ(std::vector<int>(p->ipanc, p->ipanc + p->npest), kinds);
    }
}

TEST(PestDat, ListShowsEachNameAfterABlankEntry)
{
    // The leading tab makes entry 0 blank, so an entry's position equals the chemical's number in
    // the file. Broken is listed as well, since the list needs only the names.
    EXPECT_EQ(PestChemicalList(kPestText), "\tAlpha\tBeta\tGamma\tDelta\tBroken\t");
    EXPECT_EQ(PestChemicalList("h1\nh2\nA name longer than thirty-three characters  1 2\n"),
              "\tA name longer than thirty-three c\t");
    // A missing file still gives the blank entry and reports no error here.
    EXPECT_EQ(ReadPestChemicalList("/nonexistent/pest.dat"), "\t");
    PestChemical chem;
    const PestRead shortLine = ParsePestChemical("h1\nh2\nShort\n", "pest.dat", 1, chem);
    EXPECT_FALSE(shortLine.ok);
    EXPECT_EQ(shortLine.error, "pest.dat:3: number 1 of 13 of \"Short\" is missing or not a number");
    // Number 0 is the blank entry and must be refused, not counted back into the header lines.
    EXPECT_FALSE(ParsePestChemical(kPestText, "pest.dat", 0, chem).ok);
}

// Rows as the grid gives them: a specific date in either form, an empty
// timing, and refusals that name their row.
TEST(PesticideRows, StoreTakesSlotsTimingsAndDates)
{
    auto man = std::make_unique<CMasterm>();
    // Chemical 4 is in slot 0 and chemical 2 in slot 1; others have none. The record stores the
    // slot plus 1, so `iapp` becomes 1 and 2.
    const auto slotOf = [](int c) { return c == 4 ? 0 : c == 2 ? 1 : -1; };
    // Crop, timing and method are list positions from 0 and are stored plus 1: crop 1 gives `ippl`
    // 2 and method 4 gives `ipmeth` 5. An empty method is stored as 1.
    const std::vector<GridRow> rows = {
        {"1", "4", "", "4", "03152001", "4", "12.5", "0.2"},
        {"0", "2", "", "4", "15/MAR/2001", "", "1", ""},
        {"2", "2", "", "", "14", "2", "", ""},
    };
    ASSERT_EQ(StorePesticideRows(rows, *man, slotOf).refusal, PesticideStore::None);
    EXPECT_EQ(man->napp, 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(man->iwpest[i], 5);
        // March 15, 2001 is day 31 + 28 + 15 = 74, whichever way the date was written.
        EXPECT_EQ(man->ipoff[i][0], 74);
        EXPECT_EQ(man->ipoff[i][1], 2001);
    }
    EXPECT_EQ(man->iapp[0], 1);
    EXPECT_EQ(man->iapp[1], 2);
    EXPECT_EQ(man->ippl[0], 2);
    EXPECT_EQ(man->ipmeth[0], 5);
    EXPECT_EQ(man->app[0], 12.5f);
    EXPECT_EQ(man->pdr[0], 0.2f);
    EXPECT_EQ(man->ipmeth[1], 1);
    EXPECT_EQ(man->iwpest[2], 1); // empty timing: Preplant
    // Without a specific date the offset is stored as the plain number typed.
    EXPECT_EQ(man->ipoff[2][0], 14);

    struct Refused {
        GridRow row;
        PesticideStore::Refusal refusal;
    } refused[] = {
        {{"0", "0", "", "0", "5"}, PesticideStore::NoChemical},
        {{"0", "", "", "0", "5"}, PesticideStore::NoChemical},
        {{"0", "3", "", "0", "5"}, PesticideStore::NoSlot},
        {{"0", "4", "", "4", "31/APR/2001"}, PesticideStore::NoDate},
    };
    for (const Refused& r : refused) {
        auto kept = std::make_unique<CMasterm>(*man);
        // A valid row goes first, so the refused one is row 2, counted from 1. The copy starts
        // with three applications; storing the first row before checking the second would change
        // that count.
        const PesticideStore s = StorePesticideRows({rows[0], r.row}, *kept, slotOf);
        EXPECT_EQ(s.refusal, r.refusal);
        EXPECT_EQ(s.row, 2);
        EXPECT_EQ(kept->napp, 3); // record untouched
    }
}

TEST(PestDat, FuzzCorpusReplays)
{
    ReplayCorpus("management/fuzz-pestdat", management::CheckPestDatReaders);
}
