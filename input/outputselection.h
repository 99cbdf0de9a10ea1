#ifndef INPUT_OUTPUTSELECTION_H
#define INPUT_OUTPUTSELECTION_H

// The rules of the output-variables page over plain data: which list rows
// the stored codes select, how a click in a list is accepted or refused,
// which rows the arrow moves into the grid, how the grid's check boxes
// become the four output switches, and what OK stores in CMastero.
// List rows are 0-based rows of ScalarOutputCatalogue() or
// ProfileOutputCatalogue(); at most 20 variables of each kind are reported.

#include "input/outputcatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

struct CMastero;

enum class OutputKind { Scalar, Profile };

inline constexpr int kMaxOutputVariables = 20;

const std::vector<OutputCatalogueRow>& OutputCatalogue(OutputKind kind);

// The rows the first `count` stored codes select, in code order: the first
// catalogue row of each code; unknown codes and repeats select nothing more.
std::vector<int> RowsOfStoredCodes(OutputKind kind, const int32_t* codes, int count);

// A click turned the list's selection from `before` into `after` (both
// sorted). Headers and blank rows never stay selected. More than 20
// variables refuse the click: the rows it added are dropped again.
struct ListSelection {
    std::vector<int> rows; // the selection to show, sorted
    bool overLimit = false;
};
ListSelection AcceptListSelection(OutputKind kind, const std::vector<int>& before, const std::vector<int>& after);

// "You've selected more than 20 Scalar variables.\n Please limit your selection to 20 only!"
std::string OverLimitMessage(OutputKind kind);
// "Selected more than 20 Scalar variables.\n Will use first 20 of selected items"
std::string TransferCapMessage(OutputKind kind);

// One data row of the page's grid (grid rows 2 on; row 1 is the heading).
struct OutputGridRow {
    OutputKind kind = OutputKind::Scalar;
    int code = 0;
    std::string text;          // the list row's text
    bool postGraphics = true;  // column 4 "Post-Simulation Graphics"
    bool tabular = false;      // column 5 "Tabular Output"
};

// The switches of CMastero::outputSwitches, in record order.
struct OutputSwitches {
    int profileTabular = 0;
    int scalarTabular = 0;
    int profilePost = 0;
    int scalarPost = 0;
};
OutputSwitches LoadOutputSwitches(const CMastero& rec);

// The grid rows for the selected list rows: the first 20 scalar rows, then
// the first 20 profile rows, post-simulation graphics checked, tabular
// output checked when that kind's tabular switch is on. The capped flags
// say which kinds had more than 20 selected.
struct OutputTransfer {
    std::vector<OutputGridRow> rows;
    bool scalarCapped = false;
    bool profileCapped = false;
};
OutputTransfer TransferOutputRows(const std::vector<int>& scalarRows, const std::vector<int>& profileRows,
                                  const OutputSwitches& switches);

// A switch is on when any row of its kind has its column checked and off
// when none has; a kind without rows keeps its switches from `previous`, so
// an emptied list does not forget the user's tabular choice. The
// "Concurrent Graphics" column is never read.
OutputSwitches ScanOutputSwitches(const std::vector<OutputGridRow>& rows, const OutputSwitches& previous);

// OK: both code lists are emptied and refilled from the rows in grid order
// (at most 20 of each kind), with their counts and the four switches.
void StoreOutputSelection(const std::vector<OutputGridRow>& rows, const OutputSwitches& switches, CMastero& rec);

#endif
