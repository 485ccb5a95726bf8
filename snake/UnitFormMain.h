#pragma once

#include "Canvas.h"
#include "USnake.h"
#include "Widgets.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QStatusBar;

// The Snake window: the board in an image, the menus, the keys.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);

    // The controls of the form design; each carries its design name as its object name.
    QFrame* boardPanel = nullptr;
    tk::ImageView* boardImage = nullptr;
    // Shows the hint of a highlighted menu item.
    QStatusBar* hintBar = nullptr;
    QMenuBar* mainMenu = nullptr;
    QMenu* NGame = nullptr;
    QAction* NNew = nullptr;
    QAction* afterStartSeparator = nullptr;
    QMenu* NStyle = nullptr;
    QAction* NStyle1 = nullptr;
    QAction* NStyle2 = nullptr;
    QAction* NStyle3 = nullptr;
    QAction* NStyle4 = nullptr;
    QAction* NStyle5 = nullptr;
    QAction* NStyle6 = nullptr;
    QAction* afterStyleSeparator = nullptr;
    QAction* NResume = nullptr;
    QAction* NPause = nullptr;
    QMenu* NSet = nullptr;
    QAction* slowerAction = nullptr;
    QAction* fasterAction = nullptr;
    QAction* normalSpeedAction = nullptr;
    QAction* afterSpeedSeparator = nullptr;
    QAction* gridAction = nullptr;
    QAction* afterGridSeparator = nullptr;
    QAction* NAbout = nullptr;
    QAction* NQuit = nullptr;

    bool GameStarted = false;
    // Resource name of the current sprite sheet.
    QString StyleName;
    // The board canvas: the bitmap behind the board image.
    tk::Canvas& BoardCanvas() { return boardCanvas_; }
    // The current game; none until the first one, and none again after Quit.
    TSnakeList* GameBoard() const { return gameBoard_.get(); }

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void SetEnglishCaptions();
    // The board's accessible description is the status line drawn on it.
    void ShowBoardText();
    // Gives the window an outer size, title bar and borders included.
    void SetOuterSize(int width, int height);
    // Quit releases the board while the window object lives on.
    bool HasGame() const { return GameStarted && gameBoard_ != nullptr; }

    tk::Canvas boardCanvas_;
    // Declared after the canvas it borrows, so that it goes first.
    std::unique_ptr<TSnakeList> gameBoard_;
    QActionGroup* styleGroup_ = nullptr;
};
