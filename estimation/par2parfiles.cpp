// The par2par files that derive the engine's soil, macropore, nutrient and pesticide values from
// the estimated ones, the model-input template "qvdat.tpl", and the default Brooks-Corey method.

#include "estimation/pestfilewriter.h"
#include "estimation/pestparametertables.h"
#include "shared/words.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/strformat.h"

#include <map>

namespace {

const char kPhysicalTitle[] = "SOIL HORIZON PHYSICAL PROPERTIES";

std::string NivorDatPath(const CPestFileWriter& w)
{
    return nivor::FindPathNoCase(w.ScenarioPath("nivor.dat"));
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

} // namespace

int CPestFileWriter::ReadBrooksCoreyMethods()
{
    const std::string path = NivorDatPath(*this);
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok) {
        nivor::Notify("Error: Couldn't open file nivor.dat\nDefault Brooks-Corey method cannot be determined",
                      nivor::NotifyIcon::Error);
        return 0;
    }
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(kPhysicalTitle) == std::string::npos)
        ++i;
    if (i >= lines.size())
        return 0;
    while (i + 1 < lines.size() && !lines[i].empty() && lines[i].find('=') != std::string::npos)
        ++i;
    // The integer is the first word after the first line without "=".
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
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
    SoilTemplateOptions o = SoilTemplateOptionsFrom(g_PestSettings);
    o.folder = PestName();
    return WritePar2ParFiles(o);
}

PestResult CPestFileWriter::WriteModelInputTemplate()
{
    SoilTemplateOptions o = SoilTemplateOptionsFrom(g_PestSettings);
    o.folder = PestName();
    return WriteModelInputTemplate(o);
}

