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

    tk::ImageView* animationImage = nullptr;
    QLabel* headingLabel = nullptr;
    // Each count beside its caption; empty until the first report, then kept
    // from one solve to the next.
    QLabel* expandedCaption = nullptr;
    QLabel* expandedCountLabel = nullptr;
    QLabel* waitingCaption = nullptr;
    QLabel* waitingCountLabel = nullptr;
    // Time since the window was last shown, hours to seconds.
    QLabel* timeCaption = nullptr;
    QLabel* LabelTime = nullptr;
    // Cancel while a solve runs, Close after it; Esc presses it.
    QPushButton* cancelButton = nullptr;
    // One frame a second while animating.
    tk::Timer animationTimer;

    // ANI1 .. ANI8 at indexes 0 .. 7, read when the window is first shown.
    std::array<tk::Canvas, 8> Frames;
    // 1 to 8: the frame the next tick shows.
    int FrameIndex = 1;
    // Called after the button has hidden the window; set only while a solve runs.
    std::function<void(QObject* sender)> OnBreak;
    // Time of day when last shown, as a fraction of a day.
    double StartTime = 0;
    // The clock: the current time of day as a fraction of a day (tests replace it).
    std::function<double()> timeOfDay;

    // A solve has started: the button breaks it off through onBreak, and with
    // appear the window shows itself (a window already shown is left as it is).
    void ShowSearching(std::function<void(QObject* sender)> onBreak, bool appear);
    // The solver's counts after an expansion.
    void ShowProgress(int expanded, int waiting);
    // The solve has ended: the animation and the clock stop, the counts stay,
    // and the button only closes the window.
    void ShowDone();

    void FormCreate();
    void FormShow();
    void FormHide();
    void StartAnimation();
    void StopAnimation();
    void AnimationTimerTick();
    void CancelButtonClick();

    // Elapsed days as hours, two-digit minutes and seconds: 0:00:07.
    static QString FormatElapsed(double days);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Returns where the frame's top-left corner was put.
    QPoint PlaceBesideMainForm();
    // Where the frame's top-left corner goes: beside the puzzle window.
    QPoint BesideMainForm() const;

    QWidget* mainForm_;
    tk::Canvas shown_;  // the copy of a frame that the animation shows
};
