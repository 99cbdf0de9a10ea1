// The par2par files that derive the engine's soil, macropore, nutrient and pesticide values from
// the estimated ones, the model-input template "qvdat.tpl", and the default Brooks-Corey method.

#include "estimation/pestfilewriter.h"
#include "estimation/pestparametertables.h"
#include "shared/words.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/commenttemplate.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/pestsettings.h"
#include "shared/strformat.h"

#include <map>

namespace {

const char kPhysicalTitle[] = "SOIL HORIZON PHYSICAL PROPERTIES";

std::string NivorDatPath(const CPestFileWriter& w)
{
    return nivor::FindPathNoCase(w.ScenarioPath("nivor.dat"));
}

// The 0-based line of the first horizon's name in the soil physical properties of "nivor.dat",
// whose title stands on line `title`. The engine input writes the title among the section's
// comment lines (those that begin with "="), then two lines per horizon: its name, then its
// values with the input method first. A name is any text, so the lines are known by their
// place: the first horizon's name is the first line after the comments, or the last of them
// when the scenario names that horizon with a leading "=" and that line holds the name.
std::size_t FirstHorizonLine(const std::vector<std::string>& lines, std::size_t title, const CMasterp& site)
{
    std::size_t i = title + 1;
    while (i < lines.size() && CommentTemplate::IsComment(lines[i]))
        ++i;
    const std::string name = RecordText(site.horizonName[0]);
    if (CommentTemplate::IsComment(name) && i > title + 1 && lines[i - 1] == name)
        return i - 1;
    return i;
}

// "horizon 2 ("Clay loam")": how a message names a horizon (0-based h).
std::string HorizonLabel(const CMasterp& site, int h)
{
    return "horizon " + std::to_string(h + 1) + " (\"" + RecordText(site.horizonName[h]) + "\")";
}

// A file of the options' folder, where the options put it.
std::string OptionsFolderPath(const CPestFileWriter& w, const SoilTemplateOptions& o, const std::string& name)
{
    const std::string relative = o.folder + "/" + name;
    return o.folderRoot.empty() ? w.ScenarioPath(relative) : nivor::JoinPath(o.folderRoot, relative);
}

// The two par2par files side by side.
struct Pair {
    std::string t, i;
    void Both(const std::string& line)
    {
        t += line + "\n";
        i += line + "\n";
    }
    // A parameter PEST adjusts: a marker in the template, the value in the input file.
    void Marker(const std::string& name, const std::string& value, const char* equals = " = ")
    {
        t += name + equals + "@" + name + "    @\n";
        i += name + " = " + value + "\n";
    }
};

// What the "* parameter data" lines of the par2par pair are made from.
struct Par2ParSource {
    const SoilTemplateOptions& o;
    const CMasterp& p;
    int bc; // the default Brooks-Corey method: 1 gives the retention values 0

