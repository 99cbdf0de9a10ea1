#ifndef DISTINPUT_DISTINPUTTEMPLATEWRITER_H
#define DISTINPUT_DISTINPUTTEMPLATEWRITER_H

// The templates and par2par files of a distributed-input run, in the run's "DistInput"
// folder: per cultivar group k "cul<k>.tpl", "p2pcul<k>.tpl" and "p2pcul<k>.in"; the soil's
// "par2par.tpl" and "par2par.in"; and the model-input template "qvdat.tpl". The soil files are
// the calibration writer's, with the distributed-input marks; the cultivar templates mark only
// the varied coefficients and write the others' values. Plain C++: reads the settings and
// site record it was made with and the scenario's files, reports through nivor::Notify.

#include "estimation/pestfilewriter.h"
#include "shared/pestsettings.h"

#include <string>

struct CDistInputSettings;
struct CMasterp;

class CDistInputTemplateWriter {
public:
    // The run's settings and the scenario's site record, read where they are.
    CDistInputTemplateWriter(const CDistInputSettings& settings, const CMasterp& site)
        : m_settings(settings), m_site(site)
    {
    }

    // Folder the scenario's files are read from, and whose "DistInput" the files go to unless
    // m_strRunDir is given: the folder that holds the "DistInput" of a run under way.
    std::string m_strScenarioDir;
    std::string m_strRunDir;
    // The crop-selection lines, each followed by a tab, as last read by WriteCultivarTemplates.
    std::string m_strCropList;

    PestResult WriteCultivarTemplates();
    PestResult WritePar2ParFiles();
    PestResult WriteModelInputTemplate();
    int ReadBrooksCoreyMethods();

    // The soil template options the settings imply (folder "DistInput").
    static SoilTemplateOptions Options(const CDistInputSettings& settings);

    // Reads the crop-selection file into m_strCropList; false (with the message shown) when it
    // cannot be read.
    PestResult LoadCropList();

private:
    CPestFileWriter writer() const;
    SoilTemplateOptions options() const;
    std::string path(const std::string& name) const;
    // A file of the "DistInput" the files go to.
    std::string distPath(const std::string& name) const;
    const CDistInputSettings& m_settings;
    const CMasterp& m_site;
    // The files are written without the calibration's markers: its settings stay at their defaults.
    mutable CPestSettings m_noCalibration{};
};

// One coefficient on a rewritten cultivar line: " <mk><crop+1><code><mk>" when varied, else
// " " and the value right-aligned in at least 5 characters. Varied ones also give the par2par
// template line "<crop+1><code>=@<crop+1><code>@" and the input line "<crop+1><code>=<value>".
void WriteCoefficient(int crop, bool vary, double value, const std::string& code, char marker,
                      std::string& culTemplate, std::string& p2pTemplate, std::string& p2pInput);

#endif
