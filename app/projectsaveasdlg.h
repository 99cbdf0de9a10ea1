#ifndef APP_PROJECTSAVEASDLG_H
#define APP_PROJECTSAVEASDLG_H

// "Save Project As" (dialog 146): copies the whole current project, its
// scenarios included, into location/name and makes the copy the current
// project (SaveProjectAs). Refused, with the dialog kept open: an illegal
// name, a location that is a project or scenario folder, a target that
// exists and is not empty, a target inside the current project.

#include "platform/dialog.h"

#include <string>

class CProjectSaveAs : public CDialog {
    Q_OBJECT
public:
    explicit CProjectSaveAs(QWidget* parent = nullptr);

    std::string m_strName = "NIVOR2-Project";
    std::string m_strDescription;
    std::string m_strLocation;

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

#endif
