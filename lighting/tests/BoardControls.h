#pragma once

// The Lighting window as a player meets it: its panels and commands found by
// the names of its design. A name that leads nowhere ends the test at once.

#include "Controls.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QString>

#include <set>

namespace lightingtest {

using tk::testing::Require;

// Panel n, 1 to 25 row by row.
inline tk::Panel* PanelOf(const QObject& window, int n) {
    return Require<tk::Panel>(window, QStringLiteral("Panel%1").arg(n));
}

inline QAction* RuleCommand(const QObject& window) {
    return Require<QAction>(window, QStringLiteral("N1"));
}
inline QAction* RestartCommand(const QObject& window) {
    return Require<QAction>(window, QStringLiteral("N2"));
}
inline QAction* AboutCommand(const QObject& window) {
    return Require<QAction>(window, QStringLiteral("NAbout"));
}

// The cells whose panels show black. Every panel shows black or white, and
// tells a screen reader the colour it shows.
inline std::set<int> BlackCells(const QObject& window) {
    std::set<int> black;
    for (int n = 1; n <= 25; ++n) {
        const tk::Panel* panel = PanelOf(window, n);
        const bool isBlack = panel->GetColor() == tk::clBlack;
        EXPECT_TRUE(isBlack || panel->GetColor() == tk::clWhite) << "cell " << n;
        EXPECT_EQ(panel->accessibleDescription(), isBlack ? QStringLiteral("black") : QStringLiteral("white"))
            << "cell " << n;
        if (isBlack)
            black.insert(n);
    }
    return black;
}

}  // namespace lightingtest
