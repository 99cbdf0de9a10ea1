#include "standins/engine/comparison.h"

#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nivor::standin {

namespace {

constexpr double kMissing = -99;
constexpr int kOutputs = 139;

bool Numbers(const std::string& line, std::vector<double>& out)
{
    out.clear();
    for (const std::string& w : Words(line)) {
        double v = 0;
        if (ParseDouble(w, v) != NumberStatus::Ok)
            return false;
        out.push_back(v);
    }
    return !out.empty();
}

// The Julian day of a row's day, month and year fields; -1 when they are no date.
int RowDay(const std::vector<double>& row, std::size_t at = 0)
{
    int d = 0, m = 0, y = 0;
    if (row.size() < at + 3 || !CheckedRoundToInt(row[at], d, 1, 31) || !CheckedRoundToInt(row[at + 1], m, 1, 12) ||
        !CheckedRoundToInt(row[at + 2], y, kMinDateYear, kMaxDateYear))
        return -1;
    return JulianDayNumber(d, m, y);
}

std::string DateFields(int jd)
{
    int d = 0, m = 0, y = 0;
    JulianDayToDate(jd, &d, &m, &y);
    return StrFormat(" %3d %3d %6d %4d", d, m, y, DayOfYear(d, m, y));
}

double Value(const std::vector<double>& row, std::size_t i) { return i < row.size() ? row[i] : kMissing; }

// Collects one compared variable's pairs and its file rows.
struct Compared {
    std::string name; // in the summary blocks
    std::vector<double> observed, simulated;
    void Add(double o, double s)
    {
        observed.push_back(o);
        simulated.push_back(s);
    }
};

std::string StatisticLines(const FitStatistics& f)
{
    return "         RMSE            R2    MEAN ERROR      N\n" +
           StrFormat(" %12.6g  %12.6g  %12.6g  %5d\n", f.rmse, f.r2, f.meanError, f.n);
}

class Builder {
public:
    Builder(const ObservedData& o, const SimulatedDays& d, const ComparisonFactors& f) : m_obs(o), m_days(d), m_f(f) {}

    std::string Run()
    {
        Tile();
        Scalar(5, "WATER TABLE (CM) ", "WaterTable", [this](int jd) { return 300 - 6 * Out(jd, 1) * m_f.soil; });
        Runoff();
        Scalar(7, "PLANT HEIGHT (CM)", "Height", [this](int jd) { return Out(jd, 61) * m_f.cultivar; });
        Et();
        Scalar(9, "LAI  (M2/M2)", "LAI", [this](int jd) { return Out(jd, 42) * m_f.cultivar; });
        Scalar(0, "PLANT HARVEST YIELD (KG/HA)", "Yield", [this](int jd) { return Out(jd, 43) * m_f.cultivar; });
        Scalar(1, "AG BIOMASS (KG/HA) ", "AGBiomass", [this](int jd) { return Out(jd, 40) * m_f.cultivar; });
        Scalar(2, "ABOVE GROUND N (KG N/HA) ", "AboveGroundN",
               [this](int jd) { return (Out(jd, 21) + Out(jd, 23)) * m_f.cultivar; });
        Scalar(3, "GRAIN N (KG N/HA) ", "GrainN", [this](int jd) { return Out(jd, 23) * m_f.cultivar; });
        Phenology();
        Layers();
        Summary("ROOT MEAN SQUARE ERRORS FOR THE COMPARED VARIABLES", [](const FitStatistics& f) { return f.rmse; });
        Summary("R SQUARED (R2) FOR THE COMPARED VARIABLES", [](const FitStatistics& f) { return f.r2; });
        return m_text;
    }

private:
    bool Simulated(int jd) const { return m_days.outputs.count(jd) > 0; }
    double Out(int jd, int k) const
    {
        const auto it = m_days.outputs.find(jd);
        return it == m_days.outputs.end() || std::size_t(k) >= it->second.size() ? 0.0 : it->second[std::size_t(k)];
    }
    double Sum(int k, int from, int to) const
    {
        double s = 0;
        for (auto it = m_days.outputs.lower_bound(from); it != m_days.outputs.end() && it->first <= to; ++it)
            s += std::size_t(k) < it->second.size() ? it->second[std::size_t(k)] : 0.0;
        return s;
    }

