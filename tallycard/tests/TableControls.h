#pragma once

// The card table as a player meets it: its controls found by the names of
// their design, and the rules window found among the program's windows by
// its own. A name that leads nowhere, or to a control of another kind, ends
// the test at once.

#include "Controls.h"
#include "Resources.h"
#include "Timer.h"
#include "U_Tallycard.h"
#include "U_help.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallytest {

using tk::testing::Require;

// The rules window the card table made: the one window of the program that
// bears the design's name Frm_Help.
inline TFrm_Help* RulesWindow() {
    TFrm_Help* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* help = qobject_cast<TFrm_Help*>(window);
        if (!help || help->objectName() != QLatin1String("Frm_Help"))
            continue;
        if (found)
            throw std::logic_error("more than one rules window");
        found = help;
    }
    if (!found)
        throw std::logic_error("no rules window");
    return found;
}

struct TableControls {
    explicit TableControls(TFrm_Point& table)
        : window(table),
          cards{Require<TCardImage>(table, "Image1"), Require<TCardImage>(table, "Image2"),
                Require<TCardImage>(table, "Image3"), Require<TCardImage>(table, "Image4")},
          box(Require<QLineEdit>(table, "E_Point")),
          calculate(Require<QPushButton>(table, "Btn_Calc")),
          start(Require<QPushButton>(table, "But_ReSet")),
          seconds(Require<QLabel>(table, "Lab_Time")),
          timeCaption(Require<QLabel>(table, "Label1")),
          expressionCaption(Require<QLabel>(table, "Label2")),
          menu(Require<QMenuBar>(table, "Menu_Point")),
          startCommand(Require<QAction>(table, "N_Start")),
          rulesCommand(Require<QAction>(table, "N_GameRu")),
          aboutCommand(Require<QAction>(table, "N_About")),
          rules(RulesWindow()),
          timer(table.SecondsTimer()) {}

    TFrm_Point& window;
    // Card 1 (rightmost) to card 4 (leftmost): card i lies in cards[i - 1].
    std::array<TCardImage*, 4> cards;
    QLineEdit* box;
    QPushButton* calculate;
    QPushButton* start;
    QLabel* seconds;
    QLabel* timeCaption;
    QLabel* expressionCaption;
    QMenuBar* menu;
    QAction* startCommand;
    QAction* rulesCommand;
    QAction* aboutCommand;
    TFrm_Help* rules;
    tk::Timer& timer;

    // The count the seconds label shows.
    int Seconds() const { return seconds->text().toInt(); }
};

// The card back (index 0) and the thirteen faces, read once.
inline const std::array<QImage, 14>& CardPictures() {
    static const std::array<QImage, 14> pictures = [] {
        std::array<QImage, 14> read;
        for (int rank = 0; rank <= 13; ++rank) read[std::size_t(rank)] = tk::LoadBitmapResource(100 + rank).Image();
        return read;
    }();
    return pictures;
}

// Which rank's picture a slot shows, 0 for the back, -1 for anything else.
inline int ShownRank(const TCardImage& slot) {
    const QImage& shown = slot.picture.Bitmap().Image();
    for (int rank = 0; rank <= 13; ++rank) {
        if (shown == CardPictures()[std::size_t(rank)])
            return rank;
    }
    return -1;
}

// The ranks card 1 to card 4 show.
inline std::vector<int> ShownRanks(const TableControls& table) {
    std::vector<int> ranks;
    for (const TCardImage* card : table.cards) ranks.push_back(ShownRank(*card));
    return ranks;
}

}  // namespace tallytest
