#ifndef WEATHER_METFILE_H
#define WEATHER_METFILE_H

// The daily (".met") and hourly (".hmt") weather file formats: reader,
// writer and the messages a reading gives.
//
// Layout (lines end in CR LF; LF alone is read too):
//   1. a comment block: line 1, whatever it holds, then the lines holding
//      "=" anywhere (the writers begin them with "=");
//   2. record 1: "    2000 1 1    2000 12 31   0": begin year, month, day,
//      end year, month, day, kind flag (0 daily, 1 hourly);
//   3. a second comment block of "=" lines describing the data lines;
//   4. data lines: day of the year, year, (hourly: hour,) then the reals of
//      DailyMetRecord / HourlyMetRecord in their order.
// Reals are written with at most six significant digits ("%g": 0, 12.5,
// 1e-05, 1.23457e+06), each value after three blanks; the daily writer puts
// four blanks before the rain value.
//
//   MetFileData data;
//   MetReadResult r = ReadMetFile(path, MetKind::Daily, data);
//   if (!r.ok) show(r.error);                     // "Example.met:40: ..."
//   ... edit data.daily ...
//   std::string previous;                         // keeps the file's comments
//   nivor::ReadFileBytes(path, previous);
//   MetRecord1 r1 = Record1FromData(data);
//   nivor::WriteFileAtomic(path, BuildDailyMetText(&previous, r1, data.daily));

#include "shared/fileio.h"
#include "weather/metrecords.h"

#include <cstddef>
#include <string>
#include <vector>

struct MetFileData {
    MetKind kind = MetKind::Daily;
    MetRecord1 record1;                  // as read; missing values are 0
    std::vector<DailyMetRecord> daily;   // daily files
    std::vector<HourlyMetRecord> hourly; // hourly files
    int record1Line = 0;                 // 1-based line numbers in the file
    int firstDataLine = 0;

    int RecordCount() const;
    // The calendar date of the first and the last record.
    void FirstDate(int& day, int& month, int& year) const;
    void LastDate(int& day, int& month, int& year) const;
    // Days from the first to the last record's date, both counted.
    int DaySpan() const;
};

struct MetReadResult {
    bool ok = false;
    bool missing = false; // the file does not exist (no message)
    std::string error;    // "name:line: what" when !ok
    // Said once when ok and data lines lack their rain: "name:line: 3 data
    // lines are without the rain, ...; their rain is read as 0."
    std::string notice;
};

// Reads a weather file of the given kind. A data line of nine values has
// no rain, its optional last value: the rain reads as 0 and the notice says
// so. Refused, with "name:line: what": a file that ends before record 1, a
// record 1 word that is no integer, a data line of other than nine or ten
// values, a value that is no number of its
// type, a year outside 1-9999, a day of the year outside the year, and a
// file without any data line. `name` is used in messages only.
MetReadResult ReadMetText(const std::string& text, const std::string& name, MetKind kind, MetFileData& out);
// The same, with the data lines read in runs of at least `linesPerRun`
// lines side by side (ReadMetText: 4096); any run length gives what one
// reading from the top gives.
MetReadResult ReadMetText(const std::string& text, const std::string& name, MetKind kind, MetFileData& out,
                          std::size_t linesPerRun);
// As ReadMetText; the file's name (without folder) names it in messages.
MetReadResult ReadMetFile(const std::string& path, MetKind kind, MetFileData& out);

// The messages a reading shows (caption "NIVOR2"), in this order: at most
// one pre-1900 warning (warning icon), then the begin-date and end-date
// messages (error icon) when record 1 does not match the data.
std::string Pre1900Warning(const MetFileData& data);          // "" when none
std::vector<std::string> DateMismatchMessages(const MetFileData& data);

// ---- writing -------------------------------------------------------------
std::string FormatMetReal(float value); // "%g" when it reads back as value, else the fewest more digits that do
std::string FormatRecord1(const MetRecord1& r);      // "    2000 1 2    2000 12 30   0"
std::string FormatDailyLine(const DailyMetRecord& r);
// The hourly editor writes three blanks before the rain, hourly creation four.
std::string FormatHourlyLine(const HourlyMetRecord& r, int rainBlanks = 3);

// Record 1 of the data: the first and last record's dates, the kind flag.
MetRecord1 Record1FromData(const MetFileData& data, int flag);
MetRecord1 Record1FromDates(int firstDay, int firstMonth, int firstYear, int lastDay, int lastMonth, int lastYear,
                            int flag);

// The fixed comment block of a new file of each kind, without record 1,
// which goes after line kFixedBlockRecord1After.
const std::vector<std::string>& MetFixedCommentBlock(MetKind kind);
constexpr int kFixedBlockRecord1After = 15;

// The lines before the data of a file written over `previous` (the text of
// the file being replaced; nullptr for a new file), as the reader reads
// them: the previous file's line 1 whatever it holds and the lines after it
// that hold "=", record 1 in place of its old record 1, then its second
// block of lines holding "=". A new or empty file gets the fixed block of
// its kind.
std::vector<std::string> MetHeaderLines(const std::string* previous, MetKind kind, const MetRecord1& r1);
// The beginning of the file at `path` that holds every line MetHeaderLines
// takes from it: a save keeps a long file's comments without reading its
// data again. The whole file when its header runs on past the first 64 KB.
nivor::FileResult ReadMetFileHead(const std::string& path, std::string& head);

// One data line appended to `text`, without its line end (writers that
// stream rows into one text).
void AppendDailyLine(std::string& text, const DailyMetRecord& r);
void AppendHourlyLine(std::string& text, const HourlyMetRecord& r, int rainBlanks = 3);
// The data lines of records, each with its CR LF, as texts of consecutive
// runs of records in order (a long file's lines are made on several
// threads): written one after another they are the file's data.
std::vector<std::string> DailyMetLines(const std::vector<DailyMetRecord>& records);
std::vector<std::string> HourlyMetLines(const std::vector<HourlyMetRecord>& records, int rainBlanks = 3);

// Whole file texts, CR LF line ends.
std::string BuildDailyMetText(const std::string* previous, const MetRecord1& r1,
                              const std::vector<DailyMetRecord>& records);
std::string BuildHourlyMetText(const std::string* previous, const MetRecord1& r1,
                               const std::vector<HourlyMetRecord>& records, int rainBlanks = 3);

#endif
