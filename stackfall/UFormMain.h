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

    // The window's test seam: the current game, none before the first Start.
    TDispGroup* Game() const { return dispGroup_.get(); }

    // Status bar height, as the design has it.
    static constexpr int StatusBarHeight = 19;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void SetEnglishCaptions();
    void StartClick();
    void ResumeClick();
    void PauseClick();
    void SlowerClick();
    void FasterClick();
    void NormalSpeedClick();
    void GridClick();
    void AboutClick();
    void ExitClick();
    void FormKeyDown(int key);

    void gamestart();
    void init();
    void progexit();

    // The playfield's accessible description is the score line drawn on it; a
    // new line is also spoken, since no one would hear it change otherwise.
    void ShowBoardText();
    // Enter and Pause/Continue: the game stops or goes on, and says which.
    void TogglePause();
    // Sizes the window so that the surface inside the panel's bevel is width x height.
    void SetSurfaceSize(int width, int height);

    // The controls; each keeps its design name as its object name.
    QFrame* boardPanel_ = nullptr;
    tk::ImageView* boardImage_ = nullptr;
    // Shows menu hints; no item has one, so it stays empty.
    QStatusBar* hintBar_ = nullptr;
    QMenu* gameMenu_ = nullptr;
    QAction* startAction_ = nullptr;
    QAction* gameSeparator_ = nullptr;
    QAction* resumeAction_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QMenu* setUpMenu_ = nullptr;
    QAction* slowerAction_ = nullptr;
    QAction* fasterAction_ = nullptr;
    QAction* normalSpeedAction_ = nullptr;
    QAction* setUpSeparator_ = nullptr;
    QAction* gridAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* exitAction_ = nullptr;

    // boardImage_'s picture: the surface the playfield draws on.
    tk::Canvas boardPicture_;
    // Set by the first Start and never reset; commands that need a game check it.
    bool gameStarted_ = false;
    // The current game; none until the first Start.
    std::unique_ptr<TDispGroup> dispGroup_;
};
