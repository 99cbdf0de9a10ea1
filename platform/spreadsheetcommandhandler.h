#ifndef PLATFORM_SPREADSHEETCOMMANDHANDLER_H
#define PLATFORM_SPREADSHEETCOMMANDHANDLER_H

// The right-click menu (menu 206) and Delete key that every input grid
// shares: cut, copy, paste, insert and delete on the grid's selection.
// A dialog holds one handler and calls ShowContextMenu from the grid's
// RightClick event and OnDeleteKey from KeyDown when the key is 46.
//
// Menu 206 carries Cut as 32947 and Insert as 32948, while the grids'
// other menus use 32852 and 32934; both ids of each pair cut and insert
// here, so the menu's entries work.

#include <vector>

class CSpreadSheet3;
class QWidget;
struct MenuItem;

enum : unsigned {
    ID_GRID_CUT = 32852,
    ID_GRID_COPY = 32853,
    ID_GRID_PASTE = 32854,
    ID_GRID_DELETE = 32918,
    ID_GRID_INSERT = 32934,
    ID_GRID_MENU_CUT = 32947,    // "Cut" of menu 206
    ID_GRID_MENU_INSERT = 32948, // "Insert" of menu 206
};

class SpreadSheetCommandHandler {
public:
    static constexpr int kMenuId = 206;

    virtual ~SpreadSheetCommandHandler() = default;

    // Menu 206 at the cursor through the prompter; the chosen command (0
    // when dismissed, which changes nothing) goes to DoCommand.
    void ShowContextMenu(QWidget* owner, CSpreadSheet3* grid);
    void OnDeleteKey(CSpreadSheet3* grid) { DoCommand(grid, ID_GRID_DELETE); }
    void DoCommand(CSpreadSheet3* grid, unsigned command);
    // For dialogs with nothing else to do on those events: the grid's
    // RightClick on a cell opens the menu, KeyDown 46 deletes.
    void Attach(QWidget* owner, CSpreadSheet3* grid);

    // "Cut", "Copy", "Paste", "Insert", "Delete" with their commands.
    static std::vector<MenuItem> MenuItems();
};

#endif
