#ifndef OBSERVED_EXPDATAFILE_H
#define OBSERVED_EXPDATAFILE_H

// A strict reader of "expdata.dat" for programs that use the measurements
// (the engine's comparison), as opposed to the forgiving routines of
// expdatasections.h that the editor uses. It accepts the file as the
// workbench writes it (see expdataframe.h) and refuses anything else with
// "file:line: what". Plain C++, no user interface.
//
//   observed::ExpData data;
//   const observed::ExpDataRead r = observed::ReadExpData(folder + "/expdata.dat", data);
//   if (!r.ok) { report r.error; }
//   for (const observed::ExpDataSection& s : data.sections) ... s.Rows()[k][0] is the day

#include "observed/expdataframe.h"
#include "shared/unreadrecords.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace observed {

// The numbers of a section's rows, every row in one array. rows[k] is row
// k's values.
class ExpDataValues {
public:
    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::span<const double> operator[](std::size_t k) const
    {
        const std::size_t begin = k == 0 ? 0 : m_ends[k - 1];
        return {m_values.data() + begin, m_ends[k] - begin};
    }
    void Add(double v) { m_values.push_back(v); }
    // Ends the row whose values were added since the last EndRow; false,
    // and no row, when none were.
    bool EndRow()
    {
        if (m_values.size() == (m_ends.empty() ? 0 : m_ends.back()))
            return false;
        m_ends.push_back(m_values.size());
        return true;
    }
    bool operator==(const ExpDataValues&) const = default;

private:
    std::vector<double> m_values;
    std::vector<std::size_t> m_ends;
};

struct ExpDataSection {
    int part = kLayerPart;   // 1 layer, 2 daily
    int flagIndex = 0;       // token position in its flag line
    int firstLine = 0;       // 1-based line of its first header line
    std::vector<std::string> header; // header lines as written
    std::string countLine;           // as written
    int count = 0;                   // its leading number (dates or data points)
    // The data rows as written, blank lines among them: a view into the
    // text of the ExpData that holds the section, which keeps the text while
    // any copy of it lives. The reader has read every number in them, so a
    // file of many rows costs no memory per row until its rows are asked for.
    std::string_view rowsText;
    std::size_t rowCount = 0; // rows that hold numbers

    // Those rows, as written.
    std::vector<std::string_view> RowLines() const;
    // Their values, in order.
    ExpDataValues Rows() const;
};

struct ExpData {
    std::shared_ptr<const std::string> text; // the file read, which the sections' rows view
    bool hasDepthsBlock = false;
    std::vector<float> depths;        // output depths of the layer report, cm
    std::array<bool, kLayerTokenCount> layer{};
    bool hasDailyPart = false;        // legend and daily flag line present
    std::array<bool, kDailyTokenCount> daily{};
    std::vector<ExpDataSection> sections; // layer sections, then daily, in token order

    // The section of a set token, nullptr when absent.
    const ExpDataSection* Find(int part, int flagIndex) const;
};

struct ExpDataRead {
    bool ok = true;
    std::string error; // "file:line: what" when !ok
};

// `name` is used in messages only.
ExpDataRead ParseExpData(std::string text, const std::string& name, ExpData& out);
// Reads a file; its name (without folder) is used in messages.
ExpDataRead ReadExpData(const std::string& path, ExpData& out);

// What the observed-data sheet edits: the file of `folder` it loads
// ("expdata.tmp" when a save left one, else "expdata.dat") read by the
// strict reader. A file the reader refuses, or cannot read at all, keeps
// the sections read before the refusal in `data` and is counted whole in
// `unread` (nivor::kWholeFileUnread, with "file:line: what"), so that the
// sheet says so on opening and asks before an edited save replaces it. No
// file, or an empty one, holds nothing and nothing is unread.
struct ExpDataToEdit {
    ExpData data;
    nivor::UnreadRecords unread{kExpDataFile, "section", "sections", 0, {}};
};
ExpDataToEdit ReadExpDataToEdit(const std::string& folder);

} // namespace observed

#endif
