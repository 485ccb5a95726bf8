/*
 * Builds the accessible objects that stand for actions shown in menu bars and menus. Once
 * InstallMenuAccessibility has registered the factory, QAccessible calls it for an object and gets
 * a MenuItemAccessible for an action that a bar or menu shows. That object stores nothing but the
 * action: each answer is worked out afresh from the action and from its owner, which OwnerOf looks
 * up every time. Its description and key binding come from MenuItemDescription and
 * MenuItemKeyBinding, which can also be called on their own.
 */
#include "MenuAccessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>

namespace tk {

namespace {

// The bar or menu that shows the action; an action shown in both is read
// as the bar's.
QWidget* OwnerOf(const QAction* action) {
    QWidget* menu = nullptr;
    for (QObject* object : action->associatedObjects()) {
        if (auto* bar = qobject_cast<QMenuBar*>(object))
            return bar;
        // Only the first menu is remembered, and the search goes on, since a bar later in the list
        // takes precedence.
        if (!menu)
            menu = qobject_cast<QMenu*>(object);
    }
    return menu;
}

// The pattern drops each '&' not followed by another, which also takes the second of a pair: "Save
// && E&xit" is "Save & Exit" after the first step. The second step shortens longer runs, so "&&&&"
// passes through "&&&" and ends as "&&".
QString WithoutAccessMarks(const QString& text) {
    return QString(text)
        .remove(QRegularExpression(QStringLiteral("&(?!&)")))
        .replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The letter after a lone '&', lower case; empty when the text has none.
QString AccessKeyOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // Steps over both halves of a literal "&&", so that its second half is not taken for a
        // mark: "Save && E&xit" gives "x".
        ++i;
    }
    return {};
}

// A key as the desktop's key bindings write it: "<Control>n", "F1".
QString DesktopKeyName(const QKeySequence& sequence) {
    if (sequence.isEmpty())
        return {};
    // Only the first chord of a multi-chord shortcut is named.
    const QKeyCombination combination = sequence[0];
    QString name;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        name += QStringLiteral("<Control>");
    if (modifiers & Qt::ShiftModifier)
        name += QStringLiteral("<Shift>");
    if (modifiers & Qt::AltModifier)
        name += QStringLiteral("<Alt>");
    if (modifiers & Qt::MetaModifier)
        name += QStringLiteral("<Super>");
    const Qt::Key key = combination.key();
    // Qt's codes for letters and digits equal their ASCII values, so the key converts straight to
    // a character: Key_N becomes "n". Escape is spelled out below because Qt's portable text for
    // it is "Esc".
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        name += QChar(char16_t(key)).toLower();
    else if (key == Qt::Key_Escape)
        name += QStringLiteral("Escape");
    else
        name += QKeySequence(key).toString(QKeySequence::PortableText);
    return name;
}

// Hidden items and separators are passed over, but a disabled item counts as the first. False when
// the menu has nothing else to show.
bool IsFirstItemOf(const QAction* action, const QMenu* menu) {
    for (const QAction* item : menu->actions()) {
        if (item->isVisible() && !item->isSeparator())
            return item == action;
    }
    return false;
}

// A menu item read as Qt reads its own, with the additions above.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItemAccessible(QAction* action) : action_(action) {}

