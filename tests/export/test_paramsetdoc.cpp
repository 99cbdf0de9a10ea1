/*
 * Checks the XML and properties files that WriteParamSetXml makes from a scenario folder. The
 * tests start from the example MakeScenario lays down, overwrite single values at byte offsets in
 * its binary stores, write the set, and compare the properties text, parsed into keys with their
 * values, with the expected lists. A patch has to come after MakeScenario and before the write,
 * because the files on disk are the only link between the two. Two tables run many small cases,
 * each in a folder of its own. The last tests read stores of older lengths and run the command
 * line tool.
 */
#include "export/paramsetdoc.h"

#include "export/storeimage.h"
#include "exportfixtures.h"
#include "shared/chooseformat.h"
#include "shared/cmasterp.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "tempdir.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using namespace exportfx;

namespace {

// Store numbers, handed to the patch helpers, Truncate and StorePath; the number ends the store's
// file name, so M is qvzzzz.002 and S is qvzzzz.004. The figure that follows one in a patch is a
// byte offset into that file, so a change of record layout means new offsets here.
constexpr int P = 0, I = 1, M = 2, O = 3, S = 4;

// Takes the expected text from FormatReal itself, so that a test need not know how a value such as
// 0.0003 is spelled. The trim is needed because written floats end in blanks, which the parsed
// values no longer have.
std::string Trimmed(float v) { return nivor::Trim(::FormatReal(v)); }

class ParamSetDoc : public ::testing::Test {
protected:
    void SetUp() override { MakeScenario(scenario()); }
    // The blank in the name is useful: the paths handed to the store functions hold one, and the
    // command line test has to quote it.
    std::string scenario() const { return dir.file("Dry Field"); }
    nivor::ParamSetResult Write(const std::string& name = "Dry Year 1")
    {
        nivor::ParamSetOptions o;
        // A fixed stamp makes the output repeatable; the first test looks for this very text in
        // both files.
        o.stamp = "2026-12-14 10:00:00";
        return nivor::WriteParamSetXml(scenario(), name, o);
    }
    std::vector<Element> WriteAndRead()
    {
        const nivor::ParamSetResult r = Write();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns one. After a failed write the read below still runs.
        EXPECT_TRUE(r.ok) << r.error;
        return Elements(ReadFile(r.propertiesPath));
    }
    TempDir dir;
};

TEST_F(ParamSetDoc, NamesFilesAndIdFromTheSetNameAndWritesCrLfTexts)
{
    const nivor::ParamSetResult r = Write();
    ASSERT_TRUE(r.ok) << r.error;
    // The example's initial water contents are those its heads give: nothing to warn of.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_EQ(r.xmlPath, scenario() + "/dry_year_1.xml");
    EXPECT_EQ(r.propertiesPath, scenario() + "/dry_year_1.properties");
    const std::string xml = ReadFile(r.xmlPath);
    const std::string props = ReadFile(r.propertiesPath);
    // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
    // with" test.
    EXPECT_EQ(xml.rfind("<qor:paramset id=\"dry_year_1\" xmlns:qor=\"", 0), 0u);
    EXPECT_NE(xml.find("\t<qor:data href=\"time\">\r\n2021 1 1 0 0 0 2021 12 31 0 0 0 day 1\r\n  </qor:data>\r\n"),
              std::string::npos);
    EXPECT_NE(xml.find(" \t\t<qor:cdate>2026-12-14 10:00:00</qor:cdate>\r\n"), std::string::npos);
    const std::string end = "\t   0.0  \r\n  </qor:data>\r\n</qor:paramset>\r\n";
    EXPECT_EQ(xml.substr(xml.size() - end.size()), end);
    // Four comments, an empty fifth line, no line end after the last element.
    const std::vector<std::string> lines = nivor::SplitLines(props);
    // Fatal, because the lines below index up to lines[5].
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[0], "# dry_year_1");
    EXPECT_EQ(lines[3], "# 2026-12-14 10:00:00");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5].rfind("metmod = ", 0), 0u);
    EXPECT_NE(props.back(), '\n');
    // Holds only if the first line feed directly follows a carriage return: for "a\r\nb" both
    // sides are 2. It looks at the first line end and no other.
    EXPECT_EQ(props.find('\n'), props.find("\r\n") + 1);
    // A float 0 is "0.0" and two blanks, in both files.
    EXPECT_NE(xml.find("<qor:data href=\"ipl\">\r\n\t   0\r\n"), std::string::npos);
    EXPECT_NE(props.find("\r\nft = 1.0  \r\nalph = 0.5  \r\n"), std::string::npos);
    // Repeated values of one key share its line in the properties file, each float bringing its
    // own two blanks.
    EXPECT_NE(props.find("metmod = 0.0  0.0  "), std::string::npos);
}

