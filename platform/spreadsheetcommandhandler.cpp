/*
 * Carries out the edit commands of an input grid, whether they come from the context menu or the
 * Delete key. Both routes end in DoCommand, which sets the grid's cursor or block mode as a
 * command needs and then starts a numbered action. Block mode is off after each handled command,
 * whatever it was before.
 */
#include "platform/spreadsheetcommandhandler.h"

#include "platform/prompter.h"
#include "platform/spreadsheet3.h"

std::vector<MenuItem> SpreadSheetCommandHandler::MenuItems()
{
    return {
        {int(ID_GRID_MENU_CUT), "Cut"},   {int(ID_GRID_COPY), "Copy"},      {int(ID_GRID_PASTE), "Paste"},
        {int(ID_GRID_MENU_INSERT), "Insert"}, {int(ID_GRID_DELETE), "Delete"},
    };
}

void SpreadSheetCommandHandler::ShowContextMenu(QWidget* owner, CSpreadSheet3* grid)
{
    PopupRequest r;
    r.menuId = kMenuId;
    r.items = MenuItems();
    r.owner = owner;
    // A dismissed menu returns 0, which matches no command and ends in the default branch.
    DoCommand(grid, unsigned(CurrentPrompter().popupMenu(r)));
}

void SpreadSheetCommandHandler::DoCommand(CSpreadSheet3* grid, unsigned command)
{
    if (!grid)
        return;
    switch (command) {
    case ID_GRID_CUT:
    case ID_GRID_MENU_CUT:
    case ID_GRID_COPY:
    case ID_GRID_PASTE: {
        const int action = command == ID_GRID_COPY    ? CSpreadSheet3::ActionCopy
                           : command == ID_GRID_PASTE ? CSpreadSheet3::ActionPaste
                                                      : CSpreadSheet3::ActionCut;
        grid->SetBlockMode(true);
        grid->SetAction(action);
        grid->SetBlockMode(false);
        // The selection is dropped afterwards, so a Delete that follows directly finds nothing
        // selected and does nothing.
        grid->SetAction(CSpreadSheet3::ActionDeselect);
        break;
    }
    case ID_GRID_DELETE: {
        int col1 = grid->GetSelBlockCol(), col2 = grid->GetSelBlockCol2();
        const int row1 = grid->GetSelBlockRow(), row2 = grid->GetSelBlockRow2();
        // Nothing selected: nothing to delete (a zero row would otherwise
        // read as "every row").
        if (row1 == 0 && col1 == 0)
            return;
        // Whole rows report -1 as their column. With rows 3 to 5 selected in a grid of 8 columns,
        // the block becomes columns 1 to 8, rows 3 to 5. A row of -1, meaning whole columns, is
        // passed on as it is.
        if (col1 < 1) {
            col1 = 1;
            col2 = grid->GetMaxCols();
        }
        grid->SetCol(col1);
        grid->SetCol2(col2);
        grid->SetRow(row1);
        grid->SetRow2(row2);
        grid->SetBlockMode(true);
        grid->SetAction(grid->GetDeleteRemovesRows() ? CSpreadSheet3::ActionDeleteRow : CSpreadSheet3::ActionClear);
        grid->SetBlockMode(false);
        break;
    }
    case ID_GRID_INSERT:
    case ID_GRID_MENU_INSERT:
        // With block mode off a single row is inserted at the active cell's row, however many rows
        // are selected.
        grid->SetBlockMode(false);
        grid->SetRow(grid->GetActiveRow());
        grid->SetAction(CSpreadSheet3::ActionInsertRow);
        break;
    default:
        break;
    }
}

void SpreadSheetCommandHandler::Attach(QWidget* owner, CSpreadSheet3* grid)
{
    // The callbacks keep plain pointers to this handler, the owner and the grid, so these must
    // live as long as the grid can raise events. Assigning them replaces any callbacks set before.
    grid->onRightClick = [this, owner, grid](int type, int, int, int, int) {
        if (type == 0)
            ShowContextMenu(owner, grid);
    };
    grid->onKeyDown = [this, grid](int key, int) {
        if (key == 46)
            OnDeleteKey(grid);
    };
}