    template <class Write>
    void PerHorizon(Write&& write) const
    {
        for (int h = 0; h < p.HorizonCount(); ++h)
            write(h, std::to_string((h + 1) % 10));
    }
};


// The one-parameter model (WC15BarOption 2) derives the 15-bar water content and the
// retention curve from the 1/3-bar one alone. A fitted 15-bar value wins over it: the pages
// disable the option while 15 bar is fitted, and par2par keeps the last of two assignments,
// so a formula after the marker would hide the fitted value from the engine.
bool OneParameterModel(const SoilTemplateOptions& o)
{
    return o.wc15BarOption == 2 && !o.wc15BarMarker;
}

// Water contents at 1/3 and 15 bar.
void WaterContentLines(const Par2ParSource& in, Pair& out)
{
    const SoilTemplateOptions& o = in.o;
    const CMasterp& p = in.p;
    in.PerHorizon([&](int h, const std::string& n) {
        if (o.wc3BarMarker)
            out.Marker("wc3bar_" + n, PestNumber(p.soilhp[h][6]));
        else
            out.Both("wc3bar_" + n + " = " + PestNumber(p.soilhp[h][6]));
    });
    in.PerHorizon([&](int h, const std::string& n) {
        const std::string name = "wc15bar_" + n;
        if (o.wc15BarMarker)
            out.Marker(name, PestNumber(p.soilhp[h][8]));
        else if (OneParameterModel(o))
            return;
        else if (in.bc == 1)
            out.Both(name + " = 0");
        else if (o.wc15BarOption == 1)
            out.Both(name + " = " + PestNumber(o.wc15BarPercent / 100) + "*wc3bar_" + n);
        else
            out.Both(name + " = " + PestNumber(p.soilhp[h][8]));
    });
}

// Infiltration and macropores: the fitted ones, and what total macroporosity is derived from.
void MacroporeLines(const Par2ParSource& in, Pair& out)
{
    const SoilTemplateOptions& o = in.o;
    const CMasterp& p = in.p;
    if (o.fitExpr)
        out.Marker("expr", PestNumber(p.xpresf));
    if (o.fitEli)
        out.Marker("eli", PestNumber(p.effwr));
    if (o.fitChc)
        out.Marker("chc", PestNumber(p.crustk));
    if (o.fitLhg)
        out.Marker("lhg", PestNumber(p.hydgrad));
    const double radius = p.mcpor[0][1];
    const double density = MacroporeDensity(p);
    if (o.fitMacrad)
        out.Marker("macrad", PestNumber(radius));
    if (o.fitMacden) {
        out.Marker("macden", PestNumber(density));
        if (!o.fitMacrad)
            out.Both("macrad = " + PestNumber(radius));
    } else if (o.fitMacrad) {
        out.Both("macden = " + PestNumber(density));
    }
    if (o.fitMacden || o.fitMacrad)
        out.Both("tmac = 0.5*macden*macrad*macrad*3.14159");
}

// The fitted nutrient constants, in the template's order.
void NutrientLines(const Par2ParSource& in, const CPestSettings& s, Pair& out)
{
    if (!in.o.nutrients)
        return;
    static const char* const order[] = {"stoi",  "ftof",  "ftoi",  "itos",     "itof",    "stof", "nh3vol",
                                        "nitri", "denit", "hurea", "nitfrn2o", "methane", "srp",  "frp",
                                        "fsh",   "ish",   "ssh",   "efden1",   "efden2"};
    for (const char* name : order)
        for (const NutrientParameter& q : NutrientParameters())
            if (std::string(q.name) == name && s.*q.fit)
                out.Marker(name, PestNumber(q.value(in.p)));
}

// Bulk density, residual and saturated water content, porosity, pore-size index and bubbling
// pressure.
void RetentionLines(const Par2ParSource& in, Pair& out)
{
    const SoilTemplateOptions& o = in.o;
    const CMasterp& p = in.p;
    const int bc = in.bc;
    in.PerHorizon([&](int h, const std::string& n) {
        if (o.fitBulkDensity)
            out.Marker("bd_" + n, PestNumber(p.soilpp[h][2]));
        else
            out.Both("bd_" + n + " = " + PestNumber(p.soilpp[h][2]));
    });
    in.PerHorizon([&](int h, const std::string& n) {
        out.Both("wr_" + n + " = " + (bc == 1 ? std::string("0") : PestNumber(p.soilhp[h][4])));
    });
    in.PerHorizon([&](int, const std::string& n) { out.Both("por_" + n + " = 1-(bd_" + n + "/2.65)"); });
    in.PerHorizon([&](int, const std::string& n) { out.Both("ws_" + n + " = " + (bc == 1 ? "0" : "1*por_" + n)); });
    in.PerHorizon([&](int h, const std::string& n) {
        // An estimated value always reaches a template, whatever the method.
        if (!o.deriveA2 && o.fitA2)
            out.Marker("a2_" + n, PestNumber(p.soilhp[h][1]));
        else if (bc == 1)
            out.Both("a2_" + n + " = 0");
        else if (o.deriveA2 && OneParameterModel(o))
            out.Both("a2_" + n + " = ((log(wc3bar_" + n + "-wr_" + n + ")+0.67)/(log(333)+0.52))*(-1.0)");
        else if (o.deriveA2)
            out.Both("a2_" + n + " = log((wc3bar_" + n + "-wr_" + n + ")/(wc15bar_" + n + "-wr_" + n +
                     "))/log(15000.0/333.0)");
        else
            out.Both("a2_" + n + " = " + PestNumber(p.soilhp[h][1]));
    });
    in.PerHorizon([&](int h, const std::string& n) {
        if (!o.deriveS2 && o.fitS2)
            out.Marker("s2_" + n, PestNumber(p.soilhp[h][0]));
        else if (bc == 1)
            out.Both("s2_" + n + " = 0");
        else if (o.deriveS2 && OneParameterModel(o))
            out.Both("s2_" + n + " = (((wc3bar_" + n + "-wr_" + n + ")*333^a2_" + n + ")/(ws_" + n + "-wr_" + n +
                     "))^(1.0/a2_" + n + ")");
        else if (o.deriveS2)
            out.Both("s2_" + n + " = exp((log((wc3bar_" + n + "-wr_" + n + ") * 333^a2_" + n + ") - log(ws_" + n +
                     "-wr_" + n + "))/a2_" + n + ")");
        else
            out.Both("s2_" + n + " = " + PestNumber(p.soilhp[h][0]));
    });
}

// Saturated and lateral conductivity, s1, n2 and c2.
void ConductivityLines(const Par2ParSource& in, Pair& out)
{
    const SoilTemplateOptions& o = in.o;
    const CMasterp& p = in.p;
    const int bc = in.bc;
    in.PerHorizon([&](int h, const std::string& n) {
        const std::string ksat = PestNumber(p.soilhp[h][3]);
        if (o.fitKsat) {
            out.Marker("c1_" + n, ksat);
        } else if (o.ksatOption == 1 || o.ksatOption == 2) {
            const std::string base = bc == 1 ? "por_" : "ws_";
            out.t += "c1_" + n + (o.ksatOption == 1 ? " = 509.4*(" : " = 764.5*(") + base + n + "-wc3bar_" + n +
                     (o.ksatOption == 1 ? ")^3.633\n" : ")^3.288\n");
            out.i += "c1_" + n + " = " + ksat + "\n";
        } else {
            // Any other option keeps the stored value: the template of "nivor.dat" always needs c1.
            out.Both("c1_" + n + " = " + ksat);
        }
    });
    in.PerHorizon([&](int h, const std::string& n) {
        if (o.fitLateralKsat) {
            out.Marker("lKs_" + n, PestNumber(LateralKsat(p, h)));
        } else if (o.lateralKsatOption == 0) {
            out.t += "lKs_" + n + " = c1_" + n + "\n";
            out.i += "lKs_" + n + " = " + PestNumber(p.soilhp[h][3]) + "\n";
        } else {
            out.Both("lKs_" + n + " = " + PestNumber(LateralKsat(p, h)));
        }
    });
    in.PerHorizon([&](int h, const std::string& n) {
        if (bc == 1)
            out.Both("s1_" + n + " = 0");
        else if (o.deriveS1)
            out.Both("s1_" + n + " = s2_" + n);
        else
            out.Both("s1_" + n + " = " + PestNumber(p.soilhp[h][9]));
    });
    in.PerHorizon([&](int, const std::string& n) { out.Both("n2_" + n + " = " + (bc == 1 ? "0" : "2+3*a2_" + n)); });
    in.PerHorizon([&](int h, const std::string& n) {
        const std::string n1 = FloatToRoundTripStr(p.soilhp[h][11]);
        out.Both("c2_" + n + " = " +
                 (bc == 1 ? "0" : "c1_" + n + " * ((s1_" + n + ")^(n2_" + n + "-(" + n1 + ")))"));
    });
}

// Water contents that follow from the retention curve: 15 bar under option 2, and 1/10 bar.
void DerivedWaterContentLines(const Par2ParSource& in, Pair& out)
{
    const SoilTemplateOptions& o = in.o;
    const CMasterp& p = in.p;
    auto retention = [&](int h, const std::string& n, const char* head) {
        const std::string a1 = FloatToRoundTripStr(p.soilhp[h][12]);
        return "wr_" + n + "+(((ws_" + n + "-wr_" + n + "-((" + a1 + ")*s2_" + n + "))*s2_" + n +
               "^(a2_" + n + "))*(" + head + "^(-a2_" + n + ")))";
    };
    if (OneParameterModel(o))
        in.PerHorizon([&](int h, const std::string& n) { out.Both("wc15bar_" + n + " = " + retention(h, n, "15000")); });
    in.PerHorizon([&](int h, const std::string& n) {
        if (in.bc == 1)
            out.Both("wc10bar_" + n + " = 0");
        else if (o.deriveS2)
            out.Both("wc10bar_" + n + " = " + retention(h, n, "100"));
        else
            out.Both("wc10bar_" + n + " = " + PestNumber(p.soilhp[h][7]));
    });
}

// The calibrated pesticides' seven values each.
void PesticideLines(const Par2ParSource& in, Pair& out)
{
    const CMasterp& p = in.p;
    for (int k = 0; k < p.PesticideCount(); ++k) {
        if (!in.o.pesticides[k])
            continue;
        const std::string n = std::to_string(k + 1);
        out.Marker("dpfp_" + n, PestNumber(p.dyield[k]));
        out.Marker("koc_" + n, PestNumber(p.xkoc[k]));
        out.Marker("splh_" + n, PestNumber(p.halfssb[k]));
        out.Marker("ssah_" + n, PestNumber(p.halfsb[k]));
        out.Marker("ssbh_" + n, PestNumber(p.halfssa[k]));
        out.Marker("aero_" + n, PestNumber(p.halfsa[k]));
        out.Marker("anaero_" + n, PestNumber(p.halfsn[k]), " =  ");
    }
}

} // namespace

