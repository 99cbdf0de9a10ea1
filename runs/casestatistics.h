#ifndef RUNS_CASESTATISTICS_H
#define RUNS_CASESTATISTICS_H

// Statistics over the cases of a parameter-set run: every "case*.ana"
// (daily analysis files) or "CASE*.PLT" (layer plot files) of a folder is
// condensed, cell by cell, into a range (minimum,maximum), a mean and a
// population standard deviation file of the same layout:
//   ANALYSIS_RANGE.ana  ANALYSIS_MEAN.ana  ANALYSIS_STDDEV.ana
//   LAYER_RANGE.plt     LAYER_MEAN.plt     LAYER_STDDEV.plt
// The case files are read side by side, 100 rows at a time, and each
// result row is written as it is made, so any number of cases and rows fits
// in memory. Every case must have the first case's header length and number
// of data rows, and every data line exactly the header's columns;
// otherwise nothing is written. "nan", "inf" and "infinity" (any case, any
// sign) are read as those values, as an engine may write them: a cell that
// meets a NaN is NaN in all three results, one that meets an infinity is
// what the arithmetic gives (an infinite range and mean, a NaN deviation),
// and the result names the files that held them.
//
//   CCaseStatistics stats;
//   CaseStatsResult r = stats.WriteCasePltStatistics(outputDir, "../");

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Reads a numeric table from a byte position in chunks of at most 100 rows.
class CChunkTableReader {
public:
    static constexpr int kChunkRows = 100;

    CChunkTableReader(std::string fileName, std::int64_t start);
    // Where reading begins, how many values a line gives, and the file's
    // line number there (1-based).
    void SetStart(std::int64_t position, int columnCount, int firstLine);
    // Reads the next chunk; false when the file cannot be read there, the
    // end was reached before, or a line is refused: one with fewer or more
    // values than the columns (more would be values no column takes), or a
    // value that is no number (Error() names file and line). A blank line is
    // no row; "nan" and "inf" are values (HeldNonFinite says one was read).
    bool ReadChunk();
    int GetRowCount() const { return m_rowsRead; }
    const std::vector<float>& Row(int k) const { return m_rows[static_cast<std::size_t>(k)]; }
    const std::string& Error() const { return m_error; }
    bool HeldNonFinite() const { return m_nonFinite; }

private:
    std::vector<std::vector<float>> m_rows;
    std::string m_fileName;
    int m_columnCount = 0;
    int m_rowsRead = 0;
    std::int64_t m_position = 0; // -1 once the end was reached
    int m_lineNumber = 0;        // 1-based number of the last line read
    std::string m_error;
    bool m_nonFinite = false;
};

struct CaseStatsResult {
    CaseStatsResult() = default;
    CaseStatsResult(bool ok, std::string message) : ok(ok), message(std::move(message)) {}

    bool ok = false;
    std::string message; // why nothing was written ("" when no case file was found)
    // Written: the case files (full paths) that held NaN or an infinity.
    std::vector<std::string> nonFinite;
};

class CCaseStatistics {
public:
    // folder: where the case files are; prefix: put before each output name
    // ("" or "../"), relative to folder.
    CaseStatsResult WriteCaseAnaStatistics(const std::string& folder, const std::string& prefix);
    CaseStatsResult WriteCasePltStatistics(const std::string& folder, const std::string& prefix);
};

#endif
