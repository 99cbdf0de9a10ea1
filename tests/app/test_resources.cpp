/*
 * Compares the embedded resource tables with fixed menus, toolbars, keys and strings, and feeds
 * the parsers small texts to pin their error messages and escapes. The tests of the embedded
 * tables read them through NivorResources(); the first also calls LoadNivorResources, to show its
 * error text if loading fails. The parser tests fill ResourceTables of their own, apart from the
 * embedded ones. The expected ids, counts and texts are written out here, so a deliberate change
 * to a table needs the same change in these tests.
 */
#include "resources/nivorresources.h"
#include "resources/resourcetext.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

using nivor::MenuNode;

TEST(Resources, EmbeddedTablesLoad)
{
    std::string error;
    ASSERT_TRUE(LoadNivorResources(&error)) << error;
    const nivor::ResourceTables& res = NivorResources();
    for (int id : {128, 129, 130, 101})
        EXPECT_TRUE(res.menus.count(id)) << id;
    EXPECT_EQ(LoadResourceString(57344).toStdString(), "NIVOR2");
    EXPECT_EQ(LoadResourceString(128).toStdString(), "NIVOR2 Version 4.5 (12.16.2023)");
    EXPECT_EQ(nivor::StringPart(res, 129, 1), "Project");
    EXPECT_EQ(nivor::StringPart(res, 130, 4), ".QVP");

    const std::vector<int> plotBar = {32777, 0, 57607, 0, 57650, 57652, 32844, 0, 57664};
    EXPECT_EQ(res.toolbars.at(101), plotBar);
    EXPECT_EQ(res.toolbars.at(128).size(), 20u);
    EXPECT_EQ(res.toolbars.at(130).size(), 31u);

    const auto& keys = res.accelerators.at(128);
    ASSERT_EQ(keys.size(), 16u);
    EXPECT_EQ(keys[0].key, "Ctrl+N");
    EXPECT_EQ(keys[0].command, 57600);
    EXPECT_EQ(keys.back().key, "F1");
    EXPECT_EQ(keys.back().command, 57670);

    // Every toolbar button has its picture; the splash and background exist.
    for (const auto& [id, buttons] : res.toolbars) {
        for (int cmd : buttons) {
            // Zeros stand between commands in a button list, as in 32777, 0, 57607, and have no
            // picture to look up. They do count in the sizes checked above.
            if (cmd) {
                EXPECT_FALSE(ToolbarButtonPixmap(cmd).isNull()) << cmd;
            }
        }
    }
    for (const char* name : {"195", "237", "228", "BITMAP1", "BITMAP2"})
        EXPECT_FALSE(LoadBitmapResource(name).isNull()) << name;
    EXPECT_TRUE(LoadBitmapResource("999").isNull());
}

TEST(Resources, MenuWithoutChildShowsFileViewHelp)
{
    const auto& items = NivorResources().menus.at(128).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "&File");
    ASSERT_EQ(items[0].children.size(), 4u);
    EXPECT_EQ(items[0].children[0].command, 57600);
    EXPECT_EQ(items[0].children[0].text, "&New Project\tCtrl+N");
    EXPECT_EQ(items[0].children[2].kind, MenuNode::Separator);
    EXPECT_EQ(items[0].children[3].text, "E&xit");
    EXPECT_EQ(items[1].children[0].command, 59393);
    EXPECT_EQ(items[2].children.back().text, "What's New QV2?");
}

TEST(Resources, ProjectMenuKeepsExportGrayed)
{
    const auto& file = NivorResources().menus.at(129).items[0];
    const MenuNode* exportPopup = nullptr;
    // The loop keeps the last popup it meets, so one added after Export in this menu would be
    // tested in its place.
    for (const MenuNode& n : file.children)
        if (n.kind == MenuNode::Popup)
            exportPopup = &n;
    ASSERT_NE(exportPopup, nullptr);
    EXPECT_EQ(exportPopup->text, "Export");
    EXPECT_TRUE(exportPopup->grayed);
    ASSERT_EQ(exportPopup->children.size(), 1u);
    EXPECT_EQ(exportPopup->children[0].command, 32925);
    EXPECT_TRUE(exportPopup->children[0].grayed);
}

