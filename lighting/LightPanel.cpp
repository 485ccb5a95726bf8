/*
 * Draws a focusable grid panel, moves the focus with the arrow keys and presents the panel to
 * screen readers as a checkable button. Space and a screen reader's press both end in Click. The
 * panel's colour is the one record of its state here: the checked flag and the colour of the focus
 * ring are read from it each time they are needed.
 */
#include "LightPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace {

class LightPanelAccessible : public QAccessibleWidget {
public:
    explicit LightPanelAccessible(TLightPanel* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Panel()->IsBlack();
        state.focusable = true;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    QString localizedActionDescription(const QString& name) const override {
        if (name == pressAction() || name == toggleAction())
            return QStringLiteral("Switches this panel and its neighbours");
        return QAccessibleWidget::localizedActionDescription(name);
    }
    void doAction(const QString& name) override {
        // The click runs once the screen reader has its answer: a win opens a
        // modal message, which would otherwise hold the answer back until the
        // message is closed.
        if (name == pressAction() || name == toggleAction())
            QMetaObject::invokeMethod(Panel(), &TLightPanel::Click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction() || name == toggleAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    TLightPanel* Panel() const { return static_cast<TLightPanel*>(widget()); }
};

QAccessibleInterface* LightPanelFactory(const QString& className, QObject* object) {
    // Qt offers installed factories the class name, and a null answer leaves the object to others.
    // The name check is what makes the cast valid.
    if (className == QLatin1String("TLightPanel") && object && object->isWidgetType())
        return new LightPanelAccessible(static_cast<TLightPanel*>(object));
    return nullptr;
}

}  // namespace

TLightPanel::TLightPanel(int cell, QWidget* parent) : tk::Panel(parent), cell_(cell) {
    // The static is set up once, by the first panel, so 25 panels install one factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LightPanelFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::TabFocus);
}

bool TLightPanel::IsBlack() const {
    return GetColor() == tk::RGB(0, 0, 0);
}

void TLightPanel::AnnounceState() {
    QAccessible::State changed;
    // The event's flags name the states that changed, not their new values, so checked is set for
    // a turn to white too.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TLightPanel::paintEvent(QPaintEvent* event) {
    tk::Panel::paintEvent(event);
    if (!hasFocus())
        return;
    // A dotted ring inside the bevel, in the colour that stands out on the panel.
    QPainter painter(this);
    QPen pen(IsBlack() ? Qt::white : Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    // A one-pixel outline reaches one pixel beyond its rectangle's width, hence -5: on a 50-pixel
    // panel it runs from 4 to 45 and leaves four pixels on each side.
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

void TLightPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
            // A held key would flip the cells back and forth, so its repeats are swallowed.
            if (!event->isAutoRepeat())
                Click();
            return;
        case Qt::Key_Left: FocusNeighbour(0, -1); return;
        case Qt::Key_Right: FocusNeighbour(0, 1); return;
        case Qt::Key_Up: FocusNeighbour(-1, 0); return;
        case Qt::Key_Down: FocusNeighbour(1, 0); return;
        default: tk::Panel::keyPressEvent(event);
    }
}

void TLightPanel::FocusNeighbour(int rowStep, int columnStep) {
    // Zero-based, so that an edge shows as -1 or 5: Right from 15 gives column 5 and stops, Down
    // from 7 gives row 2, column 1, cell 12.
    const int row = (cell_ - 1) / 5 + rowStep;
    const int column = (cell_ - 1) % 5 + columnStep;
    if (row < 0 || row > 4 || column < 0 || column > 4)
        return;
    const int neighbour = row * 5 + column + 1;
    for (auto* panel : parentWidget()->findChildren<TLightPanel*>(Qt::FindDirectChildrenOnly)) {
        if (panel->cell_ == neighbour) {
            panel->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
