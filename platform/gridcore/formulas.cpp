// Column formulas: cell references and + - * / ( ) over the row's numbers,
// evaluated when a row changes or the whole grid is recalculated.

#include "platform/gridcore/gridstorage.h"
#include "shared/checkednumbers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace gridcore {

namespace {

// The evaluator recurses once per parenthesis and unary minus; a formula
// longer than this is no formula of ours, and would only risk the stack.
constexpr size_t kMaxFormulaLength = 1000;

} // namespace

// Splits a formula into signs (op), cell references (refCol, refRow) and numbers (num). It fails
// on a formula that is too long or empty, an unknown character, or a bad number or reference. The
// tokens read up to then may remain in out, so the caller has to clear it, as setFormula does.
bool Tokenise(const std::string& f, std::vector<Token>& out)
{
    out.clear();
    if (f.size() > kMaxFormulaLength)
        return false;
    size_t i = 0;
    while (i < f.size()) {
        unsigned char c = f[i];
        if (std::isspace(c)) {
            ++i;
        } else if (std::strchr("+-*/()", c)) {
            Token t;
            t.op = char(c);
            out.push_back(t);
            ++i;
        } else if (std::isdigit(c) || c == '.') {
            // A sign is not part of the number: "-5" gives two tokens, and the evaluator applies
            // the minus.
            size_t j = i;
            while (j < f.size() && (std::isdigit(static_cast<unsigned char>(f[j])) || f[j] == '.'))
                ++j;
            Token t;
            if (!ParseNumber(f.substr(i, j - i), t.num))
                return false;
            out.push_back(t);
            i = j;
        } else if (std::isalpha(c)) {
            size_t j = i;
            while (j < f.size() && std::isalpha(static_cast<unsigned char>(f[j])))
                ++j;
            Token t;
            t.refCol = ColumnFromLetters(f.substr(i, j - i));
            if (t.refCol < 1)
                return false;
            // "B3" is column 2 of row 3, while "B#" is column 2 of the row being calculated:
            // refRow keeps its default, and recalcRow's lookup takes row 0 as the current row.
            // Letters followed by neither are refused.
            if (j < f.size() && f[j] == '#') {
                ++j;
            } else {
                size_t k = j;
                while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k])))
                    ++k;
                if (k == j || ParseIntInRange(f.substr(j, k - j), t.refRow, 0, kMaxGridRows) != NumberStatus::Ok)
                    return false;
                j = k;
            }
            out.push_back(t);
            i = j;
        } else {
            return false;
        }
    }
    return !out.empty();
}

namespace {

// Evaluates by recursive descent: expr adds and subtracts what term returns, and term multiplies
// and divides what factor returns, which gives the usual precedence. For 2+3*4, expr reads 2, then
// term returns 12, and the result is 14. The three share m_i, the next token to read. An empty
// optional means failure and is passed up to run.
template <class Lookup>
class Evaluator {
public:
    Evaluator(const std::vector<Token>& t, Lookup look) : m_t(t), m_look(look) {}
    std::optional<double> run()
    {
        auto v = expr();
        // Tokens left over are a failure too, so "2 3" has no value rather than 2.
        if (!v || m_i != m_t.size())
            return std::nullopt;
        return v;
    }

private:
    std::optional<double> expr()
    {
        auto v = term();
        // Looping here works from left to right: 10-4-3 is 6-3 = 3, where recursion on the right
        // side would give 9.
        while (v && m_i < m_t.size() && (m_t[m_i].op == '+' || m_t[m_i].op == '-')) {
            char op = m_t[m_i++].op;
            auto r = term();
            if (!r)
                return std::nullopt;
            v = op == '+' ? *v + *r : *v - *r;
        }
        return v;
    }
    std::optional<double> term()
    {
        auto v = factor();
        // A division by zero leaves the whole formula without a value, and recalcRow then stores
        // an empty text instead of an infinity.
        while (v && m_i < m_t.size() && (m_t[m_i].op == '*' || m_t[m_i].op == '/')) {
            char op = m_t[m_i++].op;
            auto r = factor();
            if (!r || (op == '/' && *r == 0))
                return std::nullopt;
            v = op == '*' ? *v * *r : *v / *r;
        }
        return v;
    }
    std::optional<double> factor()
    {
        if (m_i >= m_t.size())
            return std::nullopt;
        const Token& t = m_t[m_i++];
        // The minus takes one factor, so -2*3 negates the 2 first, and repeated signs such as --5
        // work.
        if (t.op == '-') {
            auto v = factor();
            return v ? std::optional<double>(-*v) : std::nullopt;
        }
        if (t.op == '(') {
            auto v = expr();
            if (!v || m_i >= m_t.size() || m_t[m_i].op != ')')
                return std::nullopt;
            ++m_i;
            return v;
        }
        // Other signs cannot start a value, which rules out a leading plus as well.
        if (t.op)
            return std::nullopt;
        if (t.refCol > 0)
            return m_look(t.refCol, t.refRow);
        return t.num;
    }

