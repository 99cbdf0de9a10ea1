#ifndef INPUT_RUNCONTROLS_H
#define INPUT_RUNCONTROLS_H

// The debugging, iteration and miscellaneous pages of the output control
// sheet over plain data: the debugging choices and their codes, the restart
// flags with the number of passes, and the breakthrough node with the three
// model switches, each loaded from and stored into CMastero.

#include <array>

struct CMastero;

// One radio button of the debugging page, in the order of the buttons.
struct DebugChoice {
    int buttonId;
    const char* text;
    int flag; // CMastero::debugFlag
};
const std::array<DebugChoice, 15>& DebugChoices();

// The button index showing this code; -1 when no button does (-6 and any
// other code outside the table).
int DebugChoiceIndex(int debugFlag);
// The code of a button index; `current` when no button is checked, so a
// code the page cannot show survives a plain OK.
int DebugFlagOfChoice(int index, int current);

// The iteration page: the twelve restart flags in record order (read the
// saved state, save the state at termination, then the ten replaced
// sections) and the number of passes.
struct IterationControl {
    std::array<int, 12> flags{};
    int passes = 0; // 0..50
};
inline constexpr int kMinPasses = 0, kMaxPasses = 50;

IterationControl LoadIterationControl(const CMastero& rec);
// Stores flags and passes (one pass is stored as 0). A read flag without a
// saved state to read is stored as 0; returns true when that happened, so
// the page can say why.
bool StoreIterationControl(const IterationControl& values, bool stateFileExists, CMastero& rec);

// The miscellaneous page: breakthrough node and three Yes/No radio pairs,
// each as the checked button's index (0 Yes, 1 No, -1 none).
struct MiscOutputItems {
    int node = 1; // 1..300
    int chemistry = 1;
    int microbial = -1;
    int phosphorus = 1;
};
inline constexpr int kMinNode = 1, kMaxNode = 300;

// A stored node of 0 (never set) shows as 1, the node it is run with.
MiscOutputItems LoadMiscOutputItems(const CMastero& rec);
// Chemistry and phosphorus are on for Yes; the microbial answer is stored
// as its index and kept when neither button is checked.
void StoreMiscOutputItems(const MiscOutputItems& values, CMastero& rec);

#endif
