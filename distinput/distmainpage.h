#ifndef DISTINPUT_DISTMAINPAGE_H
#define DISTINPUT_DISTMAINPAGE_H

// "General Options" of the distributed-input range sheet: the processor share
// of the parallel cases and the sampling distribution.

#include "platform/propertypage.h"
#include "shared/distinputsettings.h"

class CDISTINPUT_Edit_Main : public CPropertyPage {
    Q_OBJECT
public:
    // `settings`: the sheet's copy of the scenario's distributed-input settings.
    explicit CDISTINPUT_Edit_Main(CDistInputSettings& settings);
    bool OnInitDialog() override;
    bool OnApply() override;
    void ShowChoices();

    int m_nCpuShare;
    int m_nDistribution;

private:
    CDistInputSettings& m_settings;
};

#endif
