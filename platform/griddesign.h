#ifndef PLATFORM_GRIDDESIGN_H
#define PLATFORM_GRIDDESIGN_H

// A grid's design, declared as one table next to the dialog that owns the
// grid and applied by one call (CSpreadSheet3::ApplyDesign, or
// ApplyGridDesign for a grid without a view):
//
//   static const GridDesign kHorizonGrid{
//       10,                                   // row maximum
//       {{"Soil Type", CellFormat::Combo(kTextureList), 14},
//        {"Bottom Depth (cm)", CellFormat::Float(1, 0, 10000), 10},
//        {"Porosity", CellFormat::Float(6, 0, 1), 10, CellAlign::Right, true, kWhite, "1-D#/C#"}},
//       false,                                // Delete clears cells
//   };

#include "platform/gridcore/gridcore.h"

#include <string>
#include <utility>
#include <vector>

struct GridColumnDesign {
    GridColumnDesign(std::string header_ = {}, CellFormat format_ = CellFormat::Text(), double width_ = 0,
                     CellAlign align_ = CellAlign::Default, bool locked_ = false, WinColor color_ = kWhite,
                     std::string formula_ = {})
        : header(std::move(header_)), format(std::move(format_)), width(width_), align(align_), locked(locked_),
          color(color_), formula(std::move(formula_))
    {
    }
    std::string header;                  // row 0 text; "\n" breaks the line
    CellFormat format = CellFormat::Text();
    double width = 0;                    // characters; 0 = the view's default
    CellAlign align = CellAlign::Default;
    bool locked = false;
    WinColor color = kWhite;             // 0x00BBGGRR
    std::string formula;                 // e.g. "1-D#/C#"; the column is then locked
};

struct GridDesign {
    GridDesign(int maxRows_ = 1, std::vector<GridColumnDesign> columns_ = {}, bool deleteRemovesRows_ = false)
        : maxRows(maxRows_), columns(std::move(columns_)), deleteRemovesRows(deleteRemovesRows_)
    {
    }
    int maxRows = 1;
    std::vector<GridColumnDesign> columns; // column 1 first; their number is the column count
    std::string cornerHeader;              // text over the row numbers (header 0)
    double rowHeaderWidth = 0;             // characters; 0 = default
    bool deleteRemovesRows = false;        // Delete key: delete the block's rows, not clear its cells
    bool rowHeaders = true;                // show the row numbers
    bool colHeaders = true;                // show the column titles
};

// Shapes the core: column count, row maximum, headers, widths, alignment,
// types, locks, colours and formulas. Values already in the grid stay as
// far as their new types read them.
void ApplyGridDesign(GridCore& grid, const GridDesign& design);

#endif