    void Section(const std::string& title, const char* columns, const std::string& rows, const Compared& c)
    {
        const FitStatistics f = Fit(c.observed, c.simulated);
        m_text += title + "\n" + " MEASURED AND SIMULATED ON THE DATES OF THE OBSERVED DATA FILE\n" + columns + "\n" +
                  " ----------------------------------------------------------------\n" + rows + "\n" +
                  StatisticLines(f) + "\n";
        m_fits.emplace_back(c.name, f);
    }

    void Scalar(int token, const std::string& title, const char* name, const std::function<double(int)>& sim)
    {
        const ObservedSection& s = m_obs.daily[std::size_t(token)];
        if (!s.present)
            return;
        Compared c{name, {}, {}};
        std::string rows;
        for (const auto& row : s.rows) {
            const int jd = RowDay(row);
            const double o = Value(row, 3);
            if (jd < 0 || !Simulated(jd) || o == kMissing)
                continue;
            const double v = sim(jd);
            rows += DateFields(jd) + StrFormat(" %12.4f %12.4f\n", o, v);
            c.Add(o, v);
        }
        Section(title, "   DD  MM   YYYY  DOY     OBSERVED    SIMULATED", rows, c);
    }

    void Et()
    {
        const ObservedSection& s = m_obs.daily[8];
        if (!s.present)
            return;
        Compared c{"ET", {}, {}};
        std::string rows;
        for (const auto& row : s.rows) {
            const int from = RowDay(row), to = RowDay(row, 3);
            const double o = Value(row, 6);
            if (from < 0 || to < from || !Simulated(from) || !Simulated(to) || o == kMissing)
                continue;
            const double v = Sum(83, from, to) * m_f.soil;
            int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
            JulianDayToDate(from, &d1, &m1, &y1);
            JulianDayToDate(to, &d2, &m2, &y2);
            rows += StrFormat(" %3d %3d %6d %3d %3d %6d %12.4f %12.4f\n", d1, m1, y1, d2, m2, y2, o, v);
            c.Add(o, v);
        }
        Section("ET (CM)", "   FROM (DD MM YYYY)   TO (DD MM YYYY)     OBSERVED    SIMULATED", rows, c);
    }

    // Tile flow and runoff rows: five observed/simulated pairs each.
    void Pairs(int token, const std::string& title, const char* prefix, const std::function<double(int, int)>& sim)
    {
        const ObservedSection& s = m_obs.daily[std::size_t(token)];
        if (!s.present)
            return;
        static const char* const kParts[5] = {"Water", "N", "Pest1", "Pest2", "Pest3"};
        Compared c[5];
        for (int k = 0; k < 5; ++k)
            c[k].name = std::string(prefix) + kParts[k];
        std::string rows;
        for (const auto& row : s.rows) {
            const int jd = RowDay(row);
            if (jd < 0 || !Simulated(jd))
                continue;
            rows += DateFields(jd);
            for (int k = 0; k < 5; ++k) {
                const double o = Value(row, std::size_t(3 + k)), v = sim(jd, k);
                rows += StrFormat(" %10.4f %10.4f", o, v);
                if (o != kMissing)
                    c[k].Add(o, v);
            }
            rows += "\n";
        }
        Section(title, "   DD  MM   YYYY  DOY    OBSERVED   SIMULATED (WATER, N, PESTICIDES 1-3)", rows, c[0]);
        for (int k = 1; k < 5; ++k)
            m_fits.emplace_back(c[k].name, Fit(c[k].observed, c[k].simulated));
    }

