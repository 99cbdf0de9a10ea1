#include "platform/propertysheet.h"

#include "platform/controls_widgets.h"
#include "platform/propertypage.h"
#include "platform/screenfit.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Tells the sheet, once the events of the moment are done, that its pages
// asked for a new size (a control of the active page shown or hidden).
class PagesWatcher : public QObject {
public:
    PagesWatcher(QObject* pages, std::function<void()> asked) : QObject(pages), m_asked(std::move(asked))
    {
        pages->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && !m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                m_asked();
            });
        }
        return false;
    }

private:
    std::function<void()> m_asked;
    bool m_pending = false;
};

} // namespace

CPropertySheet::CPropertySheet(const std::string& caption, QWidget* parent, int selectPage)
    : CDialog(0, DialogTemplate{caption, {}}, parent), m_startPage(selectPage)
{
    // The keys of every tabbed dialog, from any control of the sheet:
    // Ctrl+Tab and Ctrl+PageDown turn to the next page, Ctrl+Shift+Tab and
    // Ctrl+PageUp to the one before, wrapping at the ends, each as a click
    // on that tab (the active page may refuse). X11 reports Shift+Tab as
    // Backtab. A wizard turns its pages by Back and Next only.
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int count = GetPageCount();
            if (IsWizard() || !m_stack || count < 2 || m_active < 0)
                return;
            tabRequested((m_active + step + count) % count);
        });
    }
}

CPropertySheet::~CPropertySheet()
{
    // Pages belong to the caller (often members of the derived sheet, gone
    // by now): let the live ones go without their windows.
    ShutdownControls();
    for (auto& p : m_pages)
        if (p) {
            p->m_sheet = nullptr;
            p->DestroyPage();
        }
    m_pages.clear();
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)].data() : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)] == page)
            return i;
    return -1;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page || GetPageIndex(page) >= 0)
        return;
    m_pages.emplace_back(page);
    page->m_sheet = this;
    if (m_stack) {
        attach(page);
        updateWizardButtons();
    }
}

void CPropertySheet::attach(CPropertyPage* page)
{
    page->m_sheet = this;
    page->setParent(m_stack, Qt::Widget);
    m_stack->addWidget(page);
    const int i = GetPageIndex(page);
    m_tabs->quietly([&] { m_tabs->insertTab(i, ToQ(page->GetCaption())); });
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (index < 0 || index >= GetPageCount())
        return;
    const bool wasActive = index == m_active;
    m_pages.erase(m_pages.begin() + index);
    if (page) {
        page->m_sheet = nullptr;
        if (m_stack)
            page->DestroyPage();
    }
    if (!m_tabs)
        return;
    m_tabs->quietly([&] { m_tabs->removeTab(index); });
    if (wasActive) {
        // The page is gone: its neighbour becomes active without being asked.
        m_active = -1;
        activate(std::min(index, GetPageCount() - 1));
    } else {
        if (index < m_active)
            --m_active;
        m_tabs->setCurrentQuietly(m_active);
    }
}

void CPropertySheet::forgetPage(CPropertyPage* page)
{
    // No other page is activated: the sheet may itself be going away.
    const int index = GetPageIndex(page);
    if (index < 0)
        return;
    m_pages.erase(m_pages.begin() + index);
    if (m_tabs)
        m_tabs->quietly([&] { m_tabs->removeTab(index); });
    if (index == m_active)
        m_active = -1;
    else if (index < m_active)
        --m_active;
}

void CPropertySheet::SetTitle(const std::string& title)
{
    DialogTemplate t = GetTemplate();
    t.caption = title;
    SetTemplate(t);
    setWindowTitle(ToQ(title));
}

std::string CPropertySheet::GetTabText(int index) const
{
    return m_tabs && index >= 0 && index < m_tabs->count() ? FromQ(m_tabs->tabText(index)) : std::string();
}

void CPropertySheet::pageCaptionChanged(int index)
{
    CPropertyPage* p = GetPage(index);
    if (m_tabs && p && index < m_tabs->count())
        m_tabs->setTabText(index, ToQ(p->GetCaption()));
}

void CPropertySheet::OnCreateWindow()
{
    auto* outer = new QVBoxLayout(this);
    m_tabs = new VetoTabBar(this);
    m_tabs->setExpanding(false);
    m_tabs->setVisible(!IsWizard());
    outer->addWidget(m_tabs);
    m_stack = new QStackedWidget(this);
    m_stack->setFrameShape(IsWizard() ? QFrame::NoFrame : QFrame::StyledPanel);
    // A page larger than the screen first shrinks to it (its fields
    // narrow); what is left over scrolls inside the sheet.
    m_scroller = new FitScroller(this);
    m_scroller->setWidget(m_stack);
    outer->addWidget(m_scroller, 1);
    new PagesWatcher(m_stack, [this] { growToPages(); });
    if (IsWizard()) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        outer->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    outer->addLayout(row);

    auto button = [&](int id, const char* text, bool shown) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setAutoDefault(true);
        RegisterControl(id, Ctl::Button, b);
        row->addWidget(b);
        b->setVisible(shown);
        return b;
    };
    const bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
    if (IsWizard()) {
        button(ID_WIZBACK, "< &Back", true);
        button(ID_WIZNEXT, "&Next >", true);
        button(ID_WIZFINISH, m_finishText.empty() ? "Finish" : m_finishText.c_str(), false);
        button(IDCANCEL, "Cancel", true);
        button(IDHELP, "&Help", help);
    } else {
        button(IDOK, "OK", true)->setDefault(true);
        button(IDCANCEL, "Cancel", true);
        button(ID_APPLY_NOW, "&Apply", !(m_psh.dwFlags & PSH_NOAPPLYNOW))->setEnabled(false);
        button(IDHELP, "&Help", help);
    }

    for (auto& p : m_pages)
        if (p)
            attach(p);
    connect(m_tabs, &VetoTabBar::changeRequested, this, [this](int i) { tabRequested(i); });
}

