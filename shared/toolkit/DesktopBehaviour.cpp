#include "DesktopBehaviour.h"

#include "MenuAccessibility.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace tk {

namespace {

bool lastPressWasPointer = false;

// With a screen reader listening, Qt hands every key to it before the
// program sees the key, while shortcuts act at once: the Alt of Alt+G then
// reaches the menu that Alt+G has just opened, and a menu that takes a lone
// Alt as "close the menus" would close at once. Menus here leave Alt alone;
// Escape closes them.
class AltInMenusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation && qobject_cast<const QMenu*>(widget))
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
            case QEvent::MouseButtonPress: lastPressWasPointer = true; return false;
            case QEvent::KeyPress:
                lastPressWasPointer = false;
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                    LeaveMenuBarAfterEscape(watched);
                if (IsMenuBarKey(static_cast<QKeyEvent*>(event)))
                    return ToggleMenuBar(watched);
                if (HandleBarKey(watched, static_cast<QKeyEvent*>(event)))
                    return true;
                return PressFocusedButton(watched, static_cast<QKeyEvent*>(event));
            case QEvent::ShortcutOverride: return IsLoneAlt(static_cast<QKeyEvent*>(event));
            case QEvent::Show:
                if (auto* menu = qobject_cast<QMenu*>(watched)) {
                    NameAfterTitle(menu);
                    RememberWhoHadTheKeys(menu);
                } else if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                    ShareShortcutsOf(static_cast<QWidget*>(watched));
                return false;
            case QEvent::Hide:
                if (auto* menu = qobject_cast<QMenu*>(watched))
                    GiveTheKeysBackAfter(menu);
                return false;
            default: return false;
        }
    }

