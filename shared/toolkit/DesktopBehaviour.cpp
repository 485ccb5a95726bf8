#include "DesktopBehaviour.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>

namespace tk {

namespace {

class NoLoneAltStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void ShareMenuShortcuts(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (QMenu* submenu = action->menu())
            ShareMenuShortcuts(submenu);
        else if (!action->shortcuts().isEmpty())
            action->setShortcutContext(Qt::ApplicationShortcut);
    }
}

class DesktopFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: return PressFocusedButton(watched, static_cast<QKeyEvent*>(event));
            case QEvent::Show:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                    ShareShortcutsOf(static_cast<QWidget*>(watched));
                return false;
            default: return false;
        }
    }

private:
    static bool PressFocusedButton(QObject* watched, QKeyEvent* event) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
            return false;
        if (event->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (button->isDefault() || button->autoDefault() || !button->isEnabled())
            return false;
        if (!event->isAutoRepeat())
            button->animateClick();
        return true;
    }

    // Menu bars are filled when their window is built, so the first show of
    // the window is late enough; later shows find the same actions again.
    static void ShareShortcutsOf(QWidget* window) {
        for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
            for (QAction* action : bar->actions()) {
                if (QMenu* menu = action->menu())
                    ShareMenuShortcuts(menu);
                else if (!action->shortcuts().isEmpty())
                    action->setShortcutContext(Qt::ApplicationShortcut);
            }
        }
    }
};

}  // namespace

void InstallDesktopBehaviour(QApplication& app) {
    app.setStyle(new NoLoneAltStyle(app.style()->name()));
    app.installEventFilter(new DesktopFilter(&app));
}

}  // namespace tk
