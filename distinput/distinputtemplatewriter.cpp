/*
 * Writes the templates from which a distributed-input run makes its model input. Soil and general
 * input are left to a CPestFileWriter, steered by options derived from the settings, while the
 * cultivar files are handled here. For these the selected crops are loaded first, then grouped by
 * file, and each group yields a template of its cultivar file plus a par2par template and input
 * that declare its parameters. Sources are read from the scenario folder; results go below the run
 * folder if one is set.
 */
#include "distinput/distinputtemplatewriter.h"

#include "crops/cropselectionfiles.h"
#include "distinput/cultivargroups.h"
#include "estimation/cultivarlines.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/strformat.h"


namespace {

const char kNotWritten[] = "\n       cul.tpl can not be written.";

// Shows the message and also returns it, so callers pass the result on without notifying again.
PestResult fail(const std::string& text)
{
    nivor::Notify(text, nivor::NotifyIcon::Error);
    return {false, text};
}

} // namespace

// Adds one coefficient to the cultivar line, as a marked parameter or a fixed number. With crop 2,
// code "P1" and marker '~', a varied one adds " ~3P1~" to the line, "3P1=@3P1@" to the par2par
// template and "3P1=" with the start value to its input. A fixed one adds a space and the number,
// right-aligned to at least five characters; longer text widens the line and is not cut.
void WriteCoefficient(int crop, bool vary, double value, const std::string& code, char marker,
                      std::string& culTemplate, std::string& p2pTemplate, std::string& p2pInput)
{
    const std::string name = std::to_string(crop + 1) + code;
    if (vary) {
        culTemplate += std::string(" ") + marker + name + marker;
        p2pTemplate += name + "=@" + name + "@\n";
        p2pInput += name + "=" + PestNumber(value) + "\n";
    } else {
        culTemplate += nivor::StrFormat(" %5s", PestNumber(value).c_str());
    }
}

SoilTemplateOptions CDistInputTemplateWriter::Options(const CDistInputSettings& s)
{
    SoilTemplateOptions o;
    o.folder = "DistInput";
    o.wc3BarMarker = s.bVary3Bar || s.bCustom3Bar;
    o.wc15BarMarker = s.bVary15Bar || s.bCustom15Bar;
    // A2 and S1 are derived only when a water content is varied, S2 also when one comes from a
    // custom distribution. With just bCustom3Bar set, wc3BarMarker and deriveS2 are true while
    // deriveA2 and deriveS1 stay false.
    o.deriveA2 = o.deriveS1 = s.bVary3Bar || s.bVary15Bar;
    o.deriveS2 = s.bVary3Bar || s.bVary15Bar || s.bCustom3Bar || s.bCustom15Bar;
    o.fitA2 = s.bVaryA2;
    o.fitS2 = s.bVaryS2;
    o.fitBulkDensity = s.bVaryBulkDensity || s.bCustomBulkDensity;
    o.fitKsat = s.bVaryKsat || s.bCustomKsat;
    o.fitLateralKsat = s.bVaryLateralKsat;
    // The position in abVaryWaterMove decides the parameter, so this order has to match the one in
    // which the settings are filled.
    o.fitEli = s.abVaryWaterMove[0];
    o.fitExpr = s.abVaryWaterMove[1];
    o.fitMacden = s.abVaryWaterMove[2];
    o.fitMacrad = s.abVaryWaterMove[3];
    o.fitChc = s.abVaryWaterMove[4];
    o.fitLhg = s.abVaryWaterMove[5];
    o.wc15BarOption = s.nWaterCapOption;
    o.ksatOption = s.nKsatOption;
    o.lateralKsatOption = s.nLateralKsatOption;
    o.wc15BarPercent = s.d15BarPercent;
    o.pesticideSections = false;
    return o;
}

// Made anew for each call, so nothing carries over between the files. Its folder is the one read
// from; the place for results travels separately in options().
CPestFileWriter CDistInputTemplateWriter::writer() const
{
    CPestFileWriter w(m_noCalibration, m_site);
    w.m_strScenarioDir = m_strScenarioDir;
    return w;
}

std::string CDistInputTemplateWriter::path(const std::string& name) const
{
    return nivor::JoinPath(m_strScenarioDir, name);
}

// Unlike path(), which stays with the scenario folder, this follows m_strRunDir when it is set.
std::string CDistInputTemplateWriter::distPath(const std::string& name) const
{
    return nivor::JoinPath(m_strRunDir.empty() ? m_strScenarioDir : m_strRunDir, "DistInput/" + name);
}

SoilTemplateOptions CDistInputTemplateWriter::options() const
{
    SoilTemplateOptions o = Options(m_settings);
    o.folderRoot = m_strRunDir;
    return o;
}

PestResult CDistInputTemplateWriter::WritePar2ParFiles()
{
    return writer().WritePar2ParFiles(options());
}

PestResult CDistInputTemplateWriter::WriteModelInputTemplate()
{
    return writer().WriteModelInputTemplate(options());
}

int CDistInputTemplateWriter::ReadBrooksCoreyMethods()
{
    return writer().ReadBrooksCoreyMethods();
}

