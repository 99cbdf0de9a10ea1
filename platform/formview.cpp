/*
 * Builds a scrolling view from a dialog template: the constructor makes an empty form widget, and
 * Create later fills it with the template's controls.
 */
#include "platform/formview.h"

CFormView::CFormView(int idd, const DialogTemplate& t, QWidget* parent)
    : QScrollArea(parent), CControlsHost(nullptr), m_idd(idd), m_template(t), m_form(new QWidget)
{
    SetHostWidget(m_form);
    setWidget(m_form);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

CFormView::~CFormView() { ShutdownControls(); }

bool CFormView::Create(QWidget* parent)
{
    // A second call changes nothing, not even the parent.
    if (m_created)
        return true;
    if (parent)
        setParent(parent);
    if (!m_template.caption.empty())
        setWindowTitle(ToQ(m_template.caption));
    CreateControls(m_template);
    m_created = true;
    // m_created is already set, so IsCreated() holds inside an override.
    OnInitialUpdate();
    return true;
}

void CFormView::OnInitialUpdate() { UpdateData(false); }

QSize CFormView::sizeHint() const
{
    if (m_template.width > 0 && m_template.height > 0)
        return QSize(m_template.width, m_template.height);
    return m_form->sizeHint();
}

bool CFormView::OnCommand(int) { return false; }