private:
    // A menu bar arms its keyboard mode when it sees the offer of a lone Alt
    // to the shortcuts, on its way up from the focused widget to the window;
    // an application filter sees that offer first and keeps it from every
    // widget. The menu bar's keyboard mode itself stays as the style has it:
    // a menu opened with Alt and a letter keeps the focus in the menu bar
    // while the arrow keys go from menu to menu, so that the screen reader
    // follows the menus and never hears the game between two of them.
    static bool IsLoneAlt(const QKeyEvent* event) {
        return (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta) && event->modifiers() == Qt::AltModifier;
    }

    // A menu that opens is a window of its own without a name; named after
    // its title, it is said as "Set up menu" before its first item when the
    // arrow keys move to it, as a sighted player sees the title highlighted.
    // A name the program gave is kept.
    static void NameAfterTitle(QMenu* menu) {
        const char* const given = "tkNameFromTitle";
        if (!menu->accessibleName().isEmpty() && menu->accessibleName() != menu->property(given).toString())
            return;
        const QString name = QString(menu->title()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        menu->setAccessibleName(name);
        menu->setProperty(given, name);
    }

    // The menus of a menu bar, and the widget that had the keys when one of
    // them opened.
    static QMenuBar* BarOf(QObject* watched) {
        auto* menu = qobject_cast<QMenu*>(watched);
        return menu ? qobject_cast<QMenuBar*>(menu->parentWidget()) : nullptr;
    }

    static void RememberWhoHadTheKeys(QMenu* menu) {
        QMenuBar* bar = BarOf(menu);
        QWidget* had = bar ? bar->window()->focusWidget() : nullptr;
        if (had && had != bar)
            bar->setProperty(kHadTheKeys, QVariant::fromValue(QPointer<QWidget>(had)));
    }

    // Escape in a menu of the menu bar closes it and gives the keys back to
    // the game at once, as it always has here; the menu bar would otherwise
    // keep the focus, highlighted, until a second Escape.
    static void LeaveMenuBarAfterEscape(QObject* watched) {
        QMenuBar* bar = BarOf(watched);
        if (!bar)
            return;
        QTimer::singleShot(0, bar, [bar] {
            const auto had = bar->property(kHadTheKeys).value<QPointer<QWidget>>();
            if (had && bar->window()->focusWidget() == bar && !QApplication::activePopupWidget())
                had->setFocus(Qt::OtherFocusReason);
        });
    }

    static constexpr const char* kHadTheKeys = "tkHadTheKeys";

    // F10, as on the desktops a screen reader's user knows, takes the keys to
    // the window's menu bar, and Esc or a second F10 gives them back to where
    // they were. A window without a menu bar leaves F10 alone.
    static bool IsMenuBarKey(const QKeyEvent* event) {
        return event->key() == Qt::Key_F10 && !(event->modifiers() & ~Qt::KeypadModifier) && !event->isAutoRepeat();
    }

    // The bar of the window the key went to; for a key in an open menu, the
    // bar the menu drops from.
    static QMenuBar* MenuBarFor(QObject* watched) {
        if (!watched->isWidgetType())
            return nullptr;
        auto* widget = static_cast<QWidget*>(watched);
        while (qobject_cast<QMenu*>(widget) && widget->parentWidget()) widget = widget->parentWidget();
        if (auto* bar = qobject_cast<QMenuBar*>(widget))
            return bar;
        QWidget* window = widget->window();
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (bar->window() == window && bar->isVisible() && !bar->actions().isEmpty())
                return bar;
        return nullptr;
    }

    static QAction* FirstItemOf(const QWidget* owner) {
        for (QAction* action : owner->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                return action;
        return nullptr;
    }

    static void GiveTheKeysBack(QMenuBar* bar) {
        const auto had = bar->property(kHadTheKeys).value<QPointer<QWidget>>();
        bar->setActiveAction(nullptr);
        if (had && bar->window()->focusWidget() == bar)
            had->setFocus(Qt::MenuBarFocusReason);
    }

    // F10 opens the bar as Alt and a letter open one of its menus: the first
    // menu at its first item, or, on a bar of plain commands, the first
    // command highlighted, with the keys in the bar.
    static bool ToggleMenuBar(QObject* watched) {
        QMenuBar* bar = MenuBarFor(watched);
        if (!bar)
            return false;
        if (bar->hasFocus() || QApplication::activePopupWidget()) {
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            GiveTheKeysBack(bar);
            return true;
        }
        QAction* first = FirstItemOf(bar);
        if (!first)
            return false;
        if (QWidget* had = bar->window()->focusWidget(); had && had != bar)
            bar->setProperty(kHadTheKeys, QVariant::fromValue(QPointer<QWidget>(had)));
        bar->setFocus(Qt::MenuBarFocusReason);
        bar->setActiveAction(first);
        if (QMenu* menu = first->menu(); menu && menu->isVisible())
            menu->setActiveAction(FirstItemOf(menu));
        return true;
    }

    // The bar itself runs its plain commands and leaves with Escape only in
    // the keyboard mode a lone Alt would switch on, which is kept from it:
    // after F10 these keys are taken here.
    static bool HandleBarKey(QObject* watched, const QKeyEvent* event) {
        auto* bar = qobject_cast<QMenuBar*>(watched);
        if (!bar || !bar->hasFocus() || QApplication::activePopupWidget() || event->modifiers())
            return false;
        QAction* chosen = bar->activeAction();
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                if (!chosen || chosen->menu())
                    return false;
                GiveTheKeysBack(bar);
                chosen->trigger();
                return true;
            case Qt::Key_Escape: GiveTheKeysBack(bar); return true;
            default: return false;
        }
    }

    // A menu of the bar that closes with no other open, after a command ran
    // or a click elsewhere, gives the keys back too.
    static void GiveTheKeysBackAfter(QMenu* menu) {
        QMenuBar* bar = BarOf(menu);
        if (!bar)
            return;
        QTimer::singleShot(0, bar, [bar] {
            if (bar->window()->focusWidget() == bar && !QApplication::activePopupWidget() && !bar->activeAction())
                GiveTheKeysBack(bar);
        });
    }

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

bool LastPressWasPointer() {
    return lastPressWasPointer;
}

void InstallDesktopBehaviour(QApplication& app) {
    app.setStyle(new AltInMenusStyle(app.style()->name()));
    app.installEventFilter(new DesktopFilter(&app));
    InstallMenuAccessibility();
}

}  // namespace tk
