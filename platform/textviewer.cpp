#include "platform/textviewer.h"

#include "platform/prompter.h"
#include "platform/screenfit.h"
#include "shared/fileio.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace {
TextViewerOpener g_opener;
}

TextViewerOpener SetTextViewerOpener(TextViewerOpener opener) { return std::exchange(g_opener, std::move(opener)); }

CTextViewer::CTextViewer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Output files line their columns up with blanks.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_text, 1);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    m_find = new QLineEdit(this);
    label->setBuddy(m_find);
    auto* next = new QPushButton(QStringLiteral("Find Next"), this);
    next->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(m_find, 1);
    row->addWidget(next);
    layout->addLayout(row);

    auto findNext = [this] {
        if (!m_find->text().isEmpty() && !FindNext(m_find->text()))
            QApplication::beep();
    };
    connect(next, &QPushButton::clicked, this, findNext);
    connect(m_find, &QLineEdit::returnPressed, this, findNext);
    auto* findAction = new QAction(this);
    findAction->setShortcuts(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(findAction, &QAction::triggered, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    addAction(findAction);
    auto* againAction = new QAction(this);
    againAction->setShortcuts(QKeySequence::FindNext);
    againAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(againAction, &QAction::triggered, this, findNext);
    addAction(againAction);
    // Escape closes it as it closes a dialog: in the MDI area the frame around it.
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(closeAction, &QAction::triggered, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
    addAction(closeAction);
    setFocusProxy(m_text);
}

bool CTextViewer::LoadFile(const std::string& path)
{
    m_path = path;
    QFile f(QString::fromStdString(path));
    setWindowTitle(QFileInfo(f).fileName());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // Engine outputs are ASCII; anything that is not UTF-8 shows as Latin-1.
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    text.remove(QLatin1Char('\r'));
    m_text->setPlainText(text);
    return true;
}

bool CTextViewer::FindNext(const QString& what)
{
    if (m_text->find(what))
        return true;
    // From the top once more.
    QTextCursor top = m_text->textCursor();
    top.movePosition(QTextCursor::Start);
    m_text->setTextCursor(top);
    return m_text->find(what);
}

bool LooksLikeText(const std::string& path)
{
    // A FIFO or device is no text, and is never waited on.
    std::string head;
    if (!nivor::ReadFileHead(path, 65536, head).ok)
        return false;
    const char* buf = head.data();
    const std::streamsize n = static_cast<std::streamsize>(head.size());
    for (std::streamsize i = 0; i < n; ++i)
        if (buf[i] == '\0')
            return false;
    return true;
}

namespace {

// The workbench's own window on a text file; false when the file is no
// text or cannot be read.
bool ShowInWorkbench(const std::string& path, QWidget* owner)
{
    if (!LooksLikeText(path))
        return false;
    auto* viewer = new CTextViewer;
    if (!viewer->LoadFile(path)) {
        delete viewer;
        return false;
    }
    viewer->SetOpenedFrom(owner);
    if (g_opener) {
        g_opener(viewer);
    } else {
        if (owner)
            viewer->setParent(owner->window(), Qt::Window);
        viewer->resize(viewer->sizeHint().boundedTo(ScreenRoom(viewer)));
        KeepOnScreen(viewer);
        viewer->show();
    }
    return true;
}

// The workbench's window on the file that `owner` showed, when one is open
// (or one whose owner is gone, such as a dialog closed since).
CTextViewer* OpenViewerOf(const std::string& path, const QWidget* owner)
{
    const QString file = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<CTextViewer*> viewers = top->findChildren<CTextViewer*>();
        if (auto* own = qobject_cast<CTextViewer*>(top))
            viewers.prepend(own);
        for (CTextViewer* v : viewers)
            if ((v->OpenedFrom() == owner || !v->OpenedFrom()) &&
                QFileInfo(QString::fromStdString(v->FilePath())).canonicalFilePath() == file)
                return v;
    }
    return nullptr;
}

// Shows the file as it is now in its open window, at the same place, and
// brings that window to the front.
void BringToFront(CTextViewer* viewer)
{
    const int position = viewer->Text()->textCursor().position();
    const int scrolled = viewer->Text()->verticalScrollBar()->value();
    viewer->LoadFile(viewer->FilePath());
    QTextCursor cursor = viewer->Text()->textCursor();
    cursor.setPosition(std::min(position, viewer->Text()->document()->characterCount() - 1));
    viewer->Text()->setTextCursor(cursor);
    viewer->Text()->verticalScrollBar()->setValue(scrolled);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    QWidget* window = viewer->window();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    viewer->Text()->setFocus();
}

} // namespace

ViewResult ViewFile(const std::string& path, QWidget* owner)
{
    if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile())
        return ViewResult::Failed;
    // Asked again, the file comes to the front in the window it is open in.
    if (CTextViewer* open = OpenViewerOf(path, owner)) {
        BringToFront(open);
        return ViewResult::Workbench;
    }
    // The desktop's opener may give up after the workbench has taken it as
    // started: the file then still opens here, or the user hears why not.
    // The owner may be gone by then.
    const QPointer<QWidget> guard(owner);
    const auto onLateFailure = [guard](const std::string& file, int exitCode) {
        if (ShowInWorkbench(file, guard))
            return;
        NivorMessageBox(guard,
                        "Could not open " + file +
                            ": the desktop's application for it ended with an error (xdg-open exit code " +
                            std::to_string(exitCode) +
                            ").\nOpen the file from your file manager, or choose a default application for its type.",
                        "NIVOR2", MB_OK | MB_ICONERROR);
    };
    const bool desktop = CurrentPrompter().openInViewer({path, onLateFailure});
    if (desktop)
        return ViewResult::Desktop;
    // No application for it on this desktop: text we can show ourselves.
    return ShowInWorkbench(path, owner) ? ViewResult::Workbench : ViewResult::Failed;
}

std::string ViewFailureReason(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (path.empty() || !info.exists())
        return "the file does not exist";
    if (!info.isFile())
        return "it is not a file";
    std::ifstream in;
    if (const nivor::FileResult opened = nivor::OpenFileStream(path, in); !opened.ok)
        return "it cannot be read: " + opened.error;
    return "no application on this desktop opens it and it is not text";
}

bool ViewFileOrSay(const std::string& path, QWidget* owner, const std::string& whatToDo)
{
    if (ViewFile(path, owner) != ViewResult::Failed)
        return true;
    NivorMessageBox(owner, "Could not show " + path + ": " + ViewFailureReason(path) + "." +
                               (whatToDo.empty() ? std::string() : "\n" + whatToDo),
                    "NIVOR2", MB_OK | MB_ICONERROR);
    return false;
}
