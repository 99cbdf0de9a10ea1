/*
 * Reads measurement text into the layer and daily sections of an ObservedData in one forward pass.
 * ParseObservedData builds a Reader, whose Run takes the layer part, then the daily part if lines
 * are left. Both share the cursor m_at: Part reads a flag line and Section then reads the block of
 * a set flag, so blocks must stand in the order of their flags. The first failure ends the pass
 * with a message naming the line under the cursor.
 */
#include "standins/engine/observedfile.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <sstream>

namespace nivor::standin {

namespace {

bool IsRule(const std::string& line) { return !line.empty() && line[0] == '='; }

class Reader {
public:
    Reader(const std::string& text, const std::string& name) : m_lines(SplitLines(text)), m_name(name) {}

    bool Run(ObservedData& out, std::string& error)
    {
        out = ObservedData{};
        // A second line naming Horizon.out marks a depths block, and the first four lines are
        // passed over. A file shorter than that is caught by Part's own end check.
        if (m_lines.size() > 1 && m_lines[1].find("Horizon.out") != std::string::npos)
            m_at = 4;
        bool ok = Part(out.layer.data(), kObservedLayerTokens, "layer");
        if (ok && m_at < m_lines.size())
            ok = Part(out.daily.data(), kObservedDailyTokens, "daily");
        if (ok && m_at < m_lines.size())
            ok = Fail("unexpected line after the last section");
        error = m_error;
        return ok;
    }

private:
    bool Fail(const std::string& what)
    {
        // m_at counts from 0, so callers must fail while it still stands on the offending line.
        m_error = StrFormat("%s:%zu: %s", m_name.c_str(), m_at + 1, what.c_str());
        return false;
    }

    void SkipRules()
    {
        while (m_at < m_lines.size() && IsRule(m_lines[m_at]))
            ++m_at;
    }

    bool Part(ObservedSection* sections, int count, const char* which)
    {
        SkipRules();
        if (m_at >= m_lines.size())
            return Fail(StrFormat("the %s flag line is missing", which));
        const std::vector<std::string> flags = Words(m_lines[m_at]);
        if (int(flags.size()) != count)
            return Fail(StrFormat("the %s flag line holds %zu flags instead of %d", which, flags.size(), count));
        for (int i = 0; i < count; ++i) {
            if (flags[std::size_t(i)] != "0" && flags[std::size_t(i)] != "1")
                return Fail(StrFormat("a %s flag is \"%.20s\", expected 0 or 1", which, flags[std::size_t(i)].c_str()));
            sections[i].present = flags[std::size_t(i)] == "1";
        }
        ++m_at;
        // With flags "0 1 0 ..." the first block in the file goes to sections[1]; sections[0]
        // keeps present false and no rows.
        for (int i = 0; i < count; ++i)
            if (sections[i].present && !Section(sections[i]))
                return false;
        return true;
    }

    bool Section(ObservedSection& s)
    {
        // Without this test a row straight after the flag line would be swallowed as a count line.
        if (m_at >= m_lines.size() || !IsRule(m_lines[m_at]))
            return Fail("a section's header is missing");
        SkipRules();
        if (m_at >= m_lines.size())
            return Fail("a section's count line is missing");
        ++m_at; // the count line: the rows themselves say how many there are
        for (; m_at < m_lines.size() && !IsRule(m_lines[m_at]); ++m_at) {
            std::vector<double> row;
            for (const std::string& w : Words(m_lines[m_at])) {
                double v = 0;
                const NumberStatus st = ParseDouble(w, v);
                if (st != NumberStatus::Ok)
                    return Fail("data row: " + DescribeNumberProblem(st, w));
                row.push_back(v);
            }
            // Blank lines give no row, and row lengths are not checked, so users of rows must test
            // the size before indexing.
            if (!row.empty())
                s.rows.push_back(std::move(row));
        }
        return true;
    }

    std::vector<std::string> m_lines;
    std::string m_name;
    std::size_t m_at = 0;
    std::string m_error;
};

} // namespace

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool ParseObservedData(const std::string& text, const std::string& name, ObservedData& out, std::string& error)
{
    return Reader(text, name).Run(out, error);
}

} // namespace nivor::standin
