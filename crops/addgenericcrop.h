#ifndef CROPS_ADDGENERICCROP_H
#define CROPS_ADDGENERICCROP_H

// "Add New Crop": asks the name of a new custom generic crop (at most 15
// characters, not empty).

#include "platform/dialog.h"

#include <string>

class CAddGenericCrop : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 371, IDC_NAME = 2300 };

    explicit CAddGenericCrop(QWidget* parent = nullptr);

    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

#endif
