#pragma once

#include "Canvas.h"
#include "Timer.h"

#include <QTimer>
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

    tk::ImageView* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;  // positions expanded, written by the solver's hand-off
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;  // positions waiting, written by the solver's hand-off
    QLabel* Label6 = nullptr;
    QLabel* LabelTime = nullptr;
    QPushButton* Button1 = nullptr;
    tk::Timer Timer1;

    // ANI1 .. ANI8 at indexes 0 .. 7.
    std::array<tk::Canvas, 8> Frames;
    // 1 to 8: the frame the next tick shows.
    int FrameIndex = 1;
    // Called after the button has hidden the window.
    std::function<void(QObject* sender)> OnBreak;
    // Time of day when last shown, as a fraction of a day.
    double StartTime = 0;
    // The clock: the current time of day as a fraction of a day (tests replace it).
    std::function<double()> TimeOfDay;

    void FormCreate();
    void FormShow();
    void FormHide();
    void StartAnimation();
    void StopAnimation();
    void Timer1Timer();
    void Button1Click();

    // Elapsed days as hours, two-digit minutes and seconds: 0:00:07.
    static QString FormatElapsed(double days);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceBesideMainForm();

    QWidget* mainForm_;
    // Runs from a show until the window manager has framed the window.
    QTimer frameWait_;
    int frameChecks_ = 0;
    tk::Canvas shown_;  // the copy of a frame that Image1 shows
};
