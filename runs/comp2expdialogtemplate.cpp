/*
 * Lays out a graph dialog as data: message, category box, two multi-select lists and the buttons.
 * The dialog looks its controls up by the ids it was constructed with, so `ids` must be that same
 * set.
 */
#include "runs/comp2expdialogtemplate.h"

#include "platform/prompter.h"

DialogTemplate Comp2ExpDialogTemplate(const char* caption, const char* text, const Comp2ExpDialogIds& ids,
                                      int availableGroup, int graphGroup, unsigned categoryStyle)
{
    // The margins are 10: 10 + 450 + 10 = 470 across, and 424 + 28 + 10 = 462 down. Add and
    // Remove, 207 to 263, fit the gap from 200 to 270 between the groups.
    return DialogTemplate{
        caption,
        {
            {IDC_STATIC, Ctl::Static, text, Sty::MultiLine, At(10, 8, 450, 40)},
            {ids.category, Ctl::Combo, "", categoryStyle, At(10, 52, 450, 26)},
            {availableGroup, Ctl::GroupBox, "Available Graphs", 0, At(10, 88, 190, 284)},
            {ids.available, Ctl::List, "", Sty::MultiSel, At(20, 110, 170, 252)},
            {ids.add, Ctl::Button, "Add", 0, At(207, 190, 56, 28)},
            {ids.remove, Ctl::Button, "Remove", 0, At(207, 228, 56, 28)},
            {graphGroup, Ctl::GroupBox, "Graph List", 0, At(270, 88, 190, 284)},
            {ids.graphList, Ctl::List, "", Sty::MultiSel, At(280, 110, 170, 252)},
            {IDC_STATIC, Ctl::Static,
             "Click Add to move selected from Available to the Graph List. Click OK to graph your selection",
             Sty::MultiLine, At(10, 380, 450, 36)},
            {IDOK, Ctl::Button, "OK", Sty::DefPush, At(290, 424, 80, 28)},
            {IDCANCEL, Ctl::Button, "Cancel", 0, At(380, 424, 80, 28)},
        },
        470,
        462};
}