int CPestFileWriter::ReadBrooksCoreyMethods()
{
    const std::string path = NivorDatPath(*this);
    std::vector<std::string> lines;
    const nivor::FileResult read =
        path.empty() ? nivor::FileResult{false, ScenarioPath("nivor.dat") + ": the file does not exist"}
                     : nivor::ReadTextLines(path, lines);
    if (!read.ok) {
        nivor::Notify("Error: Couldn't open file " + read.error + "\nDefault Brooks-Corey method cannot be determined",
                      nivor::NotifyIcon::Error);
        return 0;
    }
    std::size_t title = 0;
    while (title < lines.size() && lines[title].find(kPhysicalTitle) == std::string::npos)
        ++title;
    if (title >= lines.size())
        return 0;
    // The method heads the line after the first horizon's name, which may hold "=" anywhere.
    for (std::size_t j = FirstHorizonLine(lines, title, Site()) + 1; j < lines.size(); ++j) {
        const auto words = SplitWords(lines[j], " ");
        for (const std::string& word : words) {
            int method = 0;
            return ParseLeadingInt(word, method) == NumberStatus::Ok ? method : 0;
        }
    }
    return 0;
}

SoilTemplateOptions SoilTemplateOptionsFrom(const CPestSettings& s)
{
    SoilTemplateOptions o;
    o.wc3BarMarker = s.FitWC3Bar;
    o.wc15BarMarker = s.FitWC15Bar;
    o.deriveA2 = o.deriveS2 = o.deriveS1 = s.FitWC3Bar || s.FitWC15Bar;
    o.fitA2 = s.FitPoreSizeIndex;
    o.fitS2 = s.FitBubblingPressure;
    o.fitBulkDensity = s.FitBulkDensity;
    o.fitKsat = s.FitKsat;
    o.fitLateralKsat = s.FitLateralKsat;
    o.fitExpr = s.Fit_expr;
    o.fitEli = s.Fit_eli;
    o.fitChc = s.Fit_chc;
    o.fitLhg = s.Fit_lhg;
    o.fitMacrad = s.Fit_macrad;
    o.fitMacden = s.Fit_macden;
    o.wc15BarOption = s.WC15BarOption;
    o.ksatOption = s.KsatOption;
    o.lateralKsatOption = s.LateralKsatOption;
    o.wc15BarPercent = s.WC15BarPercent;
    o.nutrients = s.CalibrateNutrients;
    for (int k = 0; k < 3; ++k)
        o.pesticides[k] = s.CalibratePesticide[k];
    return o;
}