// Alt and one or two letters reach every item of these menus (the project
// and scenario windows' menu bars, the project window's meteorology tools,
// the scenario window's File and Graphics): each item has a mnemonic, and no
// two of a menu share one.
TEST(Resources, EveryItemOfTheseMenusHasAMnemonicOfItsOwn)
{
    const struct {
        int menu;
        const char* popup; // null: the menu bar itself
        int items;
    } cases[] = {{129, nullptr, 8}, {130, nullptr, 9}, {129, "&Meteorology", 4}, {130, "&File", 4}, {130, "&Graphics", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup ? c.popup : std::to_string(c.menu));
        const std::vector<MenuNode>& bar = NivorResources().menus.at(c.menu).items;
        const std::vector<MenuNode>* entries = c.popup ? nullptr : &bar;
        // A popup is found by its full text, "&" included. If it is not on the bar, entries stays
        // null and the test stops before using it.
        for (const MenuNode& n : bar)
            if (c.popup && n.text == c.popup)
                entries = &n.children;
        ASSERT_NE(entries, nullptr);
        std::set<char> letters;
        int items = 0;
        for (const MenuNode& item : *entries) {
            if (item.kind == MenuNode::Separator)
                continue;
            ++items;
            const std::size_t amp = item.text.find('&');
            ASSERT_NE(amp, std::string::npos) << item.text;
            ASSERT_LT(amp + 1, item.text.size()) << item.text;
            // Letters are compared in lower case: "&File" enters as 'f', and a second 'f' or 'F'
            // in the same menu makes insert report false.
            EXPECT_TRUE(letters.insert(static_cast<char>(std::tolower(item.text[amp + 1]))).second) << item.text;
        }
        // The count, without separators, keeps the mnemonic check from passing on a menu that lost
        // entries or came out empty.
        EXPECT_EQ(items, c.items);
    }
}

TEST(Resources, MalformedTablesNameFileAndLine)
{
    struct Case {
        const char* kind;
        const char* text;
        const char* message;
    } cases[] = {
        {"menu", "MENU 1\nPOPUP \"&File\"\n  ITEM 5 \"A\"\nENDMENU\n", "m.txt:4: ENDMENU with an open POPUP"},
        {"menu", "# c\nITEM 5 \"A\"\n", "m.txt:2: \"ITEM\" outside MENU"},
        {"menu", "MENU 1\n  ITEM x \"A\"\nENDMENU\n", "m.txt:2: expected ITEM <command id> \"<text>\" [GRAYED]"},
        {"menu", "MENU 1\n  ITEM 5 \"A\nENDMENU\n", "m.txt:2: unterminated quote"},
        {"menu", "MENU 1\nEND\n", "m.txt:2: END without POPUP"},
        {"menu", "MENU 1\n  SEPARATOR\n", "m.txt:2: MENU 1 has no ENDMENU"},
        {"toolbar", "TOOLBAR 5 1 x 2\n", "m.txt:1: bad command id \"x\""},
        {"accel", "Ctrl+N 57600\n", "m.txt:1: key outside ACCEL"},
        {"string", "12 \"a\"\n12 \"b\"\n", "m.txt:2: string 12 defined twice"},
        {"string", "12 bare\n", "m.txt:1: expected <id> \"<text>\""},
    };
    for (const Case& c : cases) {
        // New tables for each case, so string 12 is a duplicate only within its own text.
        nivor::ResourceTables t;
        nivor::ParseResult r;
        const std::string kind = c.kind;
        if (kind == "menu")
            r = nivor::ParseMenus(c.text, "m.txt", t);
        else if (kind == "toolbar")
            r = nivor::ParseToolbars(c.text, "m.txt", t);
        else if (kind == "accel")
            r = nivor::ParseAccelerators(c.text, "m.txt", t);
        else
            r = nivor::ParseStrings(c.text, "m.txt", t);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(Resources, EscapesAndPlainText)
{
    nivor::ResourceTables t;
    // Once C++ has read the literal, the parser still sees a backslash before t, n, the quotes and
    // the second backslash, and has to resolve them itself. The line ends in CR LF, which it must
    // accept.
    ASSERT_TRUE(nivor::ParseStrings("7 \"a\\tb\\n\\\"q\\\" \\\\x\"\r\n", "s", t).ok);
    EXPECT_EQ(t.strings.at(7), "a\tb\n\"q\" \\x");
    EXPECT_EQ(nivor::PlainMenuText("&New Project\tCtrl+N"), "New Project");
    EXPECT_EQ(nivor::PlainMenuText("Salt && &Pepper"), "Salt & Pepper");
    // Parts are numbered from 0 and divided at line breaks, so the quoted q begins part 1. A part
    // past the end and an unknown id both give an empty text.
    EXPECT_EQ(nivor::StringPart(t, 7, 1), "\"q\" \\x");
    EXPECT_EQ(nivor::StringPart(t, 7, 2), "");
    EXPECT_EQ(nivor::StringPart(t, 8, 0), "");
}
