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

    // Status bar height, as the design has it.
    static constexpr int StatusBarHeight = 19;

    // The controls; each keeps its design name as its object name.
    QFrame* boardPanel = nullptr;
    tk::ImageView* boardImage = nullptr;
    // Shows menu hints; no item has one, so it stays empty.
    QStatusBar* hintBar = nullptr;
    QMenu* gameMenu = nullptr;
    QAction* startAction = nullptr;
    QAction* gameSeparator = nullptr;
    QAction* resumeAction = nullptr;
    QAction* pauseAction = nullptr;
    QMenu* setUpMenu = nullptr;
    QAction* slowerAction = nullptr;
    QAction* fasterAction = nullptr;
    QAction* normalSpeedAction = nullptr;
    QAction* setUpSeparator = nullptr;
    QAction* gridAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* exitAction = nullptr;

    // boardImage's picture: the surface the playfield draws on.
    tk::Canvas boardPicture;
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
