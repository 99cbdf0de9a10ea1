/*
 * Turns free-form text into numbers through a cursor, m_line and m_col, that persists between
 * calls. The constructor splits the text into lines, echo moves the cursor past title lines, and
 * Read fills its items token by token, handing each constant to ParseListReal or ParseListInteger.
 * A successful Read with at least one item drops the rest of its last line, so echo and Read must
 * be called in the order in which the text is laid out.
 */
#include "listreader.h"

#include "shared/checkednumbers.h"

#include <cctype>

namespace poolinit {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A comma or slash ends a token without a blank before it: "1.5,2" yields "1.5" and leaves the
// cursor on the comma.
bool IsDelimiter(char c) { return IsBlank(c) || c == ',' || c == '/'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Consumes a run of digits into out; returns how many there were.
std::size_t TakeDigits(const std::string& s, std::size_t& pos, std::string& out)
{
    const std::size_t start = pos;
    while (pos < s.size() && IsDigit(s[pos]))
        out += s[pos++];
    return pos - start;
}

}  // namespace

// Writes value only when the whole text converts, so a refused token leaves the variable as it
// was. "+1.5D-3" is normalised to "1.5e-3" and "1.0-5" to "1.0e-5" before conversion.
bool ParseListReal(const std::string& text, double& value)
{
    // Normalised to "[-]mantissa[e[-]digits]" for a locale-free conversion.
    std::string norm;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            norm += '-';
        ++pos;
    }
    std::size_t digits = TakeDigits(text, pos, norm);
    if (pos < text.size() && text[pos] == '.') {
        norm += '.';
        ++pos;
        digits += TakeDigits(text, pos, norm);
    }
    // Digits before and after the point are counted together, so "2." and ".5" pass while "." or a
    // lone sign is refused.
    if (digits == 0)
        return false;
    if (pos < text.size()) {
        const char c = text[pos];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q')
            ++pos;
        else if (c != '+' && c != '-')
            return false;
        // An exponent letter has been skipped by now, but a bare sign has not; the step below
        // takes it as the exponent's sign.
        norm += 'e';
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            if (text[pos] == '-')
                norm += '-';
            ++pos;
        }
        if (TakeDigits(text, pos, norm) == 0)
            return false;
    }
    if (pos != text.size())
        return false;
    double v = 0.0;
    if (ParseDouble(norm, v) != NumberStatus::Ok)
        return false;
    value = v;
    return true;
}

bool ParseListInteger(const std::string& text, int& value)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    if (pos == text.size())
        return false;
    // Digits only after the sign, so "1.0" and "1e3" are refused here; ParseInt is left to judge
    // the value itself.
    for (std::size_t i = pos; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return ParseInt(text, value) == NumberStatus::Ok;
}

ListReader::ListReader(const std::string& text, std::string name) : m_name(std::move(name))
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Keeps a last line that has no line feed. A final line feed adds no empty line, while
        // empty lines in between are stored, which keeps message line numbers true to the text.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
}

void ListReader::echo()
{
    m_col = 0;
    while (m_line < m_lines.size() && !m_lines[m_line].empty() && m_lines[m_line][0] == '=')
        ++m_line;
}

// With crossLines set, true means the cursor stands on a non-blank character, which Peek relies
// on, and false means the lines have run out.
bool ListReader::SkipBlanks(bool crossLines)
{
    while (m_line < m_lines.size()) {
        const std::string& line = m_lines[m_line];
        while (m_col < line.size() && IsBlank(line[m_col]))
            ++m_col;
        if (m_col < line.size() || !crossLines)
            return true;
        ++m_line;
        m_col = 0;
    }
    return false;
}

char ListReader::Peek() const { return m_lines[m_line][m_col]; }

std::string ListReader::TakeToken()
{
    const std::string& line = m_lines[m_line];
    const std::size_t start = m_col;
    while (m_col < line.size() && !IsDelimiter(line[m_col]))
        ++m_col;
    return line.substr(start, m_col - start);
}

std::string ListReader::Where() const
{
    std::size_t line = m_line;
    if (line >= m_lines.size() && line > 0)
        line = m_lines.size() - 1;  // at the end: name the last line
    return m_name + ":" + std::to_string(line + 1);
}

bool ListReader::Read(const std::vector<ListItem>& items, std::string& error)
{
    if (items.empty())
        return true;
    std::size_t index = 0;
    bool afterValue = false;  // a comma now only separates, it is no null value
    long long repeatLeft = 0;
    std::string repeated;     // constant of a pending "r*c"; empty for "r*"

    auto assign = [&](const std::string& token) {
        const ListItem& item = items[index];
        bool ok = item.real ? ParseListReal(token, *item.real) : ParseListInteger(token, *item.integer);
        if (!ok)
            error = Where() + ": \"" + token + "\" is not " + (item.real ? "a number" : "a whole number");
        return ok;
    };

    while (index < items.size()) {
        // Serves a pending repeat before looking at the text again. With "3*1.5" and two items
        // left, both get 1.5 and the third copy is dropped, because the count is local to this
        // call.
        if (repeatLeft > 0) {
            if (!repeated.empty() && !assign(repeated))
                return false;
            ++index;
            --repeatLeft;
            continue;
        }
        if (!SkipBlanks(true)) {
            error = Where() + ": the file ends before all values were read";
            return false;
        }
        char c = Peek();
        // In "1.0,,3.0" the first comma follows a value and only separates; clearing afterValue
        // makes the second one count as a null value, so 3.0 goes to the third item.
        if (c == ',' && afterValue) {
            ++m_col;
            afterValue = false;
            if (!SkipBlanks(true)) {
                error = Where() + ": the file ends before all values were read";
                return false;
            }
            c = Peek();
        }
        if (c == '/')
            break;
        if (c == ',') {
            ++m_col;
            ++index;  // null value: the variable keeps its value
            continue;
        }
        const std::string token = TakeToken();
        afterValue = true;
        const std::size_t star = token.find('*');
        if (star == std::string::npos) {
            if (!assign(token))
                return false;
            ++index;
            continue;
        }
        int count = 0;
        // The first character must be a digit, which refuses a signed count such as "+3*1.5" that
        // ParseListInteger's own test lets through.
        if (!ParseListInteger(token.substr(0, star), count) || count < 1 || !IsDigit(token[0])) {
            error = Where() + ": \"" + token + "\" has no valid repeat count";
            return false;
        }
        repeatLeft = count;
        repeated = token.substr(star + 1);
    }
    // The next read starts on the next line, whatever is left on this one.
    if (m_line < m_lines.size())
        ++m_line;
    m_col = 0;
    return true;
}

}  // namespace poolinit
