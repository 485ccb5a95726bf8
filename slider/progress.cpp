#include "progress.h"

#include "Accessibility.h"
#include "Fonts.h"
#include "Placement.h"
#include "Resources.h"
#include "Widgets.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

double CurrentTimeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
}

// A caption is given no size: Qt sizes a child that has none to its text
// when the window first shows. Sizing it here would load the window's font,
// which the puzzle window does not use, at start-up, for a window that a
// game without a solve never shows.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// A value label of fixed size: its text may change without moving anything,
// and a new text asks for no new layout, which matters for the counts that
// change after every expansion of a search.
QLabel* MakeValueLabel(QWidget* parent, int x, int y) {
    auto* label = new QLabel(parent);
    label->move(x, y);
    label->setFixedSize(53, 13);
    return label;
}

// A window of its own with a title, not a pane of the puzzle: a screen
// reader names it by its caption when it takes the keyboard.
QAccessibleInterface* ProgressAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm2") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

}  // namespace

TForm2::TForm2(QWidget* mainForm)
    : QWidget(mainForm, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      mainForm_(mainForm) {
    setWindowTitle(QStringLiteral("Solving..."));
    setFont(tk::FaceFont(QStringLiteral("Arial"), 11));
    tk::SetFixedClientSize(this, 218, 123);

    animationImage_ = new tk::ImageView(this);
    animationImage_->setGeometry(4, 4, 48, 48);
    headingLabel_ = MakeLabel(this, QStringLiteral("Please wait...."), 64, 8);
    expandedCaption_ = MakeLabel(this, QStringLiteral("Moves evalutated:"), 64, 27);
    expandedCountLabel_ = MakeValueLabel(this, 156, 28);
    waitingCaption_ = MakeLabel(this, QStringLiteral("Moves to go:"), 64, 45);
    waitingCountLabel_ = MakeValueLabel(this, 156, 48);
    ShowCountsToScreenReader();
    timeCaption_ = MakeLabel(this, QStringLiteral("Time:"), 64, 64);
    timeLabel_ = MakeValueLabel(this, 156, 64);
    cancelButton_ = new QPushButton(QStringLiteral("Hide"), this);
    cancelButton_->setGeometry(72, 92, 75, 25);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    // The names of the design, for tests and accessibility tools.
    const std::pair<QObject*, QString> designNames[] = {{this, QStringLiteral("Form2")},
                                                        {animationImage_, QStringLiteral("Image1")},
                                                        {headingLabel_, QStringLiteral("Label1")},
                                                        {expandedCaption_, QStringLiteral("Label2")},
                                                        {expandedCountLabel_, QStringLiteral("Label5")},
                                                        {waitingCaption_, QStringLiteral("Label4")},
                                                        {waitingCountLabel_, QStringLiteral("Label3")},
                                                        {timeCaption_, QStringLiteral("Label6")},
                                                        {timeLabel_, QStringLiteral("LabelTime")},
                                                        {cancelButton_, QStringLiteral("Button1")}};
    for (const auto& [control, name] : designNames) control->setObjectName(name);

    timeOfDay_ = CurrentTimeOfDay;
    animationTimer_.SetEnabled(false);
    animationTimer_.SetInterval(1000);
    animationTimer_.SetOnTimer([this] { AnimationTimerTick(); });
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ProgressAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // While a screen reader listens, the window was described as it was
    // built, as a plain pane (Orca 48 then does not announce it).
    tk::ForgetEarlyAccessibleInterface(this);
    FormCreate();
}

TForm2::~TForm2() = default;

TForm2::TTestSeam TForm2::TestSeam() {
    return {animationTimer_, timeOfDay_};
}

void TForm2::FormCreate() {
    frameIndex_ = 1;
    // The frames are read at the first show: most games end without a solve.
}

void TForm2::FormShow() {
    if (frames_[0].IsEmpty())
        for (int i = 1; i <= 8; ++i) frames_[i - 1] = tk::LoadBitmapResource(QStringLiteral("ANI%1").arg(i));
    // Until the window manager has framed the window, the place taken is
    // its client area's; it is taken again once the frame is there.
    tk::PlaceWhenFramed(this, [this] { return PlaceBesideMainForm(); });
    StartAnimation();
    AnimationTimerTick();
}

QPoint TForm2::PlaceBesideMainForm() {
    // Beside the puzzle window, top edges level; at the screen's left edge
    // when there is no room. Both positions are the frames'.
    const QPoint frame = BesideMainForm();
    move(frame);
    // Once framed, the frame is placed at the window system: the widget may
    // still count the frame as it was before the window manager framed it.
    if (tk::FrameKnown(this))
        windowHandle()->setFramePosition(frame);
    return frame;
}

QPoint TForm2::BesideMainForm() const {
    const QPoint main = mainForm_ ? mainForm_->pos() : QPoint(0, 0);
    return {main.x() < 226 ? 0 : main.x() - 226, main.y()};
}

void TForm2::FormHide() {
    StopAnimation();
}

void TForm2::StartAnimation() {
    animationTimer_.SetEnabled(true);
    cancelButton_->setText(QStringLiteral("Cancel"));
    startTime_ = timeOfDay_();
}

void TForm2::StopAnimation() {
    animationTimer_.SetEnabled(false);
    cancelButton_->setText(QStringLiteral("Close"));
}

void TForm2::ShowSearching(std::function<void(QObject* sender)> onBreak, bool appear) {
    onBreak_ = std::move(onBreak);
    if (!appear)
        return;
    // It takes the keyboard, so that Esc presses its button at once; the
    // menu shortcuts reach the puzzle from here too. Under X11 it does so a
    // tenth of a second after it shows, longer than a screen reader takes
    // to handle a key and too short for a player to notice: Orca 48,
    // handling the key that opened it, reads a window already active by
    // then and cuts that reading off with its echo of the key, while a
    // window that becomes active after the key is read whole, as a dialog.
    // Under Wayland the compositor decides when a window takes the keys.
    const bool takeKeyboardLater = !tk::OnWayland();
    setAttribute(Qt::WA_ShowWithoutActivating, takeKeyboardLater);
    show();
    raise();
    cancelButton_->setFocus(Qt::ActiveWindowFocusReason);
    if (!takeKeyboardLater) {
        activateWindow();
        return;
    }
    constexpr int afterTheKeyMs = 100;
    QTimer::singleShot(afterTheKeyMs, this, [this] {
        if (isVisible())
            activateWindow();
    });
}

void TForm2::ShowProgress(int expanded, int waiting) {
    waitingCountLabel_->setText(QString::number(waiting));
    expandedCountLabel_->setText(QString::number(expanded));
}

void TForm2::ShowCountsToScreenReader() {
    // A label with a name of its own tells no screen reader of a new text.
    // The counts change after every expansion, thousands of times a second,
    // and each notice would keep the screen reader, and with it every key
    // press the player makes, busy for seconds; so they are passed on once a
    // tick and at the end.
    for (QLabel* count : {expandedCountLabel_, waitingCountLabel_})
        if (count->accessibleName() != count->text())
            count->setAccessibleName(count->text().isEmpty() ? QStringLiteral(" ") : count->text());
}

void TForm2::ShowDone() {
    onBreak_ = nullptr;
    StopAnimation();
    ShowCountsToScreenReader();
}

QString TForm2::ResultNews() const {
    return QStringLiteral("Moves evaluated: %1. Moves to go: %2. Time: %3.")
        .arg(expandedCountLabel_->text(), waitingCountLabel_->text(), timeLabel_->text());
}

void TForm2::AnimationTimerTick() {
    shown_ = frames_[frameIndex_ - 1];
    animationImage_->SetCanvas(&shown_);
    frameIndex_ = frameIndex_ % 8 + 1;
    double elapsed = timeOfDay_() - startTime_;
    // A solve that runs past midnight must not count backwards.
    if (elapsed < 0)
        elapsed += 1.0;
    timeLabel_->setText(FormatElapsed(elapsed));
    ShowCountsToScreenReader();
}

void TForm2::CancelButtonClick() {
    // The keyboard goes back to the puzzle, where Esc stops a replay.
    const bool hadKeyboard = isActiveWindow();
    hide();
    if (hadKeyboard && mainForm_) {
        mainForm_->raise();
        mainForm_->activateWindow();
    }
    if (onBreak_)
        onBreak_(this);
}

QString TForm2::FormatElapsed(double days) {
    // A hair over the float error of a day's fraction, so 7 s never reads 0:00:06.
    const long long seconds = static_cast<long long>(std::floor(days * 86400.0 + 1e-6));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a change of visibility; restoring from the task bar is none.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TForm2::closeEvent(QCloseEvent* event) {
    // The window manager's close is the button by another name: hiding alone
    // would leave the search running and the puzzle's commands disabled.
    event->ignore();
    if (isVisible())
        CancelButtonClick();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // The button is the window's cancel button.
    if (event->key() == Qt::Key_Escape) {
        CancelButtonClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