    void Tile()
    {
        const int first = m_days.outputs.empty() ? 0 : m_days.outputs.begin()->first;
        Pairs(4, "TTILE FLOW (CM/DAY) AND TILE N-PPM", "Tile", [this, first](int jd, int k) {
            if (k == 0)
                return Sum(9, first, jd) * m_f.soil; // accumulated since the first day
            if (k == 1)
                return 10 * Out(jd, 29) / (Out(jd, 9) + 0.01);
            return 0.1 * Out(jd, 46 + 5 * (k - 2)) / (1 + Out(jd, 9));
        });
    }

    void Runoff()
    {
        Pairs(6, "RUNOFF (CM/DAY) AND RUNOFF N-PPM", "Runoff", [this](int jd, int k) {
            if (k == 0)
                return Out(jd, 11) * m_f.soil;
            if (k == 1)
                return 2 + 0.05 * Out(jd, 98);
            return 0.1 * Out(jd, 46 + 5 * (k - 2));
        });
    }

    void Phenology()
    {
        const ObservedSection& s = m_obs.daily[10];
        if (!s.present)
            return;
        Compared c{"Emergence", {}, {}};
        std::string rows;
        for (const auto& row : s.rows) {
            const int planted = RowDay(row);
            if (planted < 0 || !Simulated(planted))
                continue;
            // Days after planting until the crop's stage reaches anthesis (1) and maturity (2).
            double sim[3] = {6 * m_f.cultivar, kMissing, kMissing};
            for (auto it = m_days.outputs.lower_bound(planted); it != m_days.outputs.end(); ++it) {
                const double stage = 2 * (it->second.size() > 44 ? it->second[44] : 0.0);
                for (int k = 1; k <= 2; ++k)
                    if (sim[k] == kMissing && stage >= k)
                        sim[k] = (it->first - planted) * m_f.cultivar;
            }
            rows += DateFields(planted);
            for (int k = 0; k < 3; ++k)
                rows += StrFormat(" %8.1f %8.1f", Value(row, std::size_t(3 + k)), sim[k]);
            rows += "\n";
            if (Value(row, 3) != kMissing)
                c.Add(Value(row, 3), sim[0]);
        }
        Section("PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)",
                "   DD  MM   YYYY  DOY  EMERGENCE (OBS SIM) FLOWERING (OBS SIM) MATURITY (OBS SIM)", rows, c);
    }

    // The layer's value at a depth, interpolated between the layers' centres.
    double AtDepth(int jd, double depth, double SimulatedDays::Layer::*field) const
    {
        const auto it = m_days.layers.find(jd);
        if (it == m_days.layers.end() || it->second.empty())
            return 0;
        const auto& ls = it->second;
        if (depth <= ls.front().depth)
            return ls.front().*field;
        for (std::size_t i = 1; i < ls.size(); ++i)
            if (depth <= ls[i].depth) {
                const double t = (depth - ls[i - 1].depth) / (ls[i].depth - ls[i - 1].depth);
                return ls[i - 1].*field + t * (ls[i].*field - ls[i - 1].*field);
            }
        return ls.back().*field;
    }

    double LayerValue(int token, int jd, double depth) const
    {
        using L = SimulatedDays::Layer;
        const double water = AtDepth(jd, depth, &L::water) * m_f.soil;
        const double no3 = AtDepth(jd, depth, &L::no3) * m_f.soil;
        static const double kPools[5] = {300, 100, 500, 2000, 8000}; // ug C/g soil
        if (token == 0)
            return water;
        if (token >= 1 && token <= 5)
            return kPools[token - 1] * std::exp(-depth / 50) * m_f.soil;
        if (token == 6)
            return no3;
        if (token == 7)
            return 0.5 + 0.25 * no3;
        if (token >= 8 && token <= 16) {
            const int p = (token - 8) / 3, kind = (token - 8) % 3;
            const double total = 0.5 * Out(jd, 46 + 5 * p) * std::exp(-depth / 10);
            return kind == 0 ? 0.8 * total : kind == 1 ? 0.002 * total / std::max(water, 0.05) : total;
        }
        if (token == 17)
            return AtDepth(jd, depth, &L::temp);
        if (token == 18)
            return 0.02 * std::exp(-depth / 60) * m_f.soil;
        if (token == 19)
            return -50 * std::exp(8 * (0.3 - water));
        if (token == 20)
            return 0.002 * no3;
        if (token == 21)
            return 0.001 * no3;
        return 0.0005 * water * 100; // CH4
    }

