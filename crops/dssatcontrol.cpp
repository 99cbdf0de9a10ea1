/*
 * Reads and writes the control file of one DSSAT species and works out its root layers.
 * ParseControlText takes the data lines strictly in sequence through one ControlFileLines reader,
 * fills a copy of the record and hands it over only when nothing was refused. FormatControlFile
 * walks a template in the same sequence, keeping its comments and putting the record's values in
 * place of its data. FitRootLayersToSoil and ComputeRootGrowthFactors both work on the record's
 * depths, so factors computed before the fit belong to the uncut layers.
 */
#include "crops/dssatcontrol.h"

#include "crops/cultivar.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dssatcontrolfile.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace {

using nivor::ControlFileLines;
using nivor::DssatWords;

// Sets error only on failure, with the reader's position put before the problem, so a word is to
// be converted before the next line is read.
bool ReadFloatWord(const ControlFileLines& in, const std::string& word, float& out, std::string& error)
{
    const NumberStatus s = ParseFloat(word, out);
    if (s != NumberStatus::Ok)
        error = in.Where(DescribeNumberProblem(s, word));
    return s == NumberStatus::Ok;
}

bool ReadIntWord(const ControlFileLines& in, const std::string& word, int& out, std::string& error)
{
    const NumberStatus s = ParseInt(word, out);
    if (s != NumberStatus::Ok)
        error = in.Where(DescribeNumberProblem(s, word));
    return s == NumberStatus::Ok;
}

} // namespace

std::string ControlFileOfSpecies(const std::string& species)
{
    const int row = DssatSpeciesOfName(species);
    return row < 0 ? std::string() : DssatSpeciesRow(row).controlFile;
}

int IsNoFlag(const std::string& word)
{
    return !word.empty() && word[0] == 'Y' ? 0 : 1;
}

const char* YesNoText(int choice)
{
    // Only 0 gives "Y"; a switch still at -1 is written as "N" and so reads back as 1.
    return choice == 0 ? "Y" : "N";
}

ControlRead ParseControlText(const std::string& text, const std::string& fileName, bool roots, DssatControl& c)
{
    DssatControl r = c;
    ControlFileLines in(text, fileName);
    std::string error;

    std::vector<std::string> w = DssatWords(in.ReadDataLine());
    for (std::size_t i = 0; i < w.size() && i < r.factors.size(); ++i)
        if (!ReadFloatWord(in, w[i], r.factors[i], error))
            return {false, error};

    w = DssatWords(in.ReadDataLine());
    for (std::size_t i = 0; i < 6 && i < w.size(); ++i)
        r.simulation[i] = IsNoFlag(w[i]);
    r.simulation[6] = w.size() > 6 ? IsNoFlag(w[6]) : 1;
    // A word starting with "C" or "Y", or no word at all, gives 0; "L" gives 1.
    r.photosynthesis = w.size() > 7 && w[7][0] != 'C' && w[7][0] != 'Y' ? 1 : 0;

    w = DssatWords(in.ReadDataLine());
    for (std::size_t i = 0; i < 3 && i < w.size(); ++i)
        r.outputA[i] = IsNoFlag(w[i]);
    if (w.size() > 3 && !ReadIntWord(in, w[3], r.frequency, error))
        return {false, error};
    for (std::size_t i = 0; i < 7 && 4 + i < w.size(); ++i)
        r.outputB[i] = IsNoFlag(w[4 + i]);
    r.treatment = 1;
    if (w.size() > 11 && !ReadIntWord(in, w[11], r.treatment, error))
        return {false, error};

    if (roots) {
        w = DssatWords(in.ReadDataLine());
        int n = 0;
        if (!w.empty() && !ReadIntWord(in, w[0], n, error))
            return {false, error};
        if (n < 0)
            return {false, in.Where("the number of root layers " + w[0] + " is negative")};
        r.maxRootDepth = 200;
        r.exponent = 3;
        if (w.size() > 1 && !ReadFloatWord(in, w[1], r.maxRootDepth, error))
            return {false, error};
        if (w.size() > 2 && !ReadFloatWord(in, w[2], r.exponent, error))
            return {false, error};
        std::vector<float> values;
        // All n factors are asked for, even those past the 15 kept: with n = 18, kept is 15 and
        // values 15 to 17 are dropped.
        if (!in.ReadReals(n, values, error))
            return {false, error};
        // The layout holds 15 root layers; factors beyond them have no layer.
        const int kept = std::min(n, kMaxRootLayers);
        for (int i = 0; i < kept; ++i)
            r.growthFactors[std::size_t(i)] = values[std::size_t(i)];
        r.rootLayers = kept;
    }
    c = r;
    return {};
}

