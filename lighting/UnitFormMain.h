#pragma once

#include "LightGrid.h"

#include <QMainWindow>

#include <array>

class QAction;
class TLightPanel;
namespace tk {
class Panel;
}

// The Lighting window: a 5 x 5 grid of panels; a click switches a panel and
// its orthogonal neighbours between white and black; all black wins.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int CellCount = TLightGrid::CellCount;
    static constexpr int ClientWidth = 250;
    static constexpr int ClientHeight = 249;

    explicit TFormMain(QWidget* parent = nullptr);

private:
    void FormCreate();
    void SetEnglishCaptions();
    // True when all 25 cells are black.
    bool CheckWin() const;
    // The click event of every panel; the sender's tag is its cell number.
    void PanelClick(tk::Panel* sender);
    void RuleClick();
    void RestartClick();
    void NAboutClick();
    void ResetCells();
    // Gives panel n the colour of cell n and tells screen readers.
    void ShowCell(int n);
    int BlackCount() const;
    // The grid tells screen readers how many panels are black.
    void ShowBlackCount();

    TLightGrid grid_;
    // Index 1 to 25 as the cells are numbered; entry 0 is unused.
    std::array<TLightPanel*, CellCount + 1> panels_{};
    QWidget* client_ = nullptr;
    QAction* ruleAction_ = nullptr;
    // Captioned "Resume", as the design has it; it starts the board afresh.
    QAction* restartAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
};