    void Layers()
    {
        // Token -> the variable's name in the file; "" = not compared. Those
        // without a profile total are marked by a leading '-'.
        static const char* const kCodes[kObservedLayerTokens] = {
            "SWC",   "SRP",   "FRP",   "FHP",  "IHP",   "SHP",   "NO3N", "NH4N", "P1AD",  "P1SLN", "P1TOT", "P2AD",
            "P2SLN", "P2TOT", "P3AD",  "P3SLN", "P3TOT", "-ST",  "-SOC", "-SP",  "N2O",   "NxO",   "CH4",  ""};
        for (int t = 0; t < kObservedLayerTokens; ++t) {
            const ObservedSection& s = m_obs.layer[std::size_t(t)];
            std::string code = kCodes[t];
            if (!s.present || code.empty())
                continue;
            const bool profile = code[0] != '-';
            if (!profile)
                code.erase(0, 1);
            // Rows by date, then depth.
            std::map<int, std::map<double, double>> byDate;
            for (const auto& row : s.rows) {
                const int jd = RowDay(row);
                const double depth = Value(row, 3), o = Value(row, 4);
                if (jd >= 0 && Simulated(jd) && o != kMissing && std::isfinite(depth))
                    byDate[jd][depth] = o;
            }
            Compared layer{code, {}, {}}, total{code + "_Profile", {}, {}};
            std::string rows, totals;
            for (const auto& [jd, depths] : byDate) {
                double so = 0, ss = 0;
                int i = 0;
                for (const auto& [depth, o] : depths) {
                    const double v = LayerValue(t, jd, depth);
                    rows += DateFields(jd) + StrFormat(" %8s %4d %12.4f %12.4f\n", StrFormat("%g", depth).c_str(), ++i, o, v);
                    layer.Add(o, v);
                    so += o, ss += v;
                }
                rows += "\n";
                totals += DateFields(jd) + StrFormat(" %12.4f %12.4f\n", so, ss);
                total.Add(so, ss);
            }
            if (!rows.empty())
                rows.pop_back(); // the section's own empty line closes the last block
            Section(StrFormat("COMPARED CONCENTRATION OF %-6s BY LAYER", code.c_str()),
                    "   DD  MM   YYYY  DOY    DEPTH  NO.     OBSERVED    SIMULATED", rows, layer);
            if (profile)
                Section(StrFormat("TOTAL AMOUNT OF  %-8sIN THE PROFILE", code.c_str()),
                        "   DD  MM   YYYY  DOY     OBSERVED    SIMULATED", totals, total);
        }
    }

    void Summary(const char* title, double (*pick)(const FitStatistics&))
    {
        std::string names, values;
        for (const auto& [name, f] : m_fits) {
            names += " " + name;
            values += StrFormat(" %.6g", pick(f));
        }
        m_text += std::string(title) + "\n ----------------------------------------------------------------\n" + names +
                  "\n" + values + "\n\n";
    }

