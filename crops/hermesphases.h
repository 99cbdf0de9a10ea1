#ifndef CROPS_HERMESPHASES_H
#define CROPS_HERMESPHASES_H

// The per-phase lists of one HERMES crop in three grids, one row per
// development phase: the eleven phase parameters, the partitioning and the
// death rate of the five organs. "OK" puts the grids back into the crop
// (rows up to the last one holding data; the file writer pads or cuts them
// to the phase count); an empty cell inside that extent reads as 0.

#include "crops/hermescrop.h"
#include "platform/dialog.h"

class CHERMES_DevelopmentPhases : public CDialogEx {
    Q_OBJECT
public:
    enum { IDD = 403, IDC_PHASE_GRID = 2352, IDC_PARTITION_GRID = 2353, IDC_DEATH_GRID = 2354 };

    CHERMES_DevelopmentPhases(CHERMESCrop* crop, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillGrids();

    CHERMESCrop* m_crop;
};

#endif