void CPropertySheet::OnDestroyWindow()
{
    for (auto& p : m_pages)
        if (p)
            p->DestroyPage();
    delete m_tabs;
    delete m_scroller; // and the page stack it holds
    delete layout();
    m_tabs = nullptr;
    m_stack = nullptr;
    m_scroller = nullptr;
    m_active = -1;
}

bool CPropertySheet::OnInitDialog()
{
    if (GetPageCount() > 0)
        activate(std::clamp(m_startPage, 0, GetPageCount() - 1));
    // Room for the largest page from the start: the sheet does not jump
    // when a larger page is first shown.
    QSize pages(0, 0);
    for (auto& p : m_pages)
        if (p)
            pages = pages.expandedTo(p->PageSizeHint());
    // Nor when the tab strip, scrolled at first, asks for its full width.
    pages = pages.expandedTo(QSize(m_tabs->sizeHint().width(), 0));
    m_stack->setMinimumSize(pages.expandedTo(m_stack->minimumSize()));
    m_scroller->SetContentWant(m_stack->minimumSize());
    m_scroller->SetRoom({});
    if (layout()) {
        // The title bar and borders count (ScreenRoom): without them in the
        // sum, a sheet as tall as the screen pushes its OK and Cancel off it.
        const QSize room = ScreenRoom(this) - (layout()->sizeHint() - m_scroller->sizeHint());
        m_scroller->SetRoom(room);
        // A page wider than the room narrows its fields before the sheet
        // scrolls sideways; only what cannot shrink further scrolls.
        const int bar = m_stack->minimumHeight() > room.height()
                            ? m_scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroller)
                            : 0; // the upright scroll bar takes its width from the pages
        const int least = std::max(room.width() - bar, m_stack->minimumSizeHint().width());
        if (m_stack->minimumWidth() > least)
            m_stack->setMinimumWidth(least);
    }
    updateApply();
    return true;
}

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    if (!m_stack) {
        m_startPage = index;
        return true;
    }
    if (index == m_active)
        return true;
    if (!leaveActive())
        return false;
    activate(index);
    return true;
}

bool CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

bool CPropertySheet::leaveActive()
{
    CPropertyPage* p = GetActivePage();
    return !p || !p->IsCreated() || p->OnKillActive();
}

void CPropertySheet::activate(int index)
{
    CPropertyPage* p = GetPage(index);
    if (!p || !m_stack)
        return;
    m_active = index;
    m_tabs->setCurrentQuietly(index);
    if (!p->IsCreated()) {
        p->CreatePage(m_stack);
        growToPages(); // a larger page made later widens the sheet
    }
    m_stack->setCurrentWidget(p);
    p->OnSetActive();
    updateWizardButtons();
}

void CPropertySheet::growToPages()
{
    if (!m_scroller)
        return;
    // The stack's size was narrowed to the screen, or measured before the
    // page grew: never below what the active page can shrink to, or its
    // controls overlap; what the sheet has no room for scrolls.
    if (CPropertyPage* p = GetActivePage(); p && p->IsCreated())
        m_stack->setMinimumSize(m_stack->minimumSize().expandedTo(p->minimumSizeHint().expandedTo(p->minimumSize())));
    m_scroller->updateGeometry();
    if (!isVisible() || !layout() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // As far as the screen allows: only what is left over scrolls. The
    // sheet never shrinks here, and stays on the screen as it grows. The
    // room is measured again: the sheet is framed now, and its tab strip
    // and buttons may have taken another size since it was first measured.
    layout()->activate();
    m_scroller->SetRoom(ScreenRoom(this) - (layout()->sizeHint() - m_scroller->sizeHint()));
    layout()->activate();
    const QSize want = size().expandedTo(sizeHint().boundedTo(ScreenRoom(this)));
    if (want == size())
        return;
    resize(want);
    // Grown, the frame may pass the screen's edge: it comes back onto it
    // (and again, by the dialog's keeper, once the window manager has
    // framed the new size).
    PutOnScreen(this);
}

void CPropertySheet::tabRequested(int index)
{
    if (index == m_active)
        return;
    if (!leaveActive())
        return; // the tab strip stays where it was
    activate(index);
}

bool CPropertySheet::ApplyPages(int& refused)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = GetPage(i);
        if (!p || !p->IsCreated())
            continue;
        if (!p->OnApply()) {
            refused = i;
            return false;
        }
    }
    return true;
}