PestResult CDistInputTemplateWriter::LoadCropList()
{
    // Cleared first, so a failed load leaves no crops from an earlier one behind.
    m_strCropList.clear();
    const std::string file = nivor::FindPathNoCase(path(kCropSelectionFile));
    std::string text;
    if (file.empty() || !nivor::ReadFileBytes(file, text).ok)
        return fail(std::string("Error: Couldn't open file QVCropSel.qvq") + kNotWritten);
    m_strCropList = JoinSelectedCrops(ReadCropSelection(text));
    return {};
}

// Stops at the first failure and leaves the files of earlier groups in place. Without varied crops
// there are no groups, and it succeeds without writing.
PestResult CDistInputTemplateWriter::WriteCultivarTemplates()
{
    const CDistInputSettings& s = m_settings;
    PestResult loaded = LoadCropList();
    if (!loaded.ok)
        return loaded;
    const std::vector<DistCultivarGroup> groups = GroupVariedCrops(s, m_strCropList);

    for (std::size_t g = 0; g < groups.size(); ++g) {
        const DistCultivarGroup& group = groups[g];
        const std::string k = std::to_string(g + 1);
        const std::string file = group.file.empty() ? "" : nivor::FindPathNoCase(path(group.file));
        std::vector<std::string> lines;
        if (file.empty() || !nivor::ReadTextLines(file, lines).ok)
            return fail("Error: Couldn't open file " + group.file + kNotWritten);
        // The marker is chosen for each file, since a PEST template's delimiter must not occur in
        // its ordinary text. Zero means that no character was found.
        const char mk = CultivarMarkerCharacter(lines);
        if (mk == 0)
            return fail(NoMarkerCharacterMessage(group.file, lines) + kNotWritten);

        std::string cul = std::string("ptf ") + mk + "\n";
        std::string p2pT = "ptf @\n* parameter data\n";
        std::string p2pI = "* parameter data\n";
        const std::size_t header = CultivarHeaderLength(lines);
        for (std::size_t i = 0; i < header; ++i)
            cul += lines[i] + "\n";
        std::vector<std::string> keys;
        for (std::size_t c = 0; c < group.crops.size(); ++c)
            keys.push_back(CultivarKey(group.lines[c], group.names[c]));
        // Indexed by crop number, so owner must be below 5. It starts afresh for each group.
        std::vector<bool> parametersWritten(5, false);
        for (std::size_t i = header; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // The first 30 characters identify the cultivar and are kept as they are. The next one
            // is dropped, and the space WriteCoefficient puts before each value takes its place.
            const std::string prefix = line.substr(0, 30);
            int owner = -1;
            for (std::size_t c = 0; c < group.crops.size(); ++c)
                if (IsLineOfCultivar(prefix, keys[c]))
                    owner = group.crops[c];
            // Lines of no selected cultivar get type 0. This relies on type 0 having no
            // coefficients, because owner is -1 then and must not be used as an index.
            const int type = owner < 0 ? 0 : s.anCropModelType[owner];
            const std::vector<DistCoefficient>& coefficients = DistCoefficientsOfType(type);
            if (coefficients.empty()) {
                cul += line + "\n";
                continue;
            }
            // The first N fields after character 31 give way to the coefficients.
            const std::string rest = line.size() > 31 ? line.substr(31) : std::string();
            // Each round skips spaces and then one field. With two coefficients and " 10.0 2.5
            // abc", pos goes to 5, then 9, and the tail is "abc".
            std::size_t pos = 0;
            for (std::size_t field = 0; field < coefficients.size(); ++field) {
                while (pos < rest.size() && rest[pos] == ' ')
                    ++pos;
                while (pos < rest.size() && rest[pos] != ' ')
                    ++pos;
            }
            // Skips the one space that is put back when the line is joined; further spaces stay in
            // the tail and keep its spacing.
            const std::string tail = pos < rest.size() ? rest.substr(pos + 1) : std::string();
            std::string rewritten = prefix;
            // Two cultivar lines of one crop share its parameters: they are declared once.
            std::string t, in;
            // vary and init are pointers to array members of the settings, indexed by crop. Fixed
            // coefficients are written too, so the fields keep their number and order.
            for (const DistCoefficient& c : coefficients)
                WriteCoefficient(owner, (s.*c.vary)[owner] != 0, (s.*c.init)[owner], c.code, mk, rewritten, t, in);
            if (!parametersWritten[owner]) {
                parametersWritten[owner] = true;
                p2pT += t;
                p2pI += in;
            }
            cul += rewritten + " " + tail + "\n";
        }
        // Tells par2par which template to fill and which file to write. The paths are relative, so
        // the same text serves in each slave's case directory.
        const std::string pair = "* template and model input files\n./DistInput/cul" + k + ".tpl     ./" + group.file + "\n";
        p2pT += pair;
        p2pI += pair;
        for (const auto& [name, text] : {std::pair<std::string, const std::string*>{"cul" + k + ".tpl", &cul},
                                         {"p2pcul" + k + ".tpl", &p2pT},
                                         {"p2pcul" + k + ".in", &p2pI}}) {
            // Reached only when all three texts are complete, so a group refused for its source
            // file or marker changes none of its files.
            const nivor::FileResult written = nivor::WriteFileAtomic(distPath(name), *text);
            if (!written.ok)
                return fail("Error: Couldn't write " + name + "\n" + written.error);
        }
    }
    return {};
}
