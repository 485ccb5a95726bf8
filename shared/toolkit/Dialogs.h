#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace tk {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// Buttons a message box returns, with the original platform's numbers.
enum MsgResult { mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// The application title, the caption of simple messages. Each program sets
// its own at start-up.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// A modal message box; returns the button pressed. A carriage return in the
// text breaks the line as on the original platform. spoken, where given, is
// what the screen reader says of the box in place of its caption and text,
// for a box whose words the reader's voice cannot say (one in Chinese to an
// English voice); the box still shows its caption and text.
int MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons,
               const QString& spoken = QString());
// The simple message: OK only, no icon, the application title as caption.
void ShowMessage(QWidget* parent, const QString& text);

// Hands target to the desktop's "open" action; true when that succeeded.
bool ShellOpen(const QString& target);

// Test seams: message boxes and shell opens are recorded, and answered by a
// handler instead of being shown.
namespace testing {

struct MessageBoxCall {
    QString text;
    QString caption;
    MsgIcon icon;
    MsgButtons buttons;
    int result;      // the button returned
    QString spoken;  // what the screen reader says instead, if anything
};

// While an answerer is set, no box is shown: the answerer picks the button.
// Without one, every box shows for real.
void AnswerMessageBoxes(std::function<int(const MessageBoxCall&)> answerer);
// Answers every box with its first button (OK, Yes or Retry).
void AnswerMessageBoxesWithDefault();
const std::vector<MessageBoxCall>& MessageBoxLog();
void ClearMessageBoxLog();

// While a handler is set, shell opens go to it instead of the desktop.
void InterceptShellOpen(std::function<bool(const QString&)> handler);
const std::vector<QString>& ShellOpenLog();

// Removes answerers and interceptors and clears both logs.
void ResetDialogs();

}  // namespace testing
}  // namespace tk
