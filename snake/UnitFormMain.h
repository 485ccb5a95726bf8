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

// The current board, owned by this unit; none until the first game.
extern std::unique_ptr<TSnakeList> GameBoard;

// The Snake window: the board in an image, the menus, the keys.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    QFrame* Panel1 = nullptr;
    tk::ImageView* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* NGame = nullptr;
    QAction* NNew = nullptr;
    QAction* N8 = nullptr;
    QMenu* NStyle = nullptr;
    QAction* NStyle1 = nullptr;
    QAction* NStyle2 = nullptr;
    QAction* NStyle3 = nullptr;
    QAction* NStyle4 = nullptr;
    QAction* NStyle5 = nullptr;
    QAction* NStyle6 = nullptr;
    QAction* N3 = nullptr;
    QAction* NResume = nullptr;
    QAction* NPause = nullptr;
    QMenu* NSet = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N12 = nullptr;
    QAction* N6 = nullptr;
    QAction* N14 = nullptr;
    QAction* N15 = nullptr;
    QAction* NAbout = nullptr;
    QAction* NQuit = nullptr;

    bool GameStarted = false;
    // Resource name of the current sprite sheet.
    QString StyleName;
    // The board canvas: the bitmap behind Image1.
    tk::Canvas& BoardCanvas() { return FBoardCanvas; }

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
    void N10Click();
    void N11Click();
    void N12Click();
    void N14Click();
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
    bool HasGame() const { return GameStarted && GameBoard != nullptr; }

    tk::Canvas FBoardCanvas;
    QActionGroup* StyleGroup = nullptr;
};