TEST_F(ParamSetDoc, GroupsTheRepeatedKeysAsTheEngineReadsThem)
{
    PatchInt(scenario(), M, 131684, 2); // two plantings
    // Two neighbouring four-byte floats, one for each planting. They come out divided by 1000,
    // 75000 as plden 75.0 and 50000 as 50.0.
    PatchFloat(scenario(), M, 404, 75000.0f);
    PatchFloat(scenario(), M, 408, 50000.0f);
    PatchInt(scenario(), M, 227652, 1);
    PatchInt(scenario(), M, 227656, 2);
    const std::vector<Element> e = WriteAndRead();
    EXPECT_EQ(Values(e, "jgs"), (std::vector<std::string>{"366", "366"}));
    // Values gathers by key and would hide the order between keys. Walking the elements shows that
    // plden and plform alternate planting by planting, while the two jgs values stand together.
    std::vector<std::string> order;
    for (const Element& el : e)
        if (el.first == "plden" || el.first == "plform")
            order.push_back(el.first + "=" + el.second.at(0));
    EXPECT_EQ(order, (std::vector<std::string>{"plden=75.0", "plform=1", "plden=50.0", "plform=2"}));
    EXPECT_EQ(Values(e, "ique").size(), 800u);
}

// One case per edge of the record, layer and crop keys: a change to the
// example's stores, then what one key holds.
struct KeyCase {
    // Shown by SCOPED_TRACE with a failure, as the loop's line number alone does not tell which
    // case failed.
    const char* name;
    // Edits the files of a freshly made scenario before the set is written.
    std::function<void(const std::string& folder)> change;
    // Gets the parsed properties. An ASSERT inside it leaves only this function, so the loop goes
    // on to the next case.
    std::function<void(const std::vector<Element>&)> check;
};

