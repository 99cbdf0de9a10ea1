/*
 * Gives a sheet's page its default life cycle, from being measured before it has controls to being
 * torn down. The sheet calls CreatePage on first activation, OnSetActive on each activation,
 * OnKillActive before the user leaves, and OnApply or OnReset on applying or cancelling. The sheet
 * sets and clears m_sheet, so it is null while the page belongs to none.
 */
#include "platform/propertypage.h"

#include "platform/propertysheet.h"

#include <QKeyEvent>
#include <QLayout>

#include <algorithm>

namespace {
// Holds a copy of a page's template controls, only to be measured.
class MeasuringHost : public QWidget, public CControlsHost {
public:
    MeasuringHost() : CControlsHost(this) {}
    ~MeasuringHost() override { ShutdownControls(); }
};
} // namespace

QSize CPropertyPage::PageSizeHint() const
{
    if (IsCreated()) // a page of fixed size has no layout to hint: its minimum is its size
        return sizeHint().expandedTo(minimumSize());
    const DialogTemplate& t = GetTemplate();
    if (t.width > 0 && t.height > 0)
        return {t.width, t.height};
    MeasuringHost host;
    host.CreateControls(t);
    const QSize controls = host.layout() ? host.layout()->sizeHint() : host.sizeHint();
    // Grids sit below the controls, so heights add while the wider width wins: controls of 300x200
    // with grid room 400x150 give 400x350.
    return {std::max(controls.width(), m_gridRoom.width()), controls.height() + m_gridRoom.height()};
}

CPropertyPage::CPropertyPage(int idd, const std::string& caption) : CDialog(idd), m_caption(caption) {}

CPropertyPage::CPropertyPage(int idd, const DialogTemplate& t) : CDialog(idd, t) {}

CPropertyPage::~CPropertyPage()
{
    ShutdownControls();
    if (m_sheet)
        m_sheet->forgetPage(this);
}

bool CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which loaded the controls.
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool CPropertyPage::OnKillActive() { return UpdateData(true); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

bool CPropertyPage::OnApply()
{
    OnOK();
    return true;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::SetModified(bool changed)
{
    // Stored first, because the sheet recomputes Apply from the flags of its pages; clearing one
    // leaves Apply enabled while another is modified.
    m_modified = changed;
    if (m_sheet)
        m_sheet->pageModified();
}

std::string CPropertyPage::GetCaption() const { return m_caption.empty() ? GetTemplate().caption : m_caption; }

void CPropertyPage::SetCaption(const std::string& caption)
{
    m_caption = caption;
    if (m_sheet) {
        const int i = m_sheet->GetPageIndex(this);
        if (i >= 0)
            m_sheet->pageCaptionChanged(i);
    }
}

void CPropertyPage::keyPressEvent(QKeyEvent* e)
{
    // Escape and Enter belong to the sheet's Cancel and default button.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->ignore();
        return;
    default:
        CDialog::keyPressEvent(e);
    }
}

bool CPropertyPage::CreatePage(QWidget* container)
{
    if (IsCreated())
        return true;
    // Usually skipped, since attach has already put the page in the stack.
    if (parentWidget() != container)
        setParent(container, Qt::Widget);
    m_firstSetActive = true;
    return CreateDialogWindow(nullptr);
}

void CPropertyPage::DestroyPage()
{
    hide();
    if (IsCreated()) {
        DestroyControls();
        m_created = false;
    }
    m_firstSetActive = true;
    // Leaves the stack before the sheet deletes it; as its child, the page, which the caller owns,
    // would be deleted too.
    setParent(nullptr);
}