std::string FormatControlFile(const std::string& templateText, const DssatControl& c)
{
    ControlFileLines tmpl(templateText, "dssat.qvx");
    // Reals as the stream writes them, with more digits only where six
    // would read back as another value.
    const auto R = FloatToRoundTripStr;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Each call takes the next data line from the template, whatever k says, so the calls must run
    // 1, 2, 3 and once each.
    auto line = [&](int k) {
        std::string comments;
        tmpl.ReadDataLine(&comments); // the template's own values give way to ours
        out << comments;
        if (k == 1) {
            out << R(c.factors[0]) << "  " << R(c.factors[1]) << "  " << R(c.factors[2]) << "  " << R(c.factors[3]);
        } else if (k == 2) {
            for (int v : c.simulation)
                out << YesNoText(v) << "  ";
            out << (c.photosynthesis == 0 ? "C" : "L");
        } else {
            for (int v : c.outputA)
                out << YesNoText(v) << "  ";
            out << c.frequency << "  ";
            for (int v : c.outputB)
                out << YesNoText(v) << "  ";
            out << c.treatment;
        }
        out << '\n';
    };
    line(1);
    line(2);
    line(3);
    std::string comments;
    // An empty fourth data line is taken as a template without a root section, so the heading is
    // written out below.
    const bool hasRootLine = !tmpl.ReadDataLine(&comments).empty();
    out << comments;
    if (!hasRootLine) {
        out << nivor::kControlFileRule << "\n= ROOT DISTRIBUTION FUNCTIONAL LAYOUT\n= \n"
            << "= 1) NUMBER OF ROOT LAYERS, MAX ROOT DEPTH, GEOTROPISM EXPONENT\n= 2...) SOIL ROOT GROWTH FACTORS\n"
            << nivor::kControlFileRule << '\n';
    }
    const int n = std::clamp(c.rootLayers, 0, kMaxRootLayers);
    out << n << "  " << R(c.maxRootDepth) << "  " << R(c.exponent) << "  \n";
    for (int i = 0; i < n; ++i)
        out << R(c.growthFactors[std::size_t(i)]) << '\n';
    return out.str();
}

// For depths 15 and 30, z = 200 and b = 3, the layer's middle is 22.5, rest is 0.8875 and the
// factor about 0.699. With increasing depths, testing d >= z first keeps the middle shallower than
// z, so pow gets no negative base; it also gives 0 to the first two layers when z does not pass
// them.
void ComputeRootGrowthFactors(DssatControl& c, float z, float b)
{
    for (int i = 0; i < kMaxRootLayers; ++i) {
        const float d = c.depths[std::size_t(i)];
        float f = 0;
        if (d >= z) {
            f = 0;
        } else if (i < 2) {
            f = 1;
        } else {
            const float prev = c.depths[std::size_t(i - 1)];
            const float middle = prev + 0.5f * (d - prev);
            const float rest = 1.0f - middle / z;
            f = float(std::pow(double(rest), double(b)));
        }
        c.growthFactors[std::size_t(i)] = f;
    }
}

void FitRootLayersToSoil(DssatControl& c, int nodeCount, const float* z)
{
    if (nodeCount < 1)
        return;
    int i = std::min(1, nodeCount - 1);
    for (int j = 0; j < kMaxRootLayers; ++j) {
        // i carries over from layer to layer, which is why the node depths must increase. With
        // nodes 0, 10 and 40, layer 15 passes node 10, layer 30 passes none, and layer 45 reaches
        // the last node: its depth becomes 40 and rootLayers 4.
        while (z[i] <= c.depths[std::size_t(j)]) {
            if (i == nodeCount - 1) {
                c.depths[std::size_t(j)] = z[i];
                c.rootLayers = j + 1;
                return;
            }
            ++i;
        }
    }
    // Deeper than the layout reaches: the last layer takes the rest of the soil.
    c.depths[kMaxRootLayers - 1] = z[nodeCount - 1];
    c.rootLayers = kMaxRootLayers;
}
