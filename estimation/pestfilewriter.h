#ifndef ESTIMATION_PESTFILEWRITER_H
#define ESTIMATION_PESTFILEWRITER_H

// The writer of the parameter-estimation suite's input set in the scenario's "pest" folder: the
// control file "main.pst", the instruction file "main.ins", the cultivar templates with their
// par2par pairs, the par2par files and the model-input template "qvdat.tpl". Plain C++: it
// reads the calibration settings and site record it is made with and the scenario's files, and
// reports through nivor::Notify.
//
// Every file is built whole in memory and written through the atomic writer, so a failure
// leaves the previous file in place. The counts in the control file's header are taken from the
// lines actually written, so the suite never meets a count that disagrees with its lines.

#include "estimation/comparisonfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CPestSettings;
struct CMasterp;

// The outcome of one writer: ok, or the message that was shown.
struct PestResult {
    bool ok = true;
    std::string error;
};

// The counts and group flags that the calibration settings imply.
struct PestParameterCounts {
    int32_t nParameters = 0;      // NPAR as the settings imply it
    int32_t nParameterGroups = 0; // NPARGP as the settings imply it
    int32_t nTemplateFiles = 1;   // the par2par template besides the cultivar ones
    uint8_t halfl[3]{}, dpct[3]{}, abs[3]{};
    uint8_t wc = 0, porsz = 0, abbubpr = 0, ksat = 0, bd = 0, macrop = 0;
    uint8_t nutrrates = 0, nutrlgcoef = 0, nutrcoef = 0, nutreff = 0, nutadecay = 0;
};

// The cultivar templates of one call: one entry per cultivar file ("file s s ..."), and the
// texts of the three files of each entry, in entry order.
struct CultivarTemplateSet {
    std::vector<std::string> entries;
    struct Files {
        std::string culTemplate, p2pTemplate, p2pInput;
    };
    std::vector<Files> files;
};

// What the soil par2par files and the model-input template mark as parameters and derive. The
// calibration takes it from its settings; the distributed-input run from its own, writing into
// its own folder and without the pesticide and nutrient sections.
struct SoilTemplateOptions {
    std::string folder = "pest";     // below the scenario folder
    // The folder that holds `folder` ("" = the scenario folder): a run that
    // builds its files apart from the scenario's last complete ones.
    std::string folderRoot;
    bool wc3BarMarker = false;       // wc3bar_ is a parameter
    bool wc15BarMarker = false;      // wc15bar_ is a parameter
    bool deriveA2 = false;           // a2_ follows from the water contents
    bool deriveS2 = false;           // s2_ and wc10bar_ follow from the water contents
    bool deriveS1 = false;           // s1_ = s2_
    bool fitA2 = false, fitS2 = false;
    bool fitBulkDensity = false, fitKsat = false, fitLateralKsat = false;
    bool fitExpr = false, fitEli = false, fitChc = false, fitLhg = false, fitMacrad = false, fitMacden = false;
    int32_t wc15BarOption = 0, ksatOption = 0, lateralKsatOption = 0;
    double wc15BarPercent = 50.0;
    bool nutrients = false;          // the calibration's nutrient markers (from its settings)
    bool pesticides[3]{};            // the calibration's pesticide markers
    bool pesticideSections = true;   // the model-input template walks the pesticide sections
};
// The calibration's options.
SoilTemplateOptions SoilTemplateOptionsFrom(const CPestSettings& settings);

// Control numbers a run writes into "* control data" in place of the settings' values, without
// changing the settings: NOPTMAX 0 for one run of the model, 1 or 3 and the phi stop threshold for
// the runs of parameter sets.
struct ControlDataReplaced {
    std::optional<int32_t> noptmax;
    std::optional<bool> usePhiStopThreshold;
};

class CPestFileWriter {
public:
    // The records the files are written from: the scenario's calibration settings (into which
    // the cultivar files' initial values and crop model types are read) and its site record.
    // They must outlive the writer, which each caller makes for its own scenario.
    CPestFileWriter(CPestSettings& settings, const CMasterp& site) : m_pSettings(&settings), m_pSite(&site) {}

    CPestSettings& Settings() const;
    const CMasterp& Site() const;

    // Folder the files are read from and written to ("" = the current directory).
    std::string m_strScenarioDir;
    // The installation's program folder, whose "NIVOR2_PEST_RUN.BAT" the
    // model script runs.
    std::string m_strExecutableDir;
    // Where the suite's files go ("" = the scenario's "pest" folder): a trial
    // write elsewhere leaves the files the later steps were checked on alone.
    std::string m_strOutputDir;
    // A control file read back only for its observation groups, never given to the suite (the
    // weights page's): the parameters' ranges are neither checked nor told about.
    bool m_bGroupsOnly = false;
    // "log" or "none": PARTRANS of every adjustable parameter, set by WriteControlFile.
    std::string m_strTransform = "log";
    // The crop-selection lines after the count line, each followed by a tab,
    // of the folder m_strCropListDir: read again for each set of templates.
    std::string m_strCropList;
    std::string m_strCropListDir;

