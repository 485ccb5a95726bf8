#pragma once

#include "Widgets.h"

// One panel of the light grid as players without a mouse and screen readers
// meet it: a toggle button that is checked while the panel is black. Tab and
// the arrow keys move between panels, Space switches the one with the focus,
// exactly as a click would. A clicked panel takes the focus (the window
// gives it), so that the keys go on from where the mouse played.
class TLightPanel : public tk::Panel {
    Q_OBJECT
public:
    // The panel's place in the 5 x 5 grid, 1 to 25 row by row.
    TLightPanel(int cell, QWidget* parent);

    bool IsBlack() const;
    // Tells screen readers that the panel's colour has changed.
    void AnnounceState();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FocusNeighbour(int rowStep, int columnStep);

    int cell_;
};