    // Turns false when the action is deleted or taken out of its last bar or menu.
    bool isValid() const override { return action_ && OwnerOf(action_); }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        QWidget* owner = Owner();
        return owner ? owner->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Owner()); }
    // The one possible child is the menu the action opens; child() and indexOfChild() rely on this
    // count.
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }

    QString text(QAccessible::Text kind) const override {
        if (!action_)
            return {};
        switch (kind) {
            case QAccessible::Name: return WithoutAccessMarks(action_->text());
            case QAccessible::Description: return MenuItemDescription(action_);
            case QAccessible::Accelerator:
                // A shortcut wins over the access key: with Ctrl+N set, "&New" reports the
                // shortcut, and without it "N".
                return action_->shortcut().isEmpty() ? AccessKeyOf(action_->text()).toUpper()
                                                     : action_->shortcut().toString(QKeySequence::NativeText);
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    // actionGeometry is relative to the bar or menu, so it is shifted by the owner's origin to
    // give screen coordinates. Without an owner the rectangle is null.
    QRect rect() const override {
        QWidget* owner = Owner();
        QRect place;
        if (auto* bar = qobject_cast<QMenuBar*>(owner))
            place = bar->actionGeometry(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner))
            place = menu->actionGeometry(action_);
        return owner ? place.translated(owner->mapToGlobal(QPoint(0, 0))) : QRect();
    }

    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        QWidget* owner = Owner();
        if (!action_ || !owner)
            return state;
        if (!owner->isVisible() || !action_->isVisible())
            state.invisible = true;
        // An action is no widget and cannot hold the keyboard focus; being its owner's active
        // action counts as focus instead.
        if (auto* menu = qobject_cast<QMenu*>(owner); menu && menu->activeAction() == action_)
            state.focused = true;
        if (auto* bar = qobject_cast<QMenuBar*>(owner); bar && bar->activeAction() == action_)
            state.focused = true;
        if (owner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, owner))
            state.hotTracked = true;
        if (action_->isSeparator() || !action_->isEnabled())
            state.disabled = true;
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        state.hasPopup = action_->menu() != nullptr;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        if (!action_ || action_->isSeparator())
            return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    // Disabled actions ignore every request. Showing a menu works as a toggle: an open one is
    // hidden, a closed one is opened by making its item active in the owner.
    void doAction(const QString& name) override {
        if (!action_ || !action_->isEnabled())
            return;
        if (name == pressAction()) {
            action_->trigger();
            return;
        }
        if (name != showMenuAction() || !action_->menu())
            return;
        if (action_->menu()->isVisible())
            action_->menu()->hide();
        else if (auto* bar = qobject_cast<QMenuBar*>(Owner()))
            bar->setActiveAction(action_);
        else if (auto* menu = qobject_cast<QMenu*>(Owner()))
            menu->setActiveAction(action_);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (!action_ || !actionNames().contains(name))
            return {};
        const QString binding = MenuItemKeyBinding(action_);
        // The split keeps empty parts, so "n;;<Control>n" becomes "n", "" and "<Control>n", with
        // the shortcut still third.
        return binding.isEmpty() ? QStringList() : binding.split(QLatin1Char(';'));
    }

private:
    QWidget* Owner() const { return action_ ? OwnerOf(action_) : nullptr; }

    // The action may be deleted while this object lives on; the pointer then becomes null, which
    // the methods test before using it.
    QPointer<QAction> action_;
};

// Returning null leaves the object to other factories and to Qt's own handling. An action in no
// bar or menu is declined, since a MenuItemAccessible for it would be invalid from the start.
// QAccessible takes ownership of the new interface.
QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (className != QLatin1String("QAction") || !action || !OwnerOf(action))
        return nullptr;
    return new MenuItemAccessible(action);
}

}  // namespace

// The action must not be null. The parts can combine: the first item of "&Game", if it opens a
// submenu, gives "Game menu, submenu". A bar's plain command gives an empty text.
QString MenuItemDescription(const QAction* action) {
    QWidget* owner = OwnerOf(action);
    QStringList said;
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
        if (IsFirstItemOf(action, menu) && !menu->title().isEmpty())
            said << QStringLiteral("%1 menu").arg(WithoutAccessMarks(menu->title()));
        if (action->menu())
            said << QStringLiteral("submenu");
    } else if (qobject_cast<QMenuBar*>(owner) && action->menu()) {
        said << QStringLiteral("menu");
    }
    return said.join(QStringLiteral(", "));
}

// Inside a menu the access key stands alone, while on the bar it needs Alt. Both separators are
// written even when one side is empty, so an item with only F1 gives ";;F1"; with neither key the
// result is empty.
QString MenuItemKeyBinding(const QAction* action) {
    QString accessKey = AccessKeyOf(action->text());
    if (!accessKey.isEmpty() && qobject_cast<QMenuBar*>(OwnerOf(action)))
        accessKey.prepend(QStringLiteral("<Alt>"));
    const QString shortcut = DesktopKeyName(action->shortcut());
    if (accessKey.isEmpty() && shortcut.isEmpty())
        return {};
    return QStringLiteral("%1;;%2").arg(accessKey, shortcut);
}

void InstallMenuAccessibility() {
    // The initializer of a function-local static runs once, so later calls do not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(MenuItemFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace tk
