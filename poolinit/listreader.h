#ifndef POOLINIT_LISTREADER_H
#define POOLINIT_LISTREADER_H

// Free-form ("list-directed") reading of numbers from a line-oriented text,
// the way the pool initialiser's input file is written and read:
//   - values are separated by blanks, tabs, a comma (optionally with blanks
//     around it) or line ends; one read goes on over as many lines as it needs;
//   - two commas with nothing but blanks between them give a null value, which
//     leaves the variable unchanged ("1.0,,3.0" leaves the second one alone);
//   - "r*v" stands for r copies of v, "r*" for r null values;
//   - "/" ends the read at once, the remaining variables keep their values;
//   - whatever follows the last value a read needs on its line is ignored, and
//     the next read starts on the next line.
// Reals may be written with or without a decimal point and with an exponent
// (1.5, 2, .5, 1e-5, 1.0D-5, 1.0-5); integers must be whole numbers.
// Lines are 1-based in messages.

#include <cstddef>
#include <string>
#include <vector>

namespace poolinit {

// One variable of a read: exactly one of real/integer is set.
struct ListItem {
    double* real = nullptr;
    int* integer = nullptr;
    static ListItem Real(double& v) { return ListItem{&v, nullptr}; }
    static ListItem Integer(int& v) { return ListItem{nullptr, &v}; }
};

class ListReader {
public:
    // The text is split into lines (LF or CR LF); name is used in messages.
    ListReader(const std::string& text, std::string name);

    // Skips title lines, those whose first character is "=", so that the next
    // read starts at the first line that is not one. A blank line is not a title.
    void echo();

    // Reads the items in order. On failure returns false and sets error to
    // "name:line: what"; the items read so far keep their new values.
    bool Read(const std::vector<ListItem>& items, std::string& error);

    // 1-based number of the line the next read starts on.
    int NextLine() const { return static_cast<int>(m_line) + 1; }
    bool AtEnd() const { return m_line >= m_lines.size(); }

private:
    bool SkipBlanks(bool crossLines);
    char Peek() const;
    std::string TakeToken();
    std::string Where() const;

    std::vector<std::string> m_lines;
    std::string m_name;
    std::size_t m_line = 0;  // 0-based current line
    std::size_t m_col = 0;   // 0-based column in the current line
};

// Conversions of one constant; false when the text is not a number of the type.
bool ParseListReal(const std::string& text, double& value);
bool ParseListInteger(const std::string& text, int& value);

}  // namespace poolinit

#endif
