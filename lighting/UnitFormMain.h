#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>

class QAction;
namespace tk {
class Panel;
}

// The Lighting window: a 5 x 5 grid of panels; a click switches a panel and
// its orthogonal neighbours between white and black; all black wins.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int CellCount = 25;
    static constexpr int ClientWidth = 250;
    static constexpr int ClientHeight = 249;

    explicit TFormMain(QWidget* parent = nullptr);

    // Switches cell n (1 to 25).
    void Change(int n);
    // True when all 25 cells are black.
    bool CheckWin() const;
    // The click event of every panel; the sender's tag is its cell number.
    void PanelClick(tk::Panel* sender);
    void N1Click();
    void N2Click();
    void NAboutClick();

    // Cell n's panel and state (0 white, 1 black), index 1 to 25.
    tk::Panel* PanelOf(int n) const { return Panels[n]; }
    std::uint8_t StateOf(int n) const { return States[n]; }
    QWidget* ClientArea() const { return client_; }

    QAction* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* NAbout = nullptr;

private:
    void FormCreate();
    void SetEnglishCaptions();
    void ResetCells();
    void ShowStateToScreenReaders(int n);

    // Index 1 to 25 as the cells are numbered; entry 0 is unused.
    std::array<tk::Panel*, CellCount + 1> Panels{};
    std::array<std::uint8_t, CellCount + 1> States{};
    std::array<tk::Panel*, CellCount + 1> designPanels_{};
    QWidget* client_ = nullptr;
};