    // Control file "pest/main.pst" and, on the way, "pest/main.ins"; `replaced` control numbers
    // are written in place of the settings' own, which stay as they are.
    PestResult WriteControlFile(std::vector<std::string> cultivarEntries, const ControlDataReplaced& replaced = {});
    // The cultivar templates and the control file for runs with NOPTMAX
    // `noptmax` (0: one run of the model).
    PestResult WriteControlFileForNoptmax(int32_t noptmax);
    // The "* observation data" lines of one group; the list is emptied.
    void WriteObservationData(std::vector<double>& values, const std::string& group, std::string& out);

    // "pest/runmodel.sh", the control file's model command: the model wrapper
    // on the argument file "./pest/pestargs.txt" (estimation/modelcommand.h).
    PestResult WriteModelScript();

    // "pest/main.ins" from COMP2EXP.OUT.
    PestResult WriteInstructionFile();

    // Cultivar templates "pest/cul%d.tpl", "pest/p2pcul%d.tpl", "pest/p2pcul%d.in"; the
    // entries, or an empty list when no crop is calibrated or on failure (*result says which).
    std::vector<std::string> WriteCultivarTemplates(PestResult* result = nullptr);
    // The same without writing any file (for the Cultivar page).
    PestResult BuildCultivarTemplates(CultivarTemplateSet& set);
    // The crop lines with an id above 2000, in the selection's order (the
    // distributed-input Cultivar page's list and cultivar index).
    static std::vector<std::string> DssatCropLines(const std::string& cropList);
    // The calibration Cultivar page's list: the same lines, sorted.
    static std::vector<std::string> SortedDssatCropLines(const std::string& cropList);

    // "pest/par2par.tpl" and "pest/par2par.in".
    PestResult WritePar2ParFiles();
    // "pest/qvdat.tpl" from "nivor.dat".
    PestResult WriteModelInputTemplate();
    // The same for other options and folders ("<folder>/par2par.tpl", "<folder>/qvdat.tpl").
    PestResult WritePar2ParFiles(const SoilTemplateOptions& options);
    PestResult WriteModelInputTemplate(const SoilTemplateOptions& options);

    // Reading COMP2EXP.OUT: the observation groups and their observed values.
    PestResult FindObservationGroups(PestObservationLists& lists);
    void CountAdjustableParameters(PestParameterCounts& counts) const;
    static double* ReadObservationWeights(CPestSettings& settings, const std::string& group);

    // Initial cultivar values from the cultivar files named by the entries.
    PestResult ReadCultivarCoefficients(std::vector<std::string> entries);
    // PARTRANS of an adjustable parameter at `value`: m_strTransform, or "fixed" when the suite
    // could not take that ("log" of 0 or less). Soil horizons, nutrients and cultivar coefficients;
    // pesticides and macropores fix every value of 0 or less.
    std::string AdjustableTransform(double value) const;
    // *unsound receives each adjustable parameter whose range cannot hold its value (see
    // PestSearchBounds).
    void WriteCultivarParameterData(int slot, std::string& out, std::vector<std::string>* unsound = nullptr) const;
    void WritePesticideParameterData(int index, std::string& out, std::vector<std::string>* unsound = nullptr) const;

    // The default Brooks-Corey method: the first integer after the first non-comment line of
    // the soil physical-properties section of "nivor.dat"; 0 when it cannot be read.
    int ReadBrooksCoreyMethods();

    // Path of a file of the scenario folder, and of one in its "pest" folder.
    std::string ScenarioPath(const std::string& name) const;
    std::string PestPath(const std::string& name) const;
    // The "pest" folder's name as spelt on disk, as the suite's files name it.
    std::string PestName() const;

private:
    CPestSettings* m_pSettings;
    const CMasterp* m_pSite;

    PestResult Fail(const std::string& text) const;
    // The sections of "COMP2EXP.OUT"; a missing file is only a warning (no observations).
    PestResult LoadObservations(std::vector<FoundSection>& found, std::vector<std::string>* leftOut = nullptr) const;
    bool LoadCropList(PestResult& result);
};

// The default stream form of a number in the "C" locale: six significant digits, no trailing
// zeros ("10", "1e-06", "-99"). Floats go through the same form as the record holds them.
std::string PestNumber(double value);
// The lower bound written for a parameter of the given transformation: a
// log-transformed one never gets 0 or less (a hundredth of its value instead).
std::string PestLowerBound(const std::string& transform, double value, double lower);
// "lower upper" of a fixed parameter: the given bounds, widened to hold the value, as the
// control file asks of every parameter line ("anaero_1 fixed factor 40 -1 40").
std::string PestFixedBounds(double value, double lower, double upper);
// "lower upper" of an adjustable or tied parameter: the range entered, its lower bound cut as
// PestLowerBound does. Where that cut leaves a range that does not hold the value (a range
// of 0 to 0 under log), *unsound gets "name (value v): lower to upper" with the range entered.
std::string PestSearchBounds(const std::string& name, const std::string& transform, double value, double lower,
                             double upper, std::vector<std::string>* unsound);

// Heads the refusal that lists the ranges PestSearchBounds found unsound.
inline constexpr const char* kUnsoundRangeHeading =
    "Error: these parameters are searched on a log scale, and the Minimum and Maximum entered for them do not "
    "hold their values:";
// Heads the warning, after a write, that lists fitted horizons kept at their values.
inline constexpr const char* kKeptFixedHeading = "These fitted parameters are not estimated (main.pst fixes them):";

#endif