    // Held by reference, so the tokens must outlive the evaluator and stay unchanged while it
    // runs.
    const std::vector<Token>& m_t;
    Lookup m_look;
    size_t m_i = 0;
};

} // namespace

} // namespace gridcore

using namespace gridcore;

// Counts in base 26 without a zero: A is 1, Z is 26, AA is 1*26+1 = 27. The answer is 0 for an
// empty text, another character or a column past the limit. Testing the limit at each letter also
// keeps long texts from overflowing the int.
int ColumnFromLetters(const std::string& letters)
{
    int col = 0;
    for (char c : letters) {
        const int u = std::toupper(static_cast<unsigned char>(c));
        if (u < 'A' || u > 'Z')
            return 0;
        col = col * 26 + (u - 'A' + 1);
        if (col > kMaxGridCols)
            return 0;
    }
    return col;
}
// The text is kept even if it cannot be read, so formula() returns what was given, but without
// tokens the column counts as having no formula. Nothing is calculated here; values change at the
// next recalc or recalcRow.
void GridCore::setFormula(int col, const std::string& formula)
{
    if (col < 1 || col > m_maxCols)
        return;
    Column& c = m_cols[size_t(col)];
    c.formula = formula;
    if (formula.empty() || !Tokenise(formula, c.tokens))
        c.tokens.clear();
    m_hasFormula = std::any_of(m_cols.begin(), m_cols.end(), [](const Column& k) { return !k.tokens.empty(); });
}

std::string GridCore::formula(int col) const
{
    return col >= 1 && col <= m_maxCols ? m_cols[size_t(col)].formula : std::string();
}

std::vector<int> GridCore::formulaColumns() const
{
    std::vector<int> cols;
    for (int c = 1; c <= m_maxCols; ++c)
        if (!m_cols[size_t(c)].tokens.empty())
            cols.push_back(c);
    return cols;
}

void GridCore::recalcRow(int row) { recalcRow(row, formulaColumns()); }

// Results are stored at once, in the order of the columns given. With formulaColumns that is left
// to right, so a formula sees new results to its left but the previous ones to its right.
void GridCore::recalcRow(int row, const std::vector<int>& formulaCols)
{
    for (int c : formulaCols) {
        const Column& col = m_cols[size_t(c)];
        // A referenced cell that does not read as a number gives no value, and that empties the
        // formula's cell.
        auto look = [this, row](int rc, int rr) -> std::optional<double> {
            double d;
            if (ParseNumber(value(rc, rr ? rr : row), d))
                return d;
            return std::nullopt;
        };
        auto v = Evaluator<decltype(look)>(col.tokens, look).run();
        storeValue(c, row, v ? typed(format(c, row), FormatShortest(*v)) : std::string());
    }
}

// Works from the top down, so a formula that names a fixed row finds new results in the rows above
// its own and old ones in those below.
void GridCore::recalc()
{
    if (!m_hasFormula)
        return;
    // Only the columns that hold a formula, found once: a tall, wide grid
    // with one formula column costs its rows, not rows times columns.
    const std::vector<int> formulaCols = formulaColumns();
    // Taken once before the loop, so rows past the last data get no results.
    int n = dataRowCount();
    for (int r = 1; r <= n; ++r)
        recalcRow(r, formulaCols);
    trimRows();
    if (n > 0)
        changed(1, 1, m_maxCols, n);
}