TEST_F(ParamSetDoc, KeysFollowTheirRecordsInTheirEdgeCases)
{
    const int may1 = ::JulianDayNumber(1, 5, 2021);
    const KeyCase cases[] = {
        {"rotation numbers skip the empty place",
         [](const std::string& f) {
             // The count of crops in the rotation, followed from 131644 on by one crop number for
             // each place.
             PatchInt(f, M, 131640, 3);
             PatchInt(f, M, 131644, 101);
             PatchInt(f, M, 131648, 9999);
             PatchInt(f, M, 131652, 205);
         },
         [](const std::vector<Element>& e) {
             // 9999 marks the empty place. It keeps its inxpl value but gets ngpl 0 and uses up no
             // number, so 205 becomes 2 and not 3.
             EXPECT_EQ(Values(e, "ngpl"), (std::vector<std::string>{"1", "0", "2"}));
             EXPECT_EQ(Values(e, "inxpl"), (std::vector<std::string>{"101", "9999", "205"}));
         }},
        {"the 15th bedding C:N is that of the last type-15 manure",
         [](const std::string& f) {
             // Two manure records, both of type 15, with C:N values of 30 and 40. They compete for
             // the one place amcn[14], and the later record wins.
             PatchInt(f, M, 139688, 2);
             PatchInt(f, M, 142892, 15);
             PatchInt(f, M, 142896, 15);
             PatchFloat(f, M, 7604, 30.0f);
             PatchFloat(f, M, 7608, 40.0f);
         },
         [](const std::vector<Element>& e) {
             const std::vector<std::string> amcn = Values(e, "amcn");
             ASSERT_EQ(amcn.size(), 15u);
             EXPECT_EQ(amcn[0], "19.0");
             EXPECT_EQ(amcn[14], "40.0");
         }},
        {"irrigation every 7 days through May gives 5 dates",
         [](const std::string& f) {
             PatchInt(f, M, 162912, 1);
             // Day, month and year of the start, then of the end, lie in arrays of 200 four-byte
             // integers, hence the steps of 800 bytes. The last pair is the interval of 7 days.
             for (auto [off, v] : {std::pair<std::size_t, int>{216516, 1}, {217316, 5}, {218116, 2021}, {218916, 31},
                                   {219716, 5}, {220516, 2021}, {164516, 7}})
                 PatchInt(f, M, off, v);
             PatchInt(f, S, 1228, 2); // the what-if interval change
         },
         [may1](const std::vector<Element>& e) {
             // The change of 2 is added to the interval here, 7 + 2 = 9, but not to the dates
             // below, which stay 7 days apart. From 1 May they fall on 1, 8, 15, 22 and 29 May; 5
             // June is past the end, which leaves 5.
             EXPECT_EQ(Values(e, "irrint"), (std::vector<std::string>{"9"}));
             EXPECT_EQ(Values(e, "noirr"), (std::vector<std::string>{"5"}));
             const std::vector<std::string> jdoi = Values(e, "jdoi");
             ASSERT_EQ(jdoi.size(), 4000u);
             // Each date takes a row of 200 values, one for each irrigation slot, so the first
             // irrigation's date n is at 200 * n. The sixth row is unused and holds 0.
             for (int n = 0; n < 5; ++n)
                 EXPECT_EQ(jdoi[200 * n], std::to_string(may1 + 7 * n)) << n;
             EXPECT_EQ(jdoi[200 * 5], "0");
             EXPECT_EQ(Values(e, "vdoi").size(), 20000u);
         }},
        {"no head gate setting leaves its count out",
         [](const std::string& f) { PatchInt(f, M, 221648, 0); },
         [](const std::vector<Element>& e) {
             // A count of 0 is dropped together with its values, unlike npest below, which is
             // written as 0.
             EXPECT_EQ(CountElements(e, "numthg"), 0);
             EXPECT_EQ(CountElements(e, "thgoff"), 0);
         }},
        {"horizon bottoms 10, 30 and 100 give 100 slices",
         [](const std::string& f) {
             PatchInt(f, P, 3192, 3);
             PatchFloat(f, P, 24, 10.0f);
             PatchFloat(f, P, 28, 30.0f);
             PatchFloat(f, P, 32, 100.0f);
         },
         [](const std::vector<Element>& e) {
             EXPECT_EQ(Values(e, "nslt"), (std::vector<std::string>{"100"}));
             EXPECT_EQ(Values(e, "nnt"), (std::vector<std::string>{"100"}));
             // nsl holds the number of the last slice of each horizon. Slices are 1 cm thick, so a
             // bottom at 30 cm is slice 30, and dsl runs from 1.0 to 100.0.
             EXPECT_EQ(Values(e, "nsl"), (std::vector<std::string>{"10", "30", "100"}));
             const std::vector<std::string> dsl = Values(e, "dsl");
             ASSERT_EQ(dsl.size(), 100u);
             EXPECT_EQ(dsl.front(), "1.0");
             EXPECT_EQ(dsl.back(), "100.0");
         }},
        {"a carbon dioxide pressure of 0 is written as 0.0003",
         [](const std::string& f) {
             // Ten floats, one for each horizon the store has room for, so that no horizon in use
             // keeps a pressure of its own.
             for (int h = 0; h < 10; ++h)
                 PatchFloat(f, I, 164 + 4 * h, 0.0f);
         },
         [](const std::vector<Element>& e) {
             const std::vector<std::string> v = Values(e, "ppco2");
             // Without this an absent key would pass, as the loop would have nothing to compare.
             ASSERT_FALSE(v.empty());
             for (const std::string& s : v)
                 EXPECT_EQ(s, Trimmed(0.0003f));
         }},
        {"a residue constant of 0 is 1.32 and enters ftr so",
         [](const std::string& f) {
             PatchFloat(f, P, 2500, 0.0f);
             PatchFloat(f, P, 2492, 1.5f);
         },
         [](const std::vector<Element>& e) {
             EXPECT_EQ(Values(e, "cres"), (std::vector<std::string>{"1.32"}));
             // With the default constant the exponent is -1.32 * 0.0127 * 1.5 / 0.15 = -0.16764,
             // so ftr is about 0.846. Had the stored 0 gone into the formula, ftr would be 1. The
             // residue mass of 1.5 itself is written times 1000, as rm.
             EXPECT_EQ(Values(e, "ftr"), (std::vector<std::string>{Trimmed(static_cast<float>(std::exp(-1.32f * 0.0127 * 1.5f / 0.15)))}));
             EXPECT_EQ(Values(e, "rm"), (std::vector<std::string>{"1500.0"}));
         }},
        {"no pesticide writes its count and nothing else of it",
         [](const std::string& f) { PatchInt(f, P, 3316, 0); },
         [](const std::vector<Element>& e) {
             EXPECT_EQ(Values(e, "npest"), (std::vector<std::string>{"0"}));
             EXPECT_EQ(CountElements(e, "ipactv"), 0);
             EXPECT_EQ(CountElements(e, "xkoc"), 0);
             EXPECT_EQ(CountElements(e, "cores"), 0);
         }},
        {"only crop 0003 of the database is kept",
         [](const std::string& f) {
             // Two places in the rotation, one empty and one with crop 3. The list sizes checked
             // below are those of a single crop, so the empty place must add nothing.
             PatchInt(f, M, 131640, 2);
             PatchInt(f, M, 131644, 9999);
             PatchInt(f, M, 131648, 3);
         },
         [](const std::vector<Element>& e) {
             EXPECT_EQ(Values(e, "irtype"), (std::vector<std::string>{"3"}));
             EXPECT_EQ(Values(e, "pldiam"), (std::vector<std::string>{"2.0"})); // third row of section 1
             EXPECT_EQ(Values(e, "sdsvrt").size(), 1u);
             EXPECT_EQ(Values(e, "gsgdd").size(), 50u);
             EXPECT_EQ(Values(e, "stend").size(), 50u);
             EXPECT_EQ(Values(e, "devrat").size(), 60u);
             EXPECT_EQ(Values(e, "prb").size(), 490u);
         }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's patches out of the next; the scenario made
        // by SetUp is not used here.
        TempDir fresh;
        const std::string folder = fresh.file("s");
        MakeScenario(folder);
        c.change(folder);
        nivor::ParamSetOptions o;
        o.stamp = "x";
        const nivor::ParamSetResult r = nivor::WriteParamSetXml(folder, "k", o);
        // Fatal in the test body: a set that cannot be written ends the whole table, not just its
        // case.
        ASSERT_TRUE(r.ok) << r.error;
        c.check(Elements(ReadFile(r.propertiesPath)));
    }
}

TEST_F(ParamSetDoc, AZeroWaterContentIsWrittenAsZeroWithAWarning)
{
    for (int h = 0; h < 10; ++h)
        PatchFloat(scenario(), I, 44 + 4 * h, 0.0f);
    const nivor::ParamSetResult r = Write();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_FALSE(r.warnings.empty());
    // Horizons are counted from 1 in messages, though the first one's value is at index 0 of the
    // store's array.
    EXPECT_NE(r.warnings[0].find("Horizon 1 has an initial water content of 0"), std::string::npos);
    const std::string props = ReadFile(r.propertiesPath);
    // Searches the whole text, names and comments included, so a new key containing "nan" or "inf"
    // would also trip these two checks.
    EXPECT_EQ(props.find("nan"), std::string::npos);
    EXPECT_EQ(props.find("inf"), std::string::npos);
}

TEST_F(ParamSetDoc, ADescriptionWithMarkupParsesAsXml)
{
    std::string s = ReadFile(::StorePath(scenario(), S));
    const std::string text = "Wet <&> \"dry\" 'years'";
    // The description is a field of 100 bytes at offset 4. It is cleared first so that nothing of
    // the old text follows the 21 new characters, and it is changed in place because the store's
    // length must stay as it is.
    std::memset(s.data() + 4, 0, 100);
    std::memcpy(s.data() + 4, text.data(), text.size());
    WriteFile(::StorePath(scenario(), S), s);
    const nivor::ParamSetResult r = Write();
    ASSERT_TRUE(r.ok) << r.error;
    QXmlStreamReader xml(QByteArray::fromStdString(ReadFile(r.xmlPath)));
    QString shortText;
    int elements = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            ++elements;
            // name() leaves out the namespace prefix, so this matches the qor:short element.
            if (xml.name() == QStringLiteral("short"))
                shortText = xml.readElementText();
        }
    }
    // atEnd() is also true after a parse error, so leaving the loop does not prove that the
    // document was well formed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(shortText.toStdString(), text);
    EXPECT_GT(elements, 250);
}

