#pragma once

#include "Canvas.h"
#include "USnake.h"
#include "Widgets.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QFrame;
class QMenu;

// The Snake window: the board in an image, the menus, the keys.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);

    // The window's test seam: the current game, none until the first one and none again after Quit.
    TSnakeList* GameBoard() const { return gameBoard_.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void SetEnglishCaptions();
    // The board's accessible description is the status line drawn on it; a
    // new line is also spoken, since no one would hear it change otherwise.
    void ShowBoardText();
    // W says where the head is, which way it goes, the food and the room
    // ahead; F only the food. False for any other key.
    bool SayBoard(int key);
    // Enter and Pause/Continue: the snake stops or goes on, and says which;
    // once the game has failed, that it is over.
    void TogglePause();
    // Tells the time a move now takes, after a speed command.
    void SayInterval();
    // Gives the window an outer size, title bar and borders included.
    void SetOuterSize(int width, int height);
    // Quit releases the board while the window object lives on.
    bool HasGame() const { return gameStarted_ && gameBoard_ != nullptr; }

    void gamestart();
    void progexit();
    void setbmp();
    void init();

    void FormCreate();
    void FormKeyDown(int key);
    void NNewClick();
    void NPauseClick();
    void NResumeClick();
    void NStyle1Click(QAction* sender);
    void SlowerClick();
    void FasterClick();
    void NormalSpeedClick();
    void GridClick();
    void NAboutClick();
    void NQuitClick();

    // The controls of the form design; each carries its design name as its object name.
    QFrame* boardPanel_ = nullptr;
    tk::ImageView* boardImage_ = nullptr;
    QMenuBar* mainMenu_ = nullptr;
    QMenu* gameMenu_ = nullptr;
    QAction* startAction_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    // Style1 to Style6; each item's data is its style's number, as its tag.
    std::array<QAction*, 6> styleActions_{};
    // Captioned "Resume", it puts a new snake on the board: the game's restart.
    QAction* resumeAction_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QMenu* setUpMenu_ = nullptr;
    QAction* slowerAction_ = nullptr;
    QAction* fasterAction_ = nullptr;
    QAction* normalSpeedAction_ = nullptr;
    QAction* gridAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* quitAction_ = nullptr;

    // Set by the first game, never cleared.
    bool gameStarted_ = false;
    // Whether this game has spoken its status line's prompt, which never changes.
    bool promptSpoken_ = false;
    // Resource name of the current sprite sheet.
    QString styleName_;
    // The board canvas: the bitmap behind the board image.
    tk::Canvas boardCanvas_;
    // Declared after the canvas it borrows, so that it goes first.
    std::unique_ptr<TSnakeList> gameBoard_;
};
