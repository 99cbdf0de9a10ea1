#ifndef PLATFORM_GRIDFILE_H
#define PLATFORM_GRIDFILE_H

// A grid's own file (see GridCore::gridFileText), for a grid with a view
// (CSpreadSheet3::SaveToFile/LoadFromFile) or without one (hidden grids):
// one way to write and read it.

#include <string>

class GridCore;

// Writes the grid whole through a temporary, so a failed write keeps the
// old file. False with error ("path: reason") on failure.
bool SaveGridFile(const GridCore& grid, const std::string& path, bool dataOnly, std::string& error);

// Replaces the grid by the file; a missing, foreign or damaged file
// changes nothing and gives false with error ("file:line: what").
bool LoadGridFile(GridCore& grid, const std::string& path, std::string& error);

#endif
