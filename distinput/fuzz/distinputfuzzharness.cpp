/*
 * Cuts one input into six texts and feeds them to the sample, value, template, comparison,
 * hydraulic and par2par readers. A refusal by one of the first three must carry a well-formed
 * message, while accepted data is checked for sound content. The parts are judged independently,
 * except that the template needs the parsed values.
 */
#include "distinput/fuzz/distinputfuzzharness.h"

#include "distinput/hydrauliccheck.h"
#include "distinput/fittables.h"
#include "distinput/par2paroutputs.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fuzz/fuzzinput.h"
#include "standins/pest/distinputtools.h"
#include "standins/pest/pestfiles.h"

#include <cmath>
#include <map>
#include <vector>

namespace nivor::fuzz {

std::string CheckDistInputInput(const uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = SplitInput(data, size, 6);
    std::string error, problem;

    pest::SampleTable table;
    if (!pest::ParseSampleFile(parts[0], "cul1.lsp", table, error)) {
        if (!(problem = CheckFileLineMessage(error, "cul1.lsp")).empty())
            return problem;
    } else {
        for (const std::vector<std::string>& sample : table.samples) {
            if (sample.size() != table.names.size())
                return "a sample whose values do not match the variables";
            for (const std::string& v : sample) {
                // Samples are kept as text, so each value is parsed again; the finite test also
                // turns away infinities and NaN should the parser accept them.
                double x = 0;
                if (ParseDouble(v, x) != NumberStatus::Ok || !std::isfinite(x))
                    return "an accepted sample value that is no number: " + v;
            }
        }
    }

    std::map<std::string, double> values;
    if (!pest::ParseParameterValueFile(parts[1], "cul1case1.par", values, error)) {
        if (!(problem = CheckFileLineMessage(error, "cul1case1.par")).empty())
            return problem;
    } else {
        for (const auto& [name, v] : values)
            if (!std::isfinite(v))
                return "an accepted parameter value that is no number: " + name;
        // The template is tried only when the value file was accepted, because it is filled from
        // those values. A successful fill is not examined further.
        std::string filled;
        const pest::FileOutcome outcome = pest::FillTemplate(parts[2], "p2pcul1.tpl", values, filled);
        if (!outcome.ok && !(problem = CheckFileLineMessage(outcome.error, "p2pcul1.tpl")).empty())
            return problem;
    }

    CaseFitLines lines;
    // Case number 7 is arbitrary but must agree with the "7," prefix tested below. Text without
    // complete blocks is no failure, since the reader may refuse it.
    if (ReadCaseFitLines(parts[3], 7, lines)) {
        for (const std::string* line : {&lines.rmseHeader, &lines.r2Header, &lines.rmseRow, &lines.r2Row})
            if (line->empty() || line->back() != ',' || line->find('\n') != std::string::npos)
                return "a fit-table line that does not end in a comma: " + *line;
        if (lines.rmseRow.rfind("7,", 0) != 0 || lines.r2Row.rfind("7,", 0) != 0)
            return "a fit-table row without its case number";
    }

    // The answer is dropped because both true and false are valid for arbitrary text; the call is
    // there to exercise the reader.
    HydraulicPropertiesInBounds(SplitLines(parts[4]));

    // Names must come out bare: an output written as "./a.dat" has to appear without its "./".
    for (const std::string& output : Par2ParOutputFiles(parts[5]))
        if (output.empty() || output.rfind("./", 0) == 0 || output.find_first_of("\n\"") != std::string::npos)
            return "a par2par output name that is empty, keeps its \"./\" or holds a quote or line end: " + output;
    return {};
}

} // namespace nivor::fuzz