PestResult CPestFileWriter::WritePar2ParFiles()
{
    SoilTemplateOptions o = SoilTemplateOptionsFrom(Settings());
    o.folder = PestName();
    return WritePar2ParFiles(o);
}

PestResult CPestFileWriter::WriteModelInputTemplate()
{
    SoilTemplateOptions o = SoilTemplateOptionsFrom(Settings());
    o.folder = PestName();
    return WriteModelInputTemplate(o);
}

PestResult CPestFileWriter::WritePar2ParFiles(const SoilTemplateOptions& o)
{
    const Par2ParSource in{o, Site(), ReadBrooksCoreyMethods()};
    Pair out;
    out.t = "ptf @\n* parameter data\n";
    out.i = "* parameter data\n";
    WaterContentLines(in, out);
    MacroporeLines(in, out);
    NutrientLines(in, Settings(), out);
    RetentionLines(in, out);
    ConductivityLines(in, out);
    DerivedWaterContentLines(in, out);
    PesticideLines(in, out);
    const std::string model = NivorDatPath(*this);
    out.Both("* template and model input data");
    out.Both("\"./" + o.folder + "/qvdat.tpl\"    \"./" + (model.empty() ? std::string("nivor.dat") : nivor::PathName(model)) +
             "\"");

    for (const auto& [name, text] : {std::pair<const char*, const std::string*>{"par2par.tpl", &out.t},
                                     {"par2par.in", &out.i}}) {
        const nivor::FileResult written = nivor::WriteFileAtomic(OptionsFolderPath(*this, o, name), *text);
        if (!written.ok)
            return Fail(std::string("Error: Couldn't write ") + name + "\n" + written.error);
    }
    return {};
}