TEST_F(ParamSetDoc, RefusesWhatItCannotWriteSoundlyAndWritesNothing)
{
    struct Bad {
        const char* name;
        std::function<void(const std::string&)> change;
        const char* message;
    };
    // The counts lie just past a limit, as 201 irrigations for 200 slots. The other cases remove,
    // shorten or spoil a file the set needs.
    const Bad cases[] = {
        {"11 horizons", [](const std::string& f) { PatchInt(f, P, 3192, 11); }, "The number of horizons is 11"},
        {"11 crops", [](const std::string& f) { PatchInt(f, M, 131640, 11); }, "The number of crops is 11"},
        {"201 irrigations", [](const std::string& f) { PatchInt(f, M, 162912, 201); },
         "The number of irrigations is 201, more than its 200 slots"},
        {"4 pesticides", [](const std::string& f) { PatchInt(f, P, 3316, 4); }, "The number of pesticides is 4"},
        {"2 stored layers", [](const std::string& f) { PatchInt(f, P, 3196, 2); },
         "The stored number of numerical layers is 2"},
        {"a missing management store", [](const std::string& f) { std::remove(::StorePath(f, M).c_str()); },
         "qvzzzz.002\" is missing"},
        {"a short settings store", [](const std::string& f) { Truncate(f, S, 1000); }, "cut short (1000 of"},
        {"no period", [](const std::string& f) { std::remove((f + "/ipnames.dat").c_str()); },
         "the simulation period is missing"},
        {"a crop row short of values",
         [](const std::string& f) {
             std::string plgen = ReadFile(f + "/plgen.dat");
             // Cuts 16 characters down to 4, so the row loses its second value and has too few for
             // section 1. If the example's text changes, find returns npos and replace throws, so
             // the case cannot pass unnoticed.
             plgen.replace(plgen.find("3.00      250.00"), 16, "3.00");
             WriteFile(f + "/plgen.dat", plgen);
             // Puts crop 1 in the rotation, since only crops of the rotation are kept from the
             // database.
             PatchInt(f, M, 131644, 1);
         },
         "plgen.dat:11: section 1 needs 5 values"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        const std::string folder = fresh.file("s");
        MakeScenario(folder);
        c.change(folder);
        const nivor::ParamSetResult r = nivor::WriteParamSetXml(folder, "Bad Set");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // The set name "Bad Set" gives these file names by the rule checked in the first test. If
        // that rule changes, the names here must follow, or the two checks look for files that
        // could not exist.
        EXPECT_FALSE(nivor::PathExists(folder + "/bad_set.xml"));
        EXPECT_FALSE(nivor::PathExists(folder + "/bad_set.properties"));
    }
}

TEST_F(ParamSetDoc, TheOldestSiteLayoutGetsTheReaderDefaults)
{
    PatchFloat(scenario(), P, 2168, 5.0f); // drrad
    Truncate(scenario(), P, 2724);
    nivor::StoreImage image;
    std::string error;
    ASSERT_TRUE(nivor::ReadStoreImage(scenario(), 0, image, error)) << error;
    // The 2724 bytes on disk are extended in memory to the full record of 4160; the fields beyond
    // the stored part get defaults, checked below.
    EXPECT_EQ(image.bytes.size(), 4160u);
    EXPECT_FLOAT_EQ(image.F(3772), 1e-6f); // rich_eps
    EXPECT_EQ(image.I(3780), 2000);        // maxiter_rich
    EXPECT_EQ(image.I(3784), 2);           // maxcycle_rich
    EXPECT_FLOAT_EQ(image.F(3764), 0.5f);  // effwr
    EXPECT_FLOAT_EQ(image.F(3768), 0.5f);  // effwc
    EXPECT_EQ(image.I(3776), 0);           // idrain: itbl lies beyond that layout, so it reads 0
    // That layout has no horizon count where the keys read it: the set is refused by it, not by the length.
    const nivor::ParamSetResult r = Write();
    EXPECT_FALSE(r.ok);
    // The horizon count is at byte 3192, past the 2724 bytes that were kept, so it reads 0.
    EXPECT_EQ(r.error, "The number of horizons is 0, outside 1 to 10.");
    // The store's one reader: lengths no layout has had are refused as a
    // load refuses them, a longer image too, and every older layout is read.
    Truncate(scenario(), P, 2725);
    // One byte more than a known layout is enough to be refused: the length must match a layout
    // exactly, not just reach it.
    EXPECT_FALSE(nivor::ReadStoreImage(scenario(), 0, image, error));
    EXPECT_NE(error.find("cut short (2725 of 4160 bytes)"), std::string::npos) << error;
    Truncate(scenario(), P, 4161);
    EXPECT_FALSE(nivor::ReadStoreImage(scenario(), 0, image, error));
    EXPECT_NE(error.find("too long (4161 bytes, more than the 4160 of its record)"), std::string::npos) << error;
    Truncate(scenario(), P, 2748);
    PatchFloat(scenario(), P, 2168, 5.0f);
    ASSERT_TRUE(nivor::ReadStoreImage(scenario(), 0, image, error)) << error;
    auto loaded = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*loaded, scenario()).ok);
    // Compares the whole record byte by byte, so a default that only one of the two readers sets
    // shows up even if no check above names its field.
    EXPECT_EQ(std::memcmp(image.bytes.data(), loaded.get(), sizeof(CMasterp)), 0) << "upgraded as a load upgrades it";
    // An older management layout is read without the load's removal of its depletion grid.
    WriteFile(scenario() + "/ITDepletion.ss2", "kept");
    Truncate(scenario(), M, 351012);
    ASSERT_TRUE(nivor::ReadStoreImage(scenario(), 2, image, error)) << error;
    EXPECT_EQ(image.bytes.size(), 353020u);
    EXPECT_TRUE(nivor::PathExists(scenario() + "/ITDepletion.ss2"));
    EXPECT_TRUE(nivor::DeleteOneFile(::StorePath(scenario(), 4)).ok);
    EXPECT_FALSE(nivor::ReadStoreImage(scenario(), 4, image, error));
    EXPECT_NE(error.find("qvzzzz.004\" is missing."), std::string::npos) << error;
}

TEST_F(ParamSetDoc, TheCommandLineToolWritesTheSetAndReportsFailures)
{
    const std::string tool = std::string(NIVOR_BIN_DIR) + "/paramsetdoc";
    const std::string ok = "\"" + tool + "\" \"" + scenario() + "\" \"Dry Year 1\" > /dev/null 2>&1";
    EXPECT_EQ(std::system(ok.c_str()), 0);
    EXPECT_TRUE(nivor::PathExists(scenario() + "/dry_year_1.xml"));
    EXPECT_TRUE(nivor::PathExists(scenario() + "/dry_year_1.properties"));
    PatchInt(scenario(), P, 3192, 0);
    // The order of the redirections matters: stderr joins stdout only after that has been sent to
    // the file, so the message ends up in err.txt.
    const std::string bad = "\"" + tool + "\" \"" + scenario() + "\" x > " + dir.file("err.txt") + " 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
    EXPECT_NE(ReadFile(dir.file("err.txt")).find("paramsetdoc: The number of horizons is 0"), std::string::npos);
    const std::string usage = "\"" + tool + "\" > /dev/null 2>&1";
    EXPECT_NE(std::system(usage.c_str()), 0);
}

} // namespace
