#include "observed/fuzz/expdatafuzzharness.h"

#include "observed/expdatafile.h"
#include "observed/expdatasections.h"
#include "observed/expdatawriter.h"
#include "observed/measurementsection.h"
#include "observed/horizondepths.h"
#include "shared/checkednumbers.h"
#include "shared/cmastero.h"
#include "shared/strformat.h"

#include <memory>
#include <ostream>
#include <set>
#include <sstream>

namespace observed {

namespace {

// A parsed section written back as it was read.
class ParsedSection : public ExpDataSectionSource {
public:
    explicit ParsedSection(const ExpDataSection& s) : m_s(s) {}
    bool HasSectionData(int, int) override { return true; }
    void WriteSectionText(std::ostream& out, int, int) override
    {
        for (const std::string& l : m_s.header)
            out << l << kLineEnd;
        out << m_s.countLine << kLineEnd;
        for (std::string_view l : m_s.RowLines())
            out << l << kLineEnd;
    }

private:
    const ExpDataSection& m_s;
};

std::string CheckRoundTrip(const ExpData& data)
{
    std::vector<ParsedSection> sources;
    sources.reserve(data.sections.size());
    ExpDataWriteInput in;
    in.scenarioDir = "fuzz";
    for (float d : data.depths)
        in.depths.push_back(nivor::StrFormat("%.9g", double(d)));
    for (const ExpDataSection& s : data.sections) {
        sources.emplace_back(s);
        (s.part == kLayerPart ? in.layer[std::size_t(s.flagIndex)] : in.daily[std::size_t(s.flagIndex)]) =
            &sources.back();
    }
    CMastero rec{};
    const ExpDataComposed composed = ComposeExpData(in, rec);
    if (composed.content == ExpDataContent::None)
        return data.sections.empty() ? std::string() : "sections were read but nothing was written";
    ExpData again;
    const ExpDataRead r = ParseExpData(composed.text, "written", again);
    if (!r.ok)
        return "a written file does not read back: " + r.error;
    if (again.layer != data.layer || again.daily != data.daily)
        return "a written file reads back other flags";
    if (again.depths != data.depths)
        return "a written file reads back other depths";
    if (again.sections.size() != data.sections.size())
        return "a written file reads back another number of sections";
    for (std::size_t i = 0; i < data.sections.size(); ++i) {
        const ExpDataSection& a = data.sections[i];
        const ExpDataSection& b = again.sections[i];
        if (a.header != b.header || a.countLine != b.countLine || a.RowLines() != b.RowLines() ||
            a.Rows() != b.Rows())
            return "a written file reads back another section";
    }
    return {};
}

// A cell the readers give a page is a whole number the grid keeps as it
// is (a field as written, or the number it begins with).
std::string CheckCells(const std::vector<std::vector<std::string>>& rows, const char* page)
{
    for (const std::vector<std::string>& row : rows)
        for (const std::string& cell : row) {
            double v = 0;
            if (!cell.empty() && (ParseDouble(cell, v) != NumberStatus::Ok || cell != nivor::Trim(cell)))
                return std::string("a cell of ") + page + " is no number: \"" + cell.substr(0, 40) + "\"";
        }
    return {};
}

// Every page's reader takes the input as its section; what it reads,
// written and read again, is written the same: nothing moves on re-reading
// once written. The first pass may move leaf/stem: a section whose reset
// field is 1 but whose rows all say 0 is written with reset 0, and leaf/stem
// is then read as 1.
std::string CheckMeasurementRows(const std::string& text)
{
    std::vector<std::string> body;
    std::istringstream in(text);
    for (std::string line; ReadExpDataLine(in, line);)
        body.push_back(line);
    // Pages alike in their row shape read alike: one of each shape.
    std::set<std::string> shapes;
    for (const ExpDataPageSpec& spec : MeasurementPageSpecs()) {
        std::string shape = std::to_string(int(spec.rows)) + "/" + std::to_string(int(spec.choice)) + "/" +
                            std::to_string(spec.cellGap);
        for (const ExpDataColumnSpec& c : spec.columns)
            shape += std::string(1, c.readAs) + std::to_string(int(c.empty)) + (c.use ? "u" : "") +
                     (c.readWithReset ? "r" : "");
        if (spec.rows == ExpDataRowKind::Merged || !shapes.insert(shape).second)
            continue;
        std::vector<std::string> written[3];
        MeasurementRows read = ReadMeasurementRows(spec, body, {});
        if (std::string problem = CheckCells(read.rows, spec.className); !problem.empty())
            return problem;
        for (std::vector<std::string>& w : written) {
            const ExpDataRows grid(read.rows);
            w = MeasurementSectionBody(spec, grid, ChoicesForWriting(spec, grid, read.choices));
            read = ReadMeasurementRows(spec, w, {});
        }
        if (written[1] != written[2])
            return std::string("the rows of ") + spec.className + " read back otherwise";
    }
    // Pages of sections side by side: every value a section writes is read
    // back into a row of its own.
    for (const ExpDataPageSpec& spec : MeasurementPageSpecs()) {
        if (spec.rows != ExpDataRowKind::Merged)
            continue;
        std::vector<std::vector<std::string>> rows, again;
        for (std::size_t i = 0; i < spec.sections.size(); ++i)
            MergeSectionRows(spec, i, body, rows);
        if (std::string problem = CheckCells(rows, spec.className); !problem.empty())
            return problem;
        const ExpDataRows grid(rows);
        for (std::size_t i = 0; i < spec.sections.size(); ++i) {
            const std::vector<std::string> section = MergedSectionBody(spec, i, grid);
            MergeSectionRows(spec, i, section, again);
            std::size_t values = 0;
            for (const std::vector<std::string>& r : again)
                values += r[4 + i].empty() ? 0 : 1;
            if (values != section.size() - 1)
                return std::string("a value of ") + spec.className + " is lost on reading its section again";
        }
    }
    return {};
}

// A measurement page as the sheet holds it: its grid loaded from the
// sections the strict reader gave, and its sections written from the grid.
class PageOfSheet : public ExpDataSectionSource {
public:
    PageOfSheet(const ExpDataPageSpec& spec, const ExpData& data) : m_spec(spec)
    {
        MeasurementRows read;
        for (std::size_t i = 0; i < spec.sections.size(); ++i) {
            const ExpDataSection* s = data.Find(spec.sections[i].part, spec.sections[i].flagIndex);
            if (!s)
                continue;
            std::vector<std::string> body{s->countLine};
            const std::vector<std::string_view> rows = s->RowLines();
            body.insert(body.end(), rows.begin(), rows.end());
            if (spec.rows == ExpDataRowKind::Merged)
                MergeSectionRows(spec, i, body, read.rows);
            else
                read = ReadMeasurementRows(spec, body, read.choices);
        }
        m_grid = ExpDataRows(read.rows);
        m_choices = read.choices;
    }
    bool HasSectionData(int part, int flagIndex) override
    {
        const std::size_t i = Index(part, flagIndex);
        if (i == m_spec.sections.size())
            return false;
        return m_spec.rows == ExpDataRowKind::Merged ? HasMergedValues(m_grid, i) : m_grid.DataRowCount() > 0;
    }
    void WriteSectionText(std::ostream& out, int part, int flagIndex) override
    {
        const std::size_t i = Index(part, flagIndex);
        if (m_spec.rows == ExpDataRowKind::Merged) {
            for (const std::string& l : MeasurementHeaderLines(m_spec, i))
                out << l << kLineEnd;
            for (const std::string& l : MergedSectionBody(m_spec, i, m_grid))
                out << l << kLineEnd;
        } else {
            WriteMeasurementSection(out, m_spec, m_grid, ChoicesForWriting(m_spec, m_grid, m_choices));
        }
    }

private:
    std::size_t Index(int part, int flagIndex) const
    {
        std::size_t i = 0;
        while (i < m_spec.sections.size() &&
               (m_spec.sections[i].part != part || m_spec.sections[i].flagIndex != flagIndex))
            ++i;
        return i;
    }

