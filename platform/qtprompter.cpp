#include "platform/qtprompter.h"

#include "platform/busywait.h"
#include "platform/desktopopener.h"
#include "platform/dialog.h"
#include "platform/openboxes.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A path is one word to Qt's line breaking: a long one widens a box beyond
// a small screen, where Qt then cuts its lines anywhere and the box's edge
// cuts the rest. An unseen break after each "/" of a long word, and within
// a long name, lets it wrap whole, the name it ends with readable.
QString BreakableLongWords(const QString& text)
{
    constexpr int kLongWord = 40, kPiece = 30;
    const QChar breakHere(0x200B); // zero width space
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (int i = 0; i < text.size();) {
        int end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end - i <= kLongWord) {
            out += text.mid(i, std::max(end - i, 1));
            i = std::max(end, i + 1);
            continue;
        }
        for (int piece = 0; i < end; ++i) {
            out += text[i];
            ++piece;
            const bool pairCut = text[i].isHighSurrogate();
            if (i + 1 < end && !pairCut && (text[i] == '/' || piece >= kPiece)) {
                out += breakHere;
                piece = 0;
            }
        }
    }
    return out;
}

} // namespace

QString QtFilterFromWindowsFilter(const std::string& filter)
{
    const QStringList parts = q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString pats = parts[i + 1];
        pats.replace(';', ' ');
        // A label that already names its patterns keeps them once:
        // "NIVOR98 project files (*.qvp)", not "... (*.qvp) (*.qvp)".
        if (parts[i].endsWith(QStringLiteral("(%1)").arg(pats), Qt::CaseInsensitive))
            out << parts[i];
        else
            out << QStringLiteral("%1 (%2)").arg(parts[i], pats);
    }
    return out.join(";;");
}

int QtPrompter::messageBox(const MessageRequest& r)
{
    const ArrowWhileAsking arrow;
    QMessageBox box(BoxParent(r.owner));
    box.setWindowTitle(q(r.caption));
    box.setText(BreakableLongWords(q(r.text)));
    switch (r.icon()) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const auto standard = [](int answer) {
        switch (answer) {
        case IDCANCEL: return QMessageBox::Cancel;
        case IDYES: return QMessageBox::Yes;
        case IDNO: return QMessageBox::No;
        default: return QMessageBox::Ok;
        }
    };
    const std::vector<int> answers = ButtonAnswers(r.style);
    const std::vector<std::string> shown = ButtonsShown(r);
    for (std::size_t k = 0; k < answers.size(); ++k) {
        QPushButton* button = box.addButton(standard(answers[k]));
        // Qt's own words keep their mnemonics ("&Yes"); others are the request's.
        bool renamed = false;
        for (const ButtonWords& w : r.words)
            if (w.answer == answers[k] && !w.text.empty()) {
                button->setText(q(shown[k]));
                renamed = true;
            }
        // Where the style puts icons on a box's buttons, Qt's green tick of
        // OK and Yes would bless the answer that destroys, and its red cross
        // of Cancel and No warn off the one that keeps: the destroying button
        // shows the discard icon, the others none, and a renamed button no
        // icon of a word it no longer shows.
        if (button->icon().isNull())
            continue;
        if (r.destroys != 0 && answers[k] == r.destroys)
            button->setIcon(box.style()->standardIcon(QStyle::SP_DialogDiscardButton, nullptr, button));
        else if (r.destroys != 0 || renamed)
            button->setIcon(QIcon());
    }
    // Set, not left to Qt: it makes No the escape button of Yes and No,
    // and a close answers as Escape does. A box whose one answer destroys
    // takes neither Enter's nor Escape's answer from it (prompter.h).
    box.setDefaultButton(standard(DefaultAnswer(r)));
    box.setEscapeButton(box.button(standard(ClosingAnswer(r))));
    // Closed without a choice (the window going), it answers as a closed
    // box does.
    OpenBox open(&box, r.owner, [&box] { box.reject(); });
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return ClosingAnswer(r);
    }
}

