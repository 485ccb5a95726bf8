#pragma once

#include "Canvas.h"
#include "Timer.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace tk {
class ImageView;
}

// The small always-on-top window that accompanies a solve: an animation of a
// walking blank, the solver's two counts and the time since it was shown.
// Its button breaks the solve off, or closes the window once the solve ended.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // mainForm is the puzzle window: the owner, and the window this one is placed beside.
    explicit TForm2(QWidget* mainForm);
    ~TForm2() override;

    // A solve has started: the button breaks it off through onBreak, and with
    // appear the window shows itself (a window already shown is left as it is).
    void ShowSearching(std::function<void(QObject* sender)> onBreak, bool appear);
    // The solver's counts after an expansion.
    void ShowProgress(int expanded, int waiting);
    // The solve has ended: the animation and the clock stop, the counts stay,
    // and the button only closes the window.
    void ShowDone();
    // What the window shows at the end of a solve, as a screen reader says it.
    QString ResultNews() const;

    // Elapsed days as hours, two-digit minutes and seconds: 0:00:07.
    static QString FormatElapsed(double days);

    // The window's test seam: the animation timer, whose ticks tests fire,
    // and the clock it reads, which tests replace.
    struct TTestSeam {
        tk::Timer& animationTimer;
        std::function<double()>& timeOfDay;
    };
    TTestSeam TestSeam();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormHide();
    void StartAnimation();
    void StopAnimation();
    void AnimationTimerTick();
    void CancelButtonClick();
    // Gives the counts to screen readers, which are not told of each new count.
    void ShowCountsToScreenReader();

    // Returns where the frame's top-left corner was put.
    QPoint PlaceBesideMainForm();
    // Where the frame's top-left corner goes: beside the puzzle window.
    QPoint BesideMainForm() const;

    tk::ImageView* animationImage_ = nullptr;
    QLabel* headingLabel_ = nullptr;
    // Each count beside its caption; empty until the first report, then kept
    // from one solve to the next.
    QLabel* expandedCaption_ = nullptr;
    QLabel* expandedCountLabel_ = nullptr;
    QLabel* waitingCaption_ = nullptr;
    QLabel* waitingCountLabel_ = nullptr;
    // Time since the window was last shown, hours to seconds.
    QLabel* timeCaption_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    // Cancel while a solve runs, Close after it; Esc presses it.
    QPushButton* cancelButton_ = nullptr;
    // One frame a second while animating.
    tk::Timer animationTimer_;

    // ANI1 .. ANI8 at indexes 0 .. 7, read when the window is first shown.
    std::array<tk::Canvas, 8> frames_;
    // 1 to 8: the frame the next tick shows.
    int frameIndex_ = 1;
    // Called after the button has hidden the window; set only while a solve runs.
    std::function<void(QObject* sender)> onBreak_;
    // Time of day when last shown, as a fraction of a day.
    double startTime_ = 0;
    // The current time of day as a fraction of a day. Not the toolkit's: it
    // has no clock, and tests replace this one through the seam so that the
    // elapsed time need not be waited for.
    std::function<double()> timeOfDay_;

    QWidget* mainForm_;
    tk::Canvas shown_;  // the copy of a frame that the animation shows
};