    const ExpDataPageSpec& m_spec;
    ExpDataRows m_grid;
    MeasurementChoices m_choices;
};

// The file the sheet writes from what the strict reader read.
std::string ComposeAsSheet(const ExpData& data)
{
    std::vector<std::unique_ptr<PageOfSheet>> pages;
    ExpDataWriteInput in;
    in.scenarioDir = "fuzz";
    for (float d : data.depths)
        in.depths.push_back(nivor::StrFormat("%.9g", double(d)));
    for (const ExpDataPageSpec& spec : MeasurementPageSpecs()) {
        pages.push_back(std::make_unique<PageOfSheet>(spec, data));
        for (const ExpDataSectionSpec& s : spec.sections)
            (s.part == kLayerPart ? in.layer[std::size_t(s.flagIndex)] : in.daily[std::size_t(s.flagIndex)]) =
                pages.back().get();
    }
    CMastero rec{};
    return ComposeExpData(in, rec).text;
}

// What the sheet writes reads again by the strict reader (else the next
// opening would call it unread), and once written it stays: opening and
// saving again writes the same text. (The first save may still move
// leaf/stem, as CheckMeasurementRows says.)
std::string CheckSheetRoundTrip(const ExpData& data)
{
    std::string written[3];
    ExpData read = data;
    for (std::string& w : written) {
        w = ComposeAsSheet(read);
        if (w.empty())
            return {};
        const ExpDataRead r = ParseExpData(w, "written", read);
        if (!r.ok)
            return "what the sheet writes does not read back: " + r.error;
    }
    if (written[1] != written[2])
        return "the sheet writes another file after reading its own";
    return {};
}

} // namespace

std::string CheckExpDataReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The forgiving routines of the editor take anything.
    for (int part : {kLayerPart, kDailyPart})
        for (int index = -1; index <= kLayerTokenCount; ++index) {
            std::istringstream in(text);
            ExpDataSectionLines lines;
            ReadExpDataSection(in, part, index, lines);
            std::istringstream again(text);
            if (FindExpDataSection(again, part, index)) {
                std::string line;
                ReadExpDataLine(again, line);
            }
        }
    {
        std::istringstream in(text);
        ReadHorizonOut(in);
    }

    if (std::string problem = CheckMeasurementRows(text); !problem.empty())
        return problem;

    ExpData parsed;
    const ExpDataRead r = ParseExpData(text, "expdata.dat", parsed);
    if (!r.ok)
        return nivor::IsFileLineMessage(r.error, "expdata.dat") ? std::string()
                                                      : "refused without file and line: " + r.error;
    for (const ExpDataSection& s : parsed.sections) {
        if (s.part != kLayerPart)
            continue;
        std::istringstream in(text);
        ExpDataSectionLines lines;
        if (!ReadExpDataSection(in, s.part, s.flagIndex, lines) || lines.body.empty() ||
            lines.body[0] != s.countLine)
            return std::string("the editor does not find the section of ") + kLayerTokens[std::size_t(s.flagIndex)].token;
    }
    if (std::string problem = CheckRoundTrip(parsed); !problem.empty())
        return problem;
    return CheckSheetRoundTrip(parsed);
}

} // namespace observed