namespace {

// Qt's own file dialog (a desktop without a file-chooser service) opens
// small, its Name, Size and Date columns cut: room for all three, within a
// 1366x768 screen.
void SizeFileDialog(QFileDialog& dlg)
{
    dlg.setViewMode(QFileDialog::Detail);
    dlg.resize(860, 500);
    if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Size, type and date as wide as what they show; the name takes the rest.
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int section = 1; section < header->count(); ++section)
            header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
    }
}

// Ctrl+H shows and hides the hidden files and folders, as in the desktop's
// own choosers; the messages that name a hidden folder say so (a folder
// kept aside with a scenario's saved files). Qt's own dialog offers it
// only in its list's right-button menu.
void ShowHiddenOnCtrlH(QFileDialog& dlg)
{
    auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), &dlg);
    toggle->setContext(Qt::WindowShortcut);
    QObject::connect(toggle, &QShortcut::activated, &dlg, [&dlg] { dlg.setFilter(dlg.filter() ^ QDir::Hidden); });
}

} // namespace

std::vector<std::string> QtPrompter::chooseFiles(const FileRequest& r)
{
    const ArrowWhileAsking arrow;
    QFileDialog dlg(BoxParent(r.owner), q(r.title), q(r.initialDir), QtFilterFromWindowsFilter(r.filter));
    SizeFileDialog(dlg);
    ShowHiddenOnCtrlH(dlg);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (r.save)
        dlg.setFileMode(QFileDialog::AnyFile);
    else if (r.multiSelect)
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else
        dlg.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The question before replacing a file is ChooseSaveFile's, on the
    // message-box path, where its button says "Replace".
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.defaultExt.empty())
        dlg.setDefaultSuffix(q(r.defaultExt));
    if (!r.initialName.empty())
        dlg.selectFile(q(r.initialName));
    if (!r.okLabel.empty())
        dlg.setLabelText(QFileDialog::Accept, q(r.okLabel));
    std::vector<std::string> out;
    OpenBox open(&dlg, r.owner, [&dlg] { dlg.reject(); });
    if (dlg.exec() == QDialog::Accepted && !open.ClosedByWindow())
        for (const QString& f : dlg.selectedFiles())
            out.push_back(f.toStdString());
    return out;
}

std::string QtPrompter::chooseFolder(const FolderRequest& r)
{
    const ArrowWhileAsking arrow;
    QFileDialog dlg(BoxParent(r.owner), q(r.title), q(r.initialDir));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    SizeFileDialog(dlg);
    ShowHiddenOnCtrlH(dlg);
    OpenBox open(&dlg, r.owner, [&dlg] { dlg.reject(); });
    return dlg.exec() == QDialog::Accepted && !open.ClosedByWindow() && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front().toStdString()
                                                                             : std::string();
}

namespace {
void AddMenuItems(QMenu& menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (!item.children.empty()) {
            QMenu* sub = menu.addMenu(q(item.text));
            sub->setEnabled(item.enabled);
            AddMenuItems(*sub, item.children);
            continue;
        }
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(q(item.text));
        a->setData(item.command);
        a->setEnabled(item.enabled);
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
    }
}
} // namespace

int QtPrompter::popupMenu(const PopupRequest& r)
{
    QMenu menu(BoxParent(r.owner));
    AddMenuItems(menu, r.items);
    const QPoint at = r.x < 0 ? QCursor::pos() : QPoint(r.x, r.y);
    OpenBox open(&menu, r.owner, [&menu] { menu.close(); });
    QAction* chosen = menu.exec(at);
    return chosen && !open.ClosedByWindow() ? chosen->data().toInt() : 0;
}

bool QtPrompter::choosePrinter(QPrinter& printer, QWidget* owner)
{
    const ArrowWhileAsking arrow;
    QPrintDialog dialog(&printer, owner);
    OpenBox open(&dialog, owner, [&dialog] { dialog.reject(); });
    return dialog.exec() == QDialog::Accepted && !open.ClosedByWindow();
}

bool QtPrompter::openInViewer(const ViewerRequest& r) { return OpenInDesktopViewer(r); }