PestResult CPestFileWriter::WritePar2ParFiles(const SoilTemplateOptions& o)
{
    const CPestSettings& s = g_PestSettings;
    const CMasterp& p = g_masterp;
    const int horizons = p.HorizonCount();
    const int bc = ReadBrooksCoreyMethods();
    auto num = [](double v) { return PestNumber(v); };
    auto f6 = [](float v) { return nivor::StrFormat("%f", static_cast<double>(v)); };

    Pair out;
    out.t = "ptf @\n* parameter data\n";
    out.i = "* parameter data\n";
    auto perHorizon = [&](auto&& write) {
        for (int h = 0; h < horizons; ++h)
            write(h, std::to_string((h + 1) % 10));
    };

    perHorizon([&](int h, const std::string& n) {
        if (o.wc3BarMarker)
            out.Marker("wc3bar_" + n, num(p.soilhp[h][6]));
        else
            out.Both("wc3bar_" + n + " = " + num(p.soilhp[h][6]));
    });
    perHorizon([&](int h, const std::string& n) {
        const std::string name = "wc15bar_" + n;
        if (o.wc15BarMarker)
            out.Marker(name, num(p.soilhp[h][8]));
        else if (o.wc15BarOption == 2)
            return;
        else if (bc == 1)
            out.Both(name + " = 0");
        else if (o.wc15BarOption == 1)
            out.Both(name + " = " + num(o.wc15BarPercent / 100) + "*wc3bar_" + n);
        else
            out.Both(name + " = " + num(p.soilhp[h][8]));
    });
    if (o.fitExpr)
        out.Marker("expr", num(p.xpresf));
    if (o.fitEli)
        out.Marker("eli", num(p.effwr));
    if (o.fitChc)
        out.Marker("chc", num(p.crustk));
    if (o.fitLhg)
        out.Marker("lhg", num(p.hydgrad));
    const double radius = p.mcpor[0][1];
    const double density = MacroporeDensity(p);
    if (o.fitMacrad)
        out.Marker("macrad", num(radius));
    if (o.fitMacden) {
        out.Marker("macden", num(density));
        if (!o.fitMacrad)
            out.Both("macrad = " + num(radius));
    } else if (o.fitMacrad) {
        out.Both("macden = " + num(density));
    }
    if (o.fitMacden || o.fitMacrad)
        out.Both("tmac = 0.5*macden*macrad*macrad*3.14159");
    if (o.nutrients) {
        static const char* const order[] = {"stoi",  "ftof",  "ftoi",  "itos",     "itof",    "stof", "nh3vol",
                                            "nitri", "denit", "hurea", "nitfrn2o", "methane", "srp",  "frp",
                                            "fsh",   "ish",   "ssh",   "efden1",   "efden2"};
        for (const char* name : order)
            for (const NutrientParameter& q : NutrientParameters())
                if (std::string(q.name) == name && s.*q.fit)
                    out.Marker(name, num(q.value(p)));
    }
    perHorizon([&](int h, const std::string& n) {
        if (o.fitBulkDensity)
            out.Marker("bd_" + n, num(p.soilpp[h][2]));
        else
            out.Both("bd_" + n + " = " + num(p.soilpp[h][2]));
    });
    perHorizon([&](int h, const std::string& n) {
        out.Both("wr_" + n + " = " + (bc == 1 ? std::string("0") : num(p.soilhp[h][4])));
    });
    perHorizon([&](int, const std::string& n) { out.Both("por_" + n + " = 1-(bd_" + n + "/2.65)"); });
    perHorizon([&](int, const std::string& n) { out.Both("ws_" + n + " = " + (bc == 1 ? "0" : "1*por_" + n)); });
    perHorizon([&](int h, const std::string& n) {
        // An estimated value always reaches a template, whatever the method.
        if (!o.deriveA2 && o.fitA2)
            out.Marker("a2_" + n, num(p.soilhp[h][1]));
        else if (bc == 1)
            out.Both("a2_" + n + " = 0");
        else if (o.deriveA2 && o.wc15BarOption == 2)
            out.Both("a2_" + n + " = ((log(wc3bar_" + n + "-wr_" + n + ")+0.67)/(log(333)+0.52))*(-1.0)");
        else if (o.deriveA2)
            out.Both("a2_" + n + " = log((wc3bar_" + n + "-wr_" + n + ")/(wc15bar_" + n + "-wr_" + n +
                     "))/log(15000.0/333.0)");
        else
            out.Both("a2_" + n + " = " + num(p.soilhp[h][1]));
    });
    perHorizon([&](int h, const std::string& n) {
        if (!o.deriveS2 && o.fitS2)
            out.Marker("s2_" + n, num(p.soilhp[h][0]));
        else if (bc == 1)
            out.Both("s2_" + n + " = 0");
        else if (o.deriveS2 && o.wc15BarOption == 2)
            out.Both("s2_" + n + " = (((wc3bar_" + n + "-wr_" + n + ")*333^a2_" + n + ")/(ws_" + n + "-wr_" + n +
                     "))^(1.0/a2_" + n + ")");
        else if (o.deriveS2)
            out.Both("s2_" + n + " = exp((log((wc3bar_" + n + "-wr_" + n + ") * 333^a2_" + n + ") - log(ws_" + n +
                     "-wr_" + n + "))/a2_" + n + ")");
        else
            out.Both("s2_" + n + " = " + num(p.soilhp[h][0]));
    });
    perHorizon([&](int h, const std::string& n) {
        const std::string ksat = num(p.soilhp[h][3]);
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
    perHorizon([&](int h, const std::string& n) {
        if (o.fitLateralKsat) {
            out.Marker("lKs_" + n, num(LateralKsat(p, h)));
        } else if (o.lateralKsatOption == 0) {
            out.t += "lKs_" + n + " = c1_" + n + "\n";
            out.i += "lKs_" + n + " = " + num(p.soilhp[h][3]) + "\n";
        } else {
            out.Both("lKs_" + n + " = " + num(LateralKsat(p, h)));
        }
    });
    perHorizon([&](int h, const std::string& n) {
        if (bc == 1)
            out.Both("s1_" + n + " = 0");
        else if (o.deriveS1)
            out.Both("s1_" + n + " = s2_" + n);
        else
            out.Both("s1_" + n + " = " + num(p.soilhp[h][9]));
    });
    perHorizon([&](int, const std::string& n) { out.Both("n2_" + n + " = " + (bc == 1 ? "0" : "2+3*a2_" + n)); });
    perHorizon([&](int h, const std::string& n) {
        out.Both("c2_" + n + " = " +
                 (bc == 1 ? "0" : "c1_" + n + " * ((s1_" + n + ")^(n2_" + n + "-(" + f6(p.soilhp[h][11]) + ")))"));
    });
    auto retention = [&](int h, const std::string& n, const char* head) {
        return "wr_" + n + "+(((ws_" + n + "-wr_" + n + "-((" + f6(p.soilhp[h][12]) + ")*s2_" + n + "))*s2_" + n +
               "^(a2_" + n + "))*(" + head + "^(-a2_" + n + ")))";
    };
    if (o.wc15BarOption == 2)
        perHorizon([&](int h, const std::string& n) { out.Both("wc15bar_" + n + " = " + retention(h, n, "15000")); });
    perHorizon([&](int h, const std::string& n) {
        if (bc == 1)
            out.Both("wc10bar_" + n + " = 0");
        else if (o.deriveS2)
            out.Both("wc10bar_" + n + " = " + retention(h, n, "100"));
        else
            out.Both("wc10bar_" + n + " = " + num(p.soilhp[h][7]));
    });
    for (int k = 0; k < p.PesticideCount(); ++k) {
        if (!o.pesticides[k])
            continue;
        const std::string n = std::to_string(k + 1);
        out.Marker("dpfp_" + n, num(p.dyield[k]));
        out.Marker("koc_" + n, num(p.xkoc[k]));
        out.Marker("splh_" + n, num(p.halfssb[k]));
        out.Marker("ssah_" + n, num(p.halfsb[k]));
        out.Marker("ssbh_" + n, num(p.halfssa[k]));
        out.Marker("aero_" + n, num(p.halfsa[k]));
        out.Marker("anaero_" + n, num(p.halfsn[k]), " =  ");
    }
    const std::string model = NivorDatPath(*this);
    out.Both("* template and model input data");
    out.Both("\"./" + o.folder + "/qvdat.tpl\"    \"./" + (model.empty() ? std::string("nivor.dat") : nivor::PathName(model)) +
             "\"");

    for (const auto& [name, text] : {std::pair<const char*, const std::string*>{"par2par.tpl", &out.t},
                                     {"par2par.in", &out.i}}) {
        const nivor::FileResult written = nivor::WriteFileAtomic(ScenarioPath(o.folder + "/" + name), *text);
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
    bool Replace(const std::string& separator, const std::map<int, std::string>& markers, const char* section)
    {
        if (!Need(section))
            return false;
        const auto tokens = SplitWords(Current(), " ");
        if (!markers.empty() && markers.rbegin()->first >= static_cast<int>(tokens.size())) {
            error = "nivor.dat:" + std::to_string(m_at + 1) + ": expected at least " +
                    std::to_string(markers.rbegin()->first + 1) + " values in the \"" + section +
                    "\" section.\nqvdat.tpl was not written.";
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

} // namespace

PestResult CPestFileWriter::WriteModelInputTemplate(const SoilTemplateOptions& o)
{
    const CPestSettings& s = g_PestSettings;
    const CMasterp& p = g_masterp;
    const std::string path = NivorDatPath(*this);
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return Fail("Error: Unable to find nivor.dat file!\nPlease Save your project and try again.");
    TemplateBuilder b(lines);
    const int horizons = p.HorizonCount();
    auto n = [](int h) { return std::to_string((h + 1) % 10); };
    auto done = [&]() -> PestResult {
        if (!b.error.empty())
            return Fail(b.error);
        const nivor::FileResult written = nivor::WriteFileAtomic(ScenarioPath(o.folder + "/qvdat.tpl"), b.out);
        if (!written.ok)
            return Fail("Error: Couldn't write qvdat.tpl\n" + written.error);
        return {};
    };

    // 1. Soil horizon physical and hydraulic properties.
    if (!b.CopyUntil(kPhysicalTitle))
        return done();
    b.Copy();
    b.CopyComments();
    for (int h = 0; h < horizons; ++h) {
        if (!b.Need(kPhysicalTitle))
            return done();
        b.Copy();
        if (!b.Replace("  ", {{2, Padded("bd_" + n(h), 14, "  ")}, {3, Padded("por_" + n(h), 14, "  ")}},
                       kPhysicalTitle))
            return done();
    }
    b.CopyComments();
    for (int h = 0; h < horizons; ++h) {
        std::map<int, std::string> first;
        int k = 1;
        for (const char* name : {"s2_", "a2_", "n2_", "c1_", "wr_", "ws_"})
            first[k++] = Padded(name + n(h), 14, "  ");
        if (!b.Replace("  ", first, kPhysicalTitle) ||
            !b.Replace("  ", {{0, Padded("wc3bar_" + n(h), 15, "  ")}, {1, Padded("wc10bar_" + n(h), 16, "  ")},
                              {2, Padded("wc15bar_" + n(h), 16, "  ")}, {3, Padded("s1_" + n(h), 14, "  ")},
                              {4, Padded("c2_" + n(h), 14, "  ")}},
                       kPhysicalTitle) ||
            !b.Need(kPhysicalTitle))
            return done();
        b.Write(Padded("lKs_" + n(h), 14, ""));
    }
    if (!b.Need(kPhysicalTitle))
        return done();
    b.Copy();

    // 2. Crust conductivity and lateral gradient.
    if (o.fitChc || o.fitLhg) {
        const char title[] = "M A C R O P O R E  and  I N F I L T R A T I O N ";
        if (!b.CopyUntil(title))
            return done();
        b.CopyWhileEquals();
        std::map<int, std::string> markers;
        if (o.fitChc)
            markers[1] = " @chc         @ ";
        if (o.fitLhg)
            markers[15] = " @lhg         @ ";
        if (!b.Replace(" ", markers, title) || !b.Need(title))
            return done();
        b.Copy();
    }

    // 3. Macropores.
    if (o.fitMacden || o.fitMacrad || o.fitEli || o.fitExpr) {
        const char title[] = "macropore information";
        if (!b.CopyUntil(title))
            return done();
        b.CopyWhileEquals();
        if (!b.Need(title))
            return done();
        if (o.fitExpr) {
            const auto t = SplitWords(b.Current(), " ");
            if (t.size() < 2) {
                b.error = "nivor.dat:" + std::to_string(b.Line() + 1) +
                          ": expected at least 2 values in the \"macropore information\" section.\nqvdat.tpl was not "
                          "written.";
                return done();
            }
            b.Write(t[0] + " " + t[1] + " @expr        @");
        } else {
            b.Copy();
        }
        if (!b.Need(title))
            return done();
        if (o.fitEli) {
            const auto t = SplitWords(b.Current(), " ");
            b.Write("@eli         @ " + (t.size() > 1 ? t[1] : std::string()));
        } else {
            b.Copy();
        }
        for (int h = 0; h < horizons; ++h) {
            if (!b.Need(title))
                return done();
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
    }

    // 4. Pesticides: daughter-product fraction and Koc.
    const int pesticides = p.PesticideCount();
    if (o.pesticideSections) {
        const char title[] = "P E S T I C I D E S ";
        if (!b.CopyUntil(title))
            return done();
        b.CopyComments();
        if (!b.Need(title))
            return done();
        b.Copy();
        for (int k = 0; k < pesticides; ++k) {
            const bool calibrated = o.pesticides[k];
            const std::string m = std::to_string(k + 1);
            if (!b.Need(title))
                return done();
            b.Copy();
            if (calibrated) {
                if (!b.Replace(" ", {{4, Padded("dpfp_" + m, 15, " ")}}, title))
                    return done();
            } else if (b.Need(title)) {
                b.Copy();
            } else {
                return done();
            }
            for (int extra = 0; extra < 2; ++extra) {
                if (!b.Need(title))
                    return done();
                b.Copy();
            }
            if (calibrated) {
                if (!b.Replace(" ", {{3, Padded("koc_" + m, 15, " ")}}, title))
                    return done();
            } else if (b.Need(title)) {
                b.Copy();
            } else {
                return done();
            }
        }
    }

    // 5. Degradation half-lives.
    if (o.pesticideSections) {
        const char title[] = "Degradation Halflives (SET EQUAL TO -1 IF NOT USED)";
        if (!b.CopyUntil(title))
            return done();
        b.CopyComments();
        for (int k = 0; k < pesticides; ++k) {
            const std::string m = std::to_string(k + 1);
            if (o.pesticides[k]) {
                if (!b.Replace(" ",
                               {{6, Padded("ssbh_" + m, 15, " ")},
                                {9, Padded("splh_" + m, 15, " ")},
                                {10, Padded("aero_" + m, 15, " ")},
                                {11, Padded("anaero_" + m, 15, " ")},
                                {12, Padded("ssah_" + m, 15, " ")}},
                               title))
                    return done();
            } else if (b.Need(title)) {
                b.Copy();
            } else {
                return done();
            }
        }
        if (pesticides == 0 && b.Has())
            b.Copy();
    }

    // 6. and 7. Organic-matter constants and reaction rates.
    if (o.nutrients) {
        const char title[] = " OM TRANSFORMATION DISTRIBUTION CONSTANTS";
        if (b.Has())
            b.Copy();
        if (!b.CopyUntil(title))
            return done();
        b.CopyWhileEquals();
        std::map<int, std::string> transfer, efficiency;
        const std::pair<uint8_t CPestSettings::*, const char*> transfers[] = {
            {&CPestSettings::Fit_sToi, "@sToi        @  "}, {&CPestSettings::Fit_fTof, "@fToF        @  "},
            {&CPestSettings::Fit_fToi, "@fToi        @  "}, {&CPestSettings::Fit_iTof, "@iTof         @  "},
            {&CPestSettings::Fit_iTos, "@iTos        @  "}, {&CPestSettings::Fit_sTof, "@sTof        @  "}};
        for (int k = 0; k < 6; ++k)
            if (s.*transfers[k].first)
                transfer[k] = transfers[k].second;
        if (s.Fit_efden1)
            efficiency[3] = "@efden1      @ ";
        if (s.Fit_efden2)
            efficiency[4] = "@efden2      @ ";
        if (!b.Replace("  ", transfer, title))
            return done();
        b.CopyComments();
        if (!b.Replace(" ", efficiency, title))
            return done();

        const char rates[] = "REACTION RATE CONSTANTS";
        if (!b.CopyUntil(rates))
            return done();
        b.CopyComments();
        std::map<int, std::string> rate, decay;
        const std::pair<uint8_t CPestSettings::*, const char*> rateMarkers[] = {
            {&CPestSettings::Fit_nh3vol, "@nh3vol      @  "}, {&CPestSettings::Fit_nitri, "@nitri       @  "},
            {&CPestSettings::Fit_denit, "@denit       @  "},   {&CPestSettings::Fit_hurea, "@hurea       @  "},
            {&CPestSettings::Fit_methane, "@methane     @  "}, {&CPestSettings::Fit_nitfrn2o, "@nitfrn2o    @  "}};
        for (int k = 0; k < 6; ++k)
            if (s.*rateMarkers[k].first)
                rate[k] = rateMarkers[k].second;
        const std::pair<uint8_t CPestSettings::*, const char*> decayMarkers[] = {
            {&CPestSettings::Fit_srp, "@srp         @  "}, {&CPestSettings::Fit_frp, "@frp         @  "},
            {&CPestSettings::Fit_fsh, "@fsh         @  "}, {&CPestSettings::Fit_ish, "@ish         @  "},
            {&CPestSettings::Fit_ssh, "@ssh         @  "}};
        for (int k = 0; k < 5; ++k)
            if (s.*decayMarkers[k].first)
                decay[k] = decayMarkers[k].second;
        if (!b.Replace("  ", rate, rates))
            return done();
        b.CopyComments();
        if (!b.Replace("  ", decay, rates))
            return done();
    }

    // 8. Everything else as it is.
    b.CopyRest();
    return done();
}
