#ifndef ESTIMATION_UNCERTAINTYPLOTS_H
#define ESTIMATION_UNCERTAINTYPLOTS_H

// Histograms of the parameter sets' results: which entries "params.unc" and
// "output.unc" offer, the values of one entry, and the plot-definition file
// that shows its histogram. Plain C++ on texts; the page reads and writes
// the files.
//
// A ".unc" header names one column per value: "Set-ID,bd_1,bd_2,lKs_1,P1,"
// (stem "bd", suffix "1"). A soil-water output has one column per date and
// layer, the dates running fastest: soilwat_1..soilwat_6 for 3 dates and 2
// layers are (date 1, layer 1), (date 2, layer 1), ... (date 3, layer 2).

#include "estimation/uncertaintyresults.h"

#include <string>
#include <vector>

namespace nivor {

// The header fields of a ".unc" text (its first line, empty fields skipped).
std::vector<std::string> UncHeaderFields(const std::string& text);

// The entries of the parameter list: each field without "_" as it is, each
// field with suffix "1" by its stem (a horizon parameter once).
std::vector<std::string> ParameterEntries(const std::string& paramsText);
// The entries of the output list: the stems of the fields with suffix "1",
// except "soilwat", which is only reported (the caller lists its dates).
std::vector<std::string> OutputEntries(const std::string& outputText, bool& hasSoilWater);

// The dates of the comparison table that a group of outputs is compared in
// ("MM-DD-YYYY" from each row's first three words). False when no table
// belongs to the group; true with no dates when the table is missing.
bool ObservationDates(const std::string& comp2expText, const std::string& group, std::vector<std::string>& dates);

// The values of an entry, one column per header field of its stem (in
// header order). False with "label:line: what" for a value that is no
// number or a row that is too short, and when the header has no such field.
bool EntryColumns(const std::string& uncText, const std::string& label, const std::string& entry,
                  std::vector<std::vector<double>>& columns, std::string& error);

// The soil-water values of the date the entry names ("soilwat: 06-15-1992"):
// one column per layer. False as EntryColumns, and when the entry names no
// date or the soil-water fields are not dates x layers.
bool SoilWaterColumns(const std::string& uncText, const std::string& label, const std::string& entry,
                      const std::vector<std::string>& dates, std::vector<std::vector<double>>& columns,
                      std::string& error);

enum class HistogramPlotKind { Single, Layer, Date };
// Layers for soil water and the horizon parameters "wc3bar", "wc15bar" and
// "c1"; dates for the other outputs; a single histogram for the rest.
HistogramPlotKind PlotKindOf(bool fromOutputs, const std::string& entry);

// The plot-definition text of an entry's histograms. labels: the dates of a
// date plot; histogram null: the header only (nothing could be counted).
std::string HistogramPlotText(HistogramPlotKind kind, const std::string& entry, const std::vector<std::string>& labels,
                              const Histogram* histogram);

// A file name for an entry: characters a file name cannot hold (":" of
// "soilwat: 06-15-1992", separators, blanks) become "_".
std::string PlotFileBaseName(const std::string& entry);

} // namespace nivor

#endif
