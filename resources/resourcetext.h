#ifndef RESOURCES_RESOURCETEXT_H
#define RESOURCES_RESOURCETEXT_H

// The workbench's resource tables (menus, toolbars, accelerators, strings)
// as plain data, read from the text files of this folder. Formats, one
// example line each (see the files' own headers for the full rules):
//   menus.txt         ITEM 57600 "&New Project\tCtrl+N"
//   toolbars.txt      TOOLBAR 101 32777 0 57607
//   accelerators.txt  Ctrl+N 57600
//   strings.txt       128 "NIVOR2 Version 4.5 (12.16.2023)"
// Blank lines and lines starting with "#" are skipped. A parse fails with
// "name:line: what".

#include <map>
#include <string>
#include <vector>

namespace nivor {

struct MenuNode {
    enum Kind { Item, Separator, Popup } kind = Item;
    int command = 0;      // Item only
    std::string text;     // Item and Popup, escapes resolved
    bool grayed = false;
    std::vector<MenuNode> children; // Popup only
};

// A menu bar (or a popup menu): its top-level entries.
struct MenuResource {
    int id = 0;
    std::vector<MenuNode> items;
};

struct Accelerator {
    std::string key; // Qt key sequence text
    int command = 0;
};

struct ResourceTables {
    std::map<int, MenuResource> menus;
    std::map<int, std::vector<int>> toolbars; // command ids, 0 = separator
    std::map<int, std::vector<Accelerator>> accelerators;
    std::map<int, std::string> strings;
};

struct ParseResult {
    bool ok = true;
    std::string message; // "name:line: what" when !ok
};

ParseResult ParseMenus(const std::string& text, const std::string& name, ResourceTables& out);
ParseResult ParseToolbars(const std::string& text, const std::string& name, ResourceTables& out);
ParseResult ParseAccelerators(const std::string& text, const std::string& name, ResourceTables& out);
ParseResult ParseStrings(const std::string& text, const std::string& name, ResourceTables& out);

// A string-table entry split at "\n": part 0 of a command's string is its
// status-bar prompt, part 1 its tool tip; of a template's, part 1 is the
// document name. "" when the entry or the part is missing.
std::string StringPart(const ResourceTables& tables, int id, int part);

// Menu text without "&" markers and without the "\t..." shortcut part.
std::string PlainMenuText(const std::string& text);

} // namespace nivor

#endif
