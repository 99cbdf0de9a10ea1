#ifndef RUNS_PLOTTABLEFILE_H
#define RUNS_PLOTTABLEFILE_H

// What the 2-D and 3-D plot-definition files share once their headers are
// read: the rows that follow, cut into columns, and the column files
// "PlotData%d.pbn" (see plotcolumnfile.h) made from them. A subclass reads
// its own header and says which columns hold texts.
//
//   CPlotBinFile f;                       // or CPlot3DBinFile
//   if (!f.Convert(JoinPath(dir, "Water.plt"), dir)) show(f.m_strError);

#include "runs/qvsubplotinfo.h"

#include <string>
#include <vector>

class PlotFileCursor;

class CPlotTableFile {
public:
    virtual ~CPlotTableFile() = default;

    // Converts `path`; the column files go to `outDir`.
    // False with m_strError set when the header is refused or a file cannot be written.
    bool Convert(const std::string& path, const std::string& outDir);

    virtual bool ReadHeader(PlotFileCursor& cursor) = 0;
    // Every line after the header is a row, the last one too when it has no line end.
    int CountRows(const PlotFileCursor& cursor) const;
    void ReadRows(PlotFileCursor& cursor);
    bool WriteColumnFiles(const std::string& outDir);
    bool WriteColumnFile(const std::string& outDir, int column);
    void AddColumnLabel(const std::string& label);

    int m_nSubPlots = 0;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nLastPlotType = 0;
    std::vector<std::string> m_astrLabels;
    // The rows read, one vector per column and only during Convert: numbers
    // for number columns, texts for text columns (the other stays empty).
    std::vector<std::vector<float>> m_columnValues;
    std::vector<std::vector<std::string>> m_columnTexts;
    std::vector<QVSubPlotInfo> m_subPlots;
    bool m_bValid = true;
    bool m_bNotPlotFile = false; // the first line lacks the identification
    std::string m_strError;

protected:
    // `rowSeparators`: the characters that part the values of a row.
    explicit CPlotTableFile(const char* rowSeparators) : m_rowSeparators(rowSeparators) {}
    // True when `column` is written as tab-ended texts rather than floats.
    virtual bool IsTextColumn(int column) const = 0;
    // Sets m_strError to "path:line: what" ("path: what" when line < 1); returns false.
    bool refuse(int line, const std::string& what);
    // Marks the file as not of this kind, with the exact refusal text.
    bool refuseNotPlotFile(const char* text);

    std::string m_strPath;

private:
    const char* m_rowSeparators;
};

#endif
