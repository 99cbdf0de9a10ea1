#include "app/mainframe.h"

#include <QMdiArea>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("NIVOR2"));
    setCentralWidget(m_mdi);
    resize(1024, 720);
}
