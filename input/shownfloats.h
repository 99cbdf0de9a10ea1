#ifndef INPUT_SHOWNFLOATS_H
#define INPUT_SHOWNFLOATS_H

// Record floats shown in grid cells as "%.8G" and read back only where the
// cell's text has changed since: eight digits do not always give a float
// back bit for bit, and an OK that changes nothing must store nothing new.
// A changed cell whose text is not a number reads as 0.

#include <map>
#include <string>
#include <utility>

class GridCore;

class ShownFloats {
public:
    void Clear() { m_shown.clear(); }
    // Puts the value into the cell (col, row, 1-based) and remembers the text.
    void Show(GridCore& grid, int col, int row, float value);
    // The same with the cell's own text for the value (a depth shown in
    // whole centimetres).
    void Show(GridCore& grid, int col, int row, float value, const std::string& text);
    // The cell's value when its text changed since Show (or it was never
    // shown), else `value` unchanged.
    void Read(const GridCore& grid, int col, int row, float& value) const;
    // The value shown in the cell while its text is unchanged since Show,
    // else the cell's value.
    float Value(const GridCore& grid, int col, int row) const;

private:
    struct Shown {
        std::string text;
        float value = 0;
    };
    std::map<std::pair<int, int>, Shown> m_shown;
};

#endif
