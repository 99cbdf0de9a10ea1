#ifndef TESTS_SUPPORT_SCRIPTED_PROMPTER_H
#define TESTS_SUPPORT_SCRIPTED_PROMPTER_H

// Answers message boxes, choosers and popup menus from a script and records
// every request. A request the script did not expect fails the test, as does
// an expected answer left unused when the script ends.
//
//   ScriptedPrompter script;
//   script.expectMessage(IDYES, "Save before closing?");
//   view.OnExit();
//   EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");

#include "platform/prompter.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct ScriptedMessage {
    std::string text;
    std::string caption;
    unsigned style = 0;
    // The words of its buttons (ButtonsShown), the answer that destroys
    // (0: none), and what Enter and Escape or a close would answer.
    std::vector<std::string> buttons{};
    int destroys = 0;
    int enterAnswer = 0;
    int closingAnswer = 0;
    // Held open (expectMessageWhileOpen) and closed because its window went.
    bool closedByWindow = false;
};

class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // Each expect adds one answer, used in order per kind. `textContains`
    // (when not empty) must appear in the box's text.
    ScriptedPrompter& expectMessage(int answer, const std::string& textContains = {});
    // Answered as Enter answers it: with the box's default button.
    ScriptedPrompter& expectEnter(const std::string& textContains = {});
    // Answered as Escape, or the title bar's close, answers it.
    ScriptedPrompter& expectEscape(const std::string& textContains = {});
    ScriptedPrompter& expectClose(const std::string& textContains = {});
    // The box stays open, in a loop of its own as a child of the window it
    // is over, while `whileOpen` runs (a run ending, a timer firing); then
    // it answers `answer`, unless its window closed it meanwhile: then it
    // answers as a closed box does (No, Cancel or OK).
    ScriptedPrompter& expectMessageWhileOpen(int answer, const std::string& textContains,
                                             std::function<void()> whileOpen);
    ScriptedPrompter& expectFiles(std::vector<std::string> paths); // empty = cancel
    ScriptedPrompter& expectFolder(const std::string& folder);     // "" = cancel
    ScriptedPrompter& expectPopup(int command);                     // 0 = dismissed
    ScriptedPrompter& expectViewer(bool opens = true);
    // Answered by the desktop opener the program uses (xdg-open from PATH).
    ScriptedPrompter& expectDesktopViewer();
    // The print dialog answered by printing to this PDF file ("" = cancel).
    ScriptedPrompter& expectPrinter(const std::string& pdfPath);

    const std::vector<ScriptedMessage>& messages() const { return m_messages; }
    const std::vector<FileRequest>& fileRequests() const { return m_fileRequests; }
    const std::vector<FolderRequest>& folderRequests() const { return m_folderRequests; }
    const std::vector<PopupRequest>& popupRequests() const { return m_popupRequests; }
    const std::vector<std::string>& viewed() const { return m_viewed; }

    int messageBox(const MessageRequest& r) override;
    std::vector<std::string> chooseFiles(const FileRequest& r) override;
    std::string chooseFolder(const FolderRequest& r) override;
    int popupMenu(const PopupRequest& r) override;
    bool openInViewer(const ViewerRequest& r) override;
    bool choosePrinter(QPrinter& printer, QWidget* owner) override;

private:
    static constexpr int kEnter = -1;
    static constexpr int kEscape = -2;
    static constexpr int kClose = -3;
    static int answerTo(const MessageRequest& r, int answer);
    static constexpr int kDesktop = -1;
    struct MessageAnswer {
        int answer;
        std::string textContains;
        std::function<void()> whileOpen{};
    };
    int holdOpen(const MessageRequest& r, const MessageAnswer& a);
    Prompter* m_previous;
    std::deque<MessageAnswer> m_messageAnswers;
    std::deque<std::vector<std::string>> m_fileAnswers;
    std::deque<std::string> m_folderAnswers;
    std::deque<int> m_popupAnswers;
    std::deque<int> m_viewerAnswers; // 0, 1 or kDesktop
    std::deque<std::string> m_printerAnswers;
    std::vector<ScriptedMessage> m_messages;
    std::vector<FileRequest> m_fileRequests;
    std::vector<FolderRequest> m_folderRequests;
    std::vector<PopupRequest> m_popupRequests;
    std::vector<std::string> m_viewed;
};

// Installed by the GUI test main when no script is: any request fails the test.
class StrictPrompter : public Prompter {
public:
    int messageBox(const MessageRequest& r) override;
    std::vector<std::string> chooseFiles(const FileRequest& r) override;
    std::string chooseFolder(const FolderRequest& r) override;
    int popupMenu(const PopupRequest& r) override;
    bool openInViewer(const ViewerRequest& r) override;
    bool choosePrinter(QPrinter& printer, QWidget* owner) override;
};

#endif