    const ObservedData& m_obs;
    const SimulatedDays& m_days;
    ComparisonFactors m_f;
    std::vector<std::pair<std::string, FitStatistics>> m_fits;
    std::string m_text;
};

// Numbers of a text's data lines (not "=" comments).
std::vector<double> DataNumbers(const std::string& text, std::size_t skipColumns = 0)
{
    std::vector<double> out;
    for (const std::string& line : SplitLines(text)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '=' || t[0] == '*' || t[0] == '!' || line.size() <= skipColumns)
            continue;
        for (const std::string& w : Words(line.substr(skipColumns))) {
            double v = 0;
            if (ParseDouble(w, v) == NumberStatus::Ok && std::isfinite(v))
                out.push_back(v);
        }
    }
    return out;
}

} // namespace

SimulatedDays ReadSimulatedDays(const std::string& analysisText, const std::string& profileText, int beginYear)
{
    SimulatedDays out;
    std::vector<double> v;
    for (const std::string& line : SplitLines(analysisText)) {
        // Day rows: the time as year.ddd, then the outputs.
        if (!Numbers(line, v) || v.size() != std::size_t(kOutputs))
            continue;
        int year = 0, doy = 0;
        if (!CheckedFloatToInt(v[0], year, kMinDateYear, kMaxDateYear) ||
            !CheckedRoundToInt((v[0] - year) * 1000, doy, 1, 366))
            continue;
        out.outputs[JulianDayNumber(1, 1, year) + doy - 1] = v;
    }
    const int jan1 = JulianDayNumber(1, 1, beginYear);
    for (const std::string& line : SplitLines(profileText)) {
        int day = 0;
        if (Numbers(line, v) && v.size() == 5 && CheckedRoundToInt(v[0], day, 1, 4000000))
            out.layers[jan1 + day - 1].push_back({v[1], v[2], v[3], v[4]});
    }
    return out;
}

ComparisonFactors DeriveComparisonFactors(const std::string& nivorText, const std::vector<std::string>& cultivarTexts)
{
    ComparisonFactors f;
    double sum = 0;
    int n = 0;
    for (double x : DataNumbers(nivorText))
        if (x > 0 && x < 1)
            sum += x, ++n;
    // The mean soil fraction (porosity, texture, water contents), 0.3 for a loam.
    f.soil = 1 + 0.8 * ((n ? sum / n : 0.3) - 0.3);
    // Cultivar lines hold their coefficients from column 32 on.
    double logs = 0;
    int m = 0;
    for (const std::string& text : cultivarTexts)
        for (double x : DataNumbers(text, 31))
            logs += std::log1p(std::fabs(x)), ++m;
    if (m > 0)
        f.cultivar = std::exp(0.1 * (logs / m - 3));
    return f;
}

FitStatistics Fit(const std::vector<double>& observed, const std::vector<double>& simulated)
{
    FitStatistics f;
    std::vector<std::pair<double, double>> p;
    for (std::size_t i = 0; i < observed.size() && i < simulated.size(); ++i)
        if (observed[i] != kMissing && std::isfinite(observed[i]) && std::isfinite(simulated[i]))
            p.emplace_back(observed[i], simulated[i]);
    f.n = int(p.size());
    if (p.empty())
        return f;
    double so = 0, ss = 0, se = 0, se2 = 0;
    for (const auto& [o, s] : p)
        so += o, ss += s, se += s - o, se2 += (s - o) * (s - o);
    const double n = double(p.size()), mo = so / n, ms = ss / n;
    f.rmse = std::sqrt(se2 / n);
    f.meanError = se / n;
    double cov = 0, vo = 0, vs = 0;
    for (const auto& [o, s] : p)
        cov += (o - mo) * (s - ms), vo += (o - mo) * (o - mo), vs += (s - ms) * (s - ms);
    f.r2 = vo > 0 && vs > 0 ? cov * cov / (vo * vs) : kMissing;
    return f;
}

std::string BuildComparisonText(const ObservedData& observed, const SimulatedDays& days,
                                const ComparisonFactors& factors)
{
    return Builder(observed, days, factors).Run();
}

} // namespace nivor::standin
