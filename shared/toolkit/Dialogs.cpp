#include "Dialogs.h"

#include "Accessibility.h"
#include "DesktopBehaviour.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>

namespace tk {

namespace {

struct DialogSeams {
    QString title;
    std::function<int(const testing::MessageBoxCall&)> answerer;
    std::vector<testing::MessageBoxCall> boxes;
    std::function<bool(const QString&)> shellHandler;
    std::vector<QString> opens;
};

DialogSeams& Seams() {
    static DialogSeams seams;
    return seams;
}

int FirstButton(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel: return mrOk;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return mrYes;
        case MsgButtons::RetryCancel: return mrRetry;
    }
    return mrOk;
}

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

int ShowForReal(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons,
                const QString& spoken) {
    // The original platform breaks lines at a bare carriage return.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QMessageBox box(ToQt(icon), caption, shown, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (buttons) {
        case MsgButtons::Ok: choices = {{QMessageBox::Ok, mrOk}}; break;
        case MsgButtons::OkCancel: choices = {{QMessageBox::Ok, mrOk}, {QMessageBox::Cancel, mrCancel}}; break;
        case MsgButtons::YesNo: choices = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}}; break;
        case MsgButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}, {QMessageBox::Cancel, mrCancel}};
            break;
        case MsgButtons::RetryCancel: choices = {{QMessageBox::Retry, mrRetry}, {QMessageBox::Cancel, mrCancel}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices) set |= c.button;
    box.setStandardButtons(set);
    box.setDefaultButton(choices.front().button);
    // Closing the box by its title bar answers as Cancel where there is one,
    // otherwise as the only (OK) button, as on the original platform.
    const bool hasCancel =
        buttons == MsgButtons::OkCancel || buttons == MsgButtons::YesNoCancel || buttons == MsgButtons::RetryCancel;
    box.setEscapeButton(hasCancel ? QMessageBox::Cancel : choices.front().button);
    // A short text would make the box too narrow for the window manager to
    // show its caption beside the title bar's buttons ("Success!" under
    // "Correct" read "C..."). A message box sizes itself from its layout and
    // ignores a minimum width, so an empty row as wide as the caption, with
    // room for the buttons, sets the least width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        constexpr int titleBarButtons = 120;
        const int least = QFontMetrics(QApplication::font()).horizontalAdvance(caption) + titleBarButtons;
        grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    // A box opened from the keys is read whole by the screen reader when it
    // becomes the active window: its name, then the labels its name does not
    // hold already. Orca 48 and newer skip labels of fewer than three words
    // too ("You win!" has two, the Chinese warning one), so the box is named
    // with its caption and its text, which every release then reads once;
    // the title bar keeps the caption.
    const QString said = !spoken.isEmpty()   ? spoken
                         : caption.isEmpty() ? shown
                                             : caption + QStringLiteral(". ") + shown;
    box.setAccessibleName(said);
    // The reader would read the shown text after the name as a label the
    // name does not hold; the label is named by the spoken text too.
    if (!spoken.isEmpty()) {
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text() == shown)
                label->setAccessibleName(spoken);
        }
    }
    // One opened by a click is not read: the reader handles the click only
    // once the box is up, takes the box for the window it already knew, and
    // reads just the focused button. So that box says its caption and text
    // itself.
    if (LastPressWasPointer())
        QTimer::singleShot(0, &box, [&box, said] { Announce(&box, said); });
    const int pressed = box.exec();
    for (const Choice& c : choices) {
        if (c.button == pressed)
            return c.result;
    }
    return hasCancel ? mrCancel : choices.front().result;
}

}  // namespace

void SetApplicationTitle(const QString& title) {
    Seams().title = title;
}

QString ApplicationTitle() {
    return Seams().title;
}

int MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons,
               const QString& spoken) {
    DialogSeams& s = Seams();
    testing::MessageBoxCall call{text, caption, icon, buttons, 0, spoken};
    if (s.answerer) {
        call.result = s.answerer(call);
    } else {
        call.result = ShowForReal(parent, text, caption, icon, buttons, spoken);
    }
    s.boxes.push_back(call);
    return call.result;
}

void ShowMessage(QWidget* parent, const QString& text) {
    MessageBox(parent, text, ApplicationTitle(), MsgIcon::None, MsgButtons::Ok);
}

bool ShellOpen(const QString& target) {
    DialogSeams& s = Seams();
    s.opens.push_back(target);
    if (s.shellHandler)
        return s.shellHandler(target);
    return QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
}

namespace testing {

void AnswerMessageBoxes(std::function<int(const MessageBoxCall&)> answerer) {
    Seams().answerer = std::move(answerer);
}

void AnswerMessageBoxesWithDefault() {
    AnswerMessageBoxes([](const MessageBoxCall& call) { return FirstButton(call.buttons); });
}

const std::vector<MessageBoxCall>& MessageBoxLog() {
    return Seams().boxes;
}

void ClearMessageBoxLog() {
    Seams().boxes.clear();
}

void InterceptShellOpen(std::function<bool(const QString&)> handler) {
    Seams().shellHandler = std::move(handler);
}

const std::vector<QString>& ShellOpenLog() {
    return Seams().opens;
}

void ResetDialogs() {
    DialogSeams& s = Seams();
    s.answerer = nullptr;
    s.boxes.clear();
    s.shellHandler = nullptr;
    s.opens.clear();
}

}  // namespace testing
}  // namespace tk