namespace {

// Walks "nivor.dat" line by line while "qvdat.tpl" is written; a section that is missing or
// ends early stops the template with a message instead of markers past the end.
class TemplateBuilder {
public:
    explicit TemplateBuilder(const std::vector<std::string>& lines) : m_lines(lines) {}

    std::string out = "ptf @\n";
    std::string error;

    bool Has() const { return m_at < m_lines.size(); }
    const std::string& Current() const { return m_lines[m_at]; }
    bool IsComment() const { return Has() && !Current().empty() && Current()[0] == '='; }

    bool Need(const char* section)
    {
        if (Has())
            return true;
        if (error.empty())
            error = std::string("Error: nivor.dat ends inside its \"") + section +
                    "\" section.\nqvdat.tpl was not written.";
        return false;
    }
    void Copy()
    {
        out += Current() + "\n";
        ++m_at;
    }
    // Copies the current line of the section; false (with the message) at the file's end.
    bool CopyNeeded(const char* section)
    {
        if (!Need(section))
            return false;
        Copy();
        return true;
    }
    void Skip() { ++m_at; }
    void CopyComments()
    {
        while (IsComment())
            Copy();
    }
    void CopyWhileEquals()
    {
        while (Has() && !Current().empty() && Current().find('=') != std::string::npos)
            Copy();
    }
    // Copies lines up to the one holding the title; that line stays current.
    bool CopyUntil(const std::string& title)
    {
        while (Has() && Current().find(title) == std::string::npos)
            Copy();
        if (Has())
            return true;
        error = "Error: nivor.dat has no \"" + title + "\" section.\nqvdat.tpl was not written.";
        return false;
    }
    // Writes the current line token by token, each followed by the separator unless replaced.
    // `owner` names what the line belongs to in a refusal ("horizon 2 (\"Clay\"): ").
    bool Replace(const std::string& separator, const std::map<int, std::string>& markers, const char* section,
                 const std::string& owner = {})
    {
        if (!Need(section))
            return false;
        const auto tokens = SplitWords(Current(), " ");
        if (!markers.empty() && markers.rbegin()->first >= static_cast<int>(tokens.size())) {
            Refuse(owner + "expected at least " + std::to_string(markers.rbegin()->first + 1) + " values in the \"" +
                   section + "\" section");
            return false;
        }
        for (int k = 0; k < static_cast<int>(tokens.size()); ++k) {
            const auto it = markers.find(k);
            out += it != markers.end() ? it->second : tokens[k] + separator;
        }
        out += "\n";
        ++m_at;
        return true;
    }
    // Refuses the template at the current line for `what`.
    void Refuse(const std::string& what)
    {
        error = "nivor.dat:" + std::to_string(m_at + 1) + ": " + what + ".\nqvdat.tpl was not written.";
    }
    void Write(const std::string& text)
    {
        out += text + "\n";
        ++m_at;
    }
    void CopyRest()
    {
        while (Has())
            Copy();
    }
    std::size_t Line() const { return m_at; }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    const std::vector<std::string>& m_lines;
    std::size_t m_at = 0;
};

std::string Padded(const std::string& name, std::size_t width, const std::string& after)
{
    std::string marker = "@" + name;
    if (marker.size() < width - 1)
        marker.append(width - 1 - marker.size(), ' ');
    return marker + "@" + after;
}

std::string HorizonNumber(int h)
{
    return std::to_string((h + 1) % 10);
}

// Soil horizon physical and hydraulic properties: bulk density and porosity, then the
// hydraulic lines of each horizon. The horizons' lines are known by their place, whatever a
// name holds; a line that is not what its place calls for stops the template, naming the
// horizon, so that no marker lands on another value.
bool HorizonSection(TemplateBuilder& b, const CMasterp& site)
{
    const int horizons = site.HorizonCount();
    if (!b.CopyUntil(kPhysicalTitle))
        return false;
    const std::size_t first = FirstHorizonLine(b.Lines(), b.Line(), site);
    while (b.Has() && b.Line() < first)
        b.Copy();
    for (int h = 0; h < horizons; ++h) {
        if (!b.CopyNeeded(kPhysicalTitle))
            return false;
        if (!b.Need(kPhysicalTitle))
            return false;
        const std::string owner = HorizonLabel(site, h) + ": ";
        const auto values = SplitWords(b.Current(), " ");
        int method = 0;
        if (values.size() < 4 || ParseInt(values[0], method) != NumberStatus::Ok) {
            b.Refuse(owner + "expected its input method, particle density, bulk density and porosity in the \"" +
                     std::string(kPhysicalTitle) + "\" section, found \"" + b.Current() + "\"");
            return false;
        }
        const std::string n = HorizonNumber(h);
        if (!b.Replace("  ", {{2, Padded("bd_" + n, 14, "  ")}, {3, Padded("por_" + n, 14, "  ")}}, kPhysicalTitle,
                       owner))
            return false;
    }
    b.CopyComments();
    for (int h = 0; h < horizons; ++h) {
        const std::string n = HorizonNumber(h);
        const std::string owner = HorizonLabel(site, h) + ": ";
        std::map<int, std::string> first;
        int k = 1;
        for (const char* name : {"s2_", "a2_", "n2_", "c1_", "wr_", "ws_"})
            first[k++] = Padded(name + n, 14, "  ");
        if (!b.Replace("  ", first, kPhysicalTitle, owner) ||
            !b.Replace("  ", {{0, Padded("wc3bar_" + n, 15, "  ")}, {1, Padded("wc10bar_" + n, 16, "  ")},
                              {2, Padded("wc15bar_" + n, 16, "  ")}, {3, Padded("s1_" + n, 14, "  ")},
                              {4, Padded("c2_" + n, 14, "  ")}},
                       kPhysicalTitle, owner) ||
            !b.Need(kPhysicalTitle))
            return false;
        b.Write(Padded("lKs_" + n, 14, ""));
    }
    return b.CopyNeeded(kPhysicalTitle);
}

// Crust conductivity and lateral gradient.
bool InfiltrationSection(TemplateBuilder& b, const SoilTemplateOptions& o)
{
    if (!o.fitChc && !o.fitLhg)
        return true;
    const char title[] = "M A C R O P O R E  and  I N F I L T R A T I O N ";
    if (!b.CopyUntil(title))
        return false;
    b.CopyWhileEquals();
    std::map<int, std::string> markers;
    if (o.fitChc)
        markers[1] = " @chc         @ ";
    if (o.fitLhg)
        markers[15] = " @lhg         @ ";
    return b.Replace(" ", markers, title) && b.CopyNeeded(title);
}

// Macropores: express fraction, wetting thickness, then per horizon total macroporosity and radius.
bool MacroporeSection(TemplateBuilder& b, const SoilTemplateOptions& o, int horizons)
{
    if (!o.fitMacden && !o.fitMacrad && !o.fitEli && !o.fitExpr)
        return true;
    const char title[] = "macropore information";
    if (!b.CopyUntil(title))
        return false;
    b.CopyWhileEquals();
    if (!b.Need(title))
        return false;
    if (o.fitExpr) {
        const auto t = SplitWords(b.Current(), " ");
        if (t.size() < 2) {
            b.error = "nivor.dat:" + std::to_string(b.Line() + 1) +
                      ": expected at least 2 values in the \"macropore information\" section.\nqvdat.tpl was not "
                      "written.";
            return false;
        }
        b.Write(t[0] + " " + t[1] + " @expr        @");
    } else {
        b.Copy();
    }
    if (!b.Need(title))
        return false;
    if (o.fitEli) {
        const auto t = SplitWords(b.Current(), " ");
        b.Write("@eli         @ " + (t.size() > 1 ? t[1] : std::string()));
    } else {
        b.Copy();
    }
    for (int h = 0; h < horizons; ++h) {
        if (!b.Need(title))
            return false;
        const std::string& line = b.Current();
        std::size_t pos = 0;
        std::string fields[2];
        for (std::string& field : fields) {
            while (pos < line.size() && line[pos] == ' ')
                ++pos;
            const std::size_t start = pos;
            while (pos < line.size() && line[pos] != ' ')
                ++pos;
            field = line.substr(start, pos - start);
        }
        const std::string rest = pos < line.size() ? line.substr(pos + 1) : std::string();
        b.Write(((o.fitMacden || o.fitMacrad) ? std::string("@tmac        @ ") : fields[0] + " ") +
                (o.fitMacrad ? std::string("@macrad      @ ") : fields[1] + " ") + rest);
    }
    return true;
}

// Copies the current line, or replaces its fields by `markers` when `calibrated`.
bool PesticideLine(TemplateBuilder& b, bool calibrated, const std::map<int, std::string>& markers, const char* title)
{
    if (calibrated)
        return b.Replace(" ", markers, title);
    return b.CopyNeeded(title);
}

// Pesticides: daughter-product fraction and Koc.
bool PesticideSection(TemplateBuilder& b, const SoilTemplateOptions& o, int pesticides)
{
    if (!o.pesticideSections)
        return true;
    const char title[] = "P E S T I C I D E S ";
    if (!b.CopyUntil(title))
        return false;
    b.CopyComments();
    if (!b.CopyNeeded(title))
        return false;
    for (int k = 0; k < pesticides; ++k) {
        const std::string m = std::to_string(k + 1);
        if (!b.CopyNeeded(title))
            return false;
        if (!PesticideLine(b, o.pesticides[k], {{4, Padded("dpfp_" + m, 15, " ")}}, title))
            return false;
        for (int extra = 0; extra < 2; ++extra) {
            if (!b.CopyNeeded(title))
                return false;
        }
        if (!PesticideLine(b, o.pesticides[k], {{3, Padded("koc_" + m, 15, " ")}}, title))
            return false;
    }
    return true;
}

// Degradation half-lives.
bool HalfLifeSection(TemplateBuilder& b, const SoilTemplateOptions& o, int pesticides)
{
    if (!o.pesticideSections)
        return true;
    const char title[] = "Degradation Halflives (SET EQUAL TO -1 IF NOT USED)";
    if (!b.CopyUntil(title))
        return false;
    b.CopyComments();
    for (int k = 0; k < pesticides; ++k) {
        const std::string m = std::to_string(k + 1);
        if (!PesticideLine(b, o.pesticides[k],
                           {{6, Padded("ssbh_" + m, 15, " ")},
                            {9, Padded("splh_" + m, 15, " ")},
                            {10, Padded("aero_" + m, 15, " ")},
                            {11, Padded("anaero_" + m, 15, " ")},
                            {12, Padded("ssah_" + m, 15, " ")}},
                           title))
            return false;
    }
    if (pesticides == 0 && b.Has())
        b.Copy();
    return true;
}

// The fields of the fitted parameters among `markers` (field index, fit flag, marker).
std::map<int, std::string> FittedMarkers(const CPestSettings& s,
                                         std::initializer_list<std::pair<uint8_t CPestSettings::*, const char*>> markers)
{
    std::map<int, std::string> fields;
    int k = 0;
    for (const auto& [fit, marker] : markers) {
        if (s.*fit)
            fields[k] = marker;
        ++k;
    }
    return fields;
}

// Organic-matter distribution constants and reaction rates.
bool NutrientSections(TemplateBuilder& b, const SoilTemplateOptions& o, const CPestSettings& s)
{
    if (!o.nutrients)
        return true;
    const char title[] = " OM TRANSFORMATION DISTRIBUTION CONSTANTS";
    if (b.Has())
        b.Copy();
    if (!b.CopyUntil(title))
        return false;
    b.CopyWhileEquals();
    using S = CPestSettings;
    std::map<int, std::string> efficiency;
    if (s.Fit_efden1)
        efficiency[3] = "@efden1      @ ";
    if (s.Fit_efden2)
        efficiency[4] = "@efden2      @ ";
    if (!b.Replace("  ",
                   FittedMarkers(s, {{&S::Fit_sToi, "@sToi        @  "}, {&S::Fit_fTof, "@fToF        @  "},
                                     {&S::Fit_fToi, "@fToi        @  "}, {&S::Fit_iTof, "@iTof         @  "},
                                     {&S::Fit_iTos, "@iTos        @  "}, {&S::Fit_sTof, "@sTof        @  "}}),
                   title))
        return false;
    b.CopyComments();
    if (!b.Replace(" ", efficiency, title))
        return false;

    const char rates[] = "REACTION RATE CONSTANTS";
    if (!b.CopyUntil(rates))
        return false;
    b.CopyComments();
    if (!b.Replace("  ",
                   FittedMarkers(s, {{&S::Fit_nh3vol, "@nh3vol      @  "}, {&S::Fit_nitri, "@nitri       @  "},
                                     {&S::Fit_denit, "@denit       @  "}, {&S::Fit_hurea, "@hurea       @  "},
                                     {&S::Fit_methane, "@methane     @  "}, {&S::Fit_nitfrn2o, "@nitfrn2o    @  "}}),
                   rates))
        return false;
    b.CopyComments();
    return b.Replace("  ",
                     FittedMarkers(s, {{&S::Fit_srp, "@srp         @  "}, {&S::Fit_frp, "@frp         @  "},
                                       {&S::Fit_fsh, "@fsh         @  "}, {&S::Fit_ish, "@ish         @  "},
                                       {&S::Fit_ssh, "@ssh         @  "}}),
                     rates);
}

} // namespace

PestResult CPestFileWriter::WriteModelInputTemplate(const SoilTemplateOptions& o)
{
    const std::string path = NivorDatPath(*this);
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return Fail("Error: Unable to find nivor.dat file!\nPlease Save your project and try again.");
    TemplateBuilder b(lines);
    // Each section stops the template at the first line it cannot take; the rest is copied.
    const CMasterp& site = Site();
    if (HorizonSection(b, site) && InfiltrationSection(b, o) &&
        MacroporeSection(b, o, site.HorizonCount()) && PesticideSection(b, o, site.PesticideCount()) &&
        HalfLifeSection(b, o, site.PesticideCount()) && NutrientSections(b, o, Settings()))
        b.CopyRest();
    if (!b.error.empty())
        return Fail(b.error);
    const nivor::FileResult written = nivor::WriteFileAtomic(OptionsFolderPath(*this, o, "qvdat.tpl"), b.out);
    if (!written.ok)
        return Fail("Error: Couldn't write qvdat.tpl\n" + written.error);
    return {};
}