bool CPropertySheet::applyAll()
{
    int refused = -1;
    if (!ApplyPages(refused)) {
        if (refused >= 0 && refused != m_active)
            activate(refused);
        return false;
    }
    for (auto& p : m_pages)
        if (p)
            p->m_modified = false;
    updateApply();
    return true;
}

void CPropertySheet::OnOK()
{
    if (!leaveActive())
        return;
    if (!applyAll())
        return;
    if (m_commitOnOK && !m_commitOnOK())
        return;
    EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    if (!leaveActive())
        return;
    applyAll();
}

void CPropertySheet::OnCancel()
{
    if (CPropertyPage* p = GetActivePage(); p && p->IsCreated() && !p->OnQueryCancel())
        return;
    for (auto& p : m_pages)
        if (p && p->IsCreated())
            p->OnReset();
    EndDialog(IDCANCEL);
}

static int indexOfDialog(const CPropertySheet& sheet, LRESULT idd)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (sheet.GetPage(i) && sheet.GetPage(i)->GetDlgId() == idd)
            return i;
    return -1;
}

void CPropertySheet::OnWizBack()
{
    CPropertyPage* p = GetActivePage();
    if (!p || !leaveActive())
        return;
    const LRESULT r = p->OnWizardBack();
    if (r == -1)
        return;
    const int target = r == 0 ? m_active - 1 : indexOfDialog(*this, r);
    if (target >= 0 && target < GetPageCount())
        activate(target);
}

void CPropertySheet::OnWizNext()
{
    CPropertyPage* p = GetActivePage();
    if (!p || !leaveActive())
        return;
    const LRESULT r = p->OnWizardNext();
    if (r == -1)
        return;
    const int target = r == 0 ? m_active + 1 : indexOfDialog(*this, r);
    if (target >= 0 && target < GetPageCount())
        activate(target);
}

void CPropertySheet::OnWizFinish()
{
    CPropertyPage* p = GetActivePage();
    // The last page's controls reach its members before the caller reads them.
    if (p && !leaveActive())
        return;
    if (p && !p->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

bool CPropertySheet::OnCommand(int id)
{
    switch (id) {
    case IDOK: OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    case ID_APPLY_NOW: OnApplyNow(); return true;
    case IDHELP: OnHelp(); return true;
    case ID_WIZBACK: OnWizBack(); return true;
    case ID_WIZNEXT: OnWizNext(); return true;
    case ID_WIZFINISH: OnWizFinish(); return true;
    default: return CDialog::OnCommand(id);
    }
}

void CPropertySheet::SetWizardButtons(int flags)
{
    m_wizButtons = flags;
    updateWizardButtons();
}

void CPropertySheet::SetFinishText(const std::string& text)
{
    m_finishText = text;
    if (CWnd* b = GetDlgItem(ID_WIZFINISH))
        b->SetWindowText(text);
    // Set text: the original shows Finish in place of Next from then on.
    m_wizButtons = (m_wizButtons & ~PSWIZB_NEXT) | PSWIZB_FINISH;
    updateWizardButtons();
}

void CPropertySheet::updateWizardButtons()
{
    if (!IsWizard() || !m_stack)
        return;
    CWnd* back = GetDlgItem(ID_WIZBACK);
    CWnd* next = GetDlgItem(ID_WIZNEXT);
    CWnd* finish = GetDlgItem(ID_WIZFINISH);
    if (!back || !next || !finish)
        return;
    back->EnableWindow(m_wizButtons & PSWIZB_BACK);
    const bool showFinish = m_wizButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    next->ShowWindow(showFinish ? SW_HIDE : SW_SHOW);
    next->EnableWindow(m_wizButtons & PSWIZB_NEXT);
    finish->ShowWindow(showFinish ? SW_SHOW : SW_HIDE);
    finish->EnableWindow(m_wizButtons & PSWIZB_FINISH);
    auto* nb = qobject_cast<QPushButton*>(next->widget());
    auto* fb = qobject_cast<QPushButton*>(finish->widget());
    if (nb && fb) {
        nb->setDefault(!showFinish);
        fb->setDefault(showFinish);
    }
}

void CPropertySheet::pageModified() { updateApply(); }

bool CPropertySheet::IsApplyEnabled() const
{
    CWnd* a = GetDlgItem(ID_APPLY_NOW);
    return a && a->IsWindowVisible() && a->IsWindowEnabled();
}

void CPropertySheet::updateApply()
{
    CWnd* a = GetDlgItem(ID_APPLY_NOW);
    if (!a)
        return;
    bool any = false;
    for (auto& p : m_pages)
        any = any || (p && p->IsModified());
    a->EnableWindow(any);
}

bool CPropertySheet::PressButton(int button)
{
    static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (button < 0 || button >= int(std::size(ids)))
        return false;
    auto* b = GetDlgItemAs<CButton>(ids[button]);
    if (!b || !b->IsWindowVisible() || !b->IsWindowEnabled())
        return false;
    b->Click();
    return true;
}
