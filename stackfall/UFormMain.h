#pragma once

#include "Canvas.h"
#include "Udiamonds.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QFrame;
class QMenu;
class QStatusBar;

namespace tk {
class ImageView;
}

// The one window of the game: menu bar, the drawing surface and an empty
// status bar. It forwards keys and commands to the playfield.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    void FormCreate();
    void SetEnglishCaptions();
    void N2Click();
    void N13Click();
    void N21Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void N14Click();
    void N9Click();
    void N7Click();
    void FormKeyDown(int key);

    void gamestart();
    void init();
    void progexit();

    // Status bar height, as the design has it.
    static constexpr int StatusBarHeight = 19;

    QFrame* Panel1 = nullptr;
    tk::ImageView* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N13 = nullptr;
    QAction* N21 = nullptr;
    QMenu* N5 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N12 = nullptr;
    QAction* N6 = nullptr;
    QAction* N14 = nullptr;
    QAction* N9 = nullptr;
    QAction* N7 = nullptr;

    // Image1's picture: the surface the playfield draws on.
    tk::Canvas Image1Picture;
    // Set by the first Start and never reset; commands that need a game check it.
    bool GameStarted = false;
    // The current game; none until the first Start.
    std::unique_ptr<TDispGroup> DispGroup;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The playfield's accessible description is the score line drawn on it.
    void ShowBoardText();
    // Sizes the window so that the surface inside the panel's bevel is width x height.
    void SetSurfaceSize(int width, int height);
};
