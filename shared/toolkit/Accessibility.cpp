#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

// Qt 6.4 has no announcement of its own on Linux, and Orca 43 speaks no
// name or description change of Qt's widgets (the event carries the object,
// not the new text). What Orca does speak at once, wherever the focus is, is
// a notification that shows; and one inside a status bar it speaks as its
// bare name, without the words "notification" or "status bar". So the news
// becomes the name of a notification, held by a status bar of no size, which
// is reported as shown.

namespace tk::detail {

// A few notes in turn, so that the screen reader, which reads a note's name
// only when it comes to the event, never finds one already renamed by the
// next piece of news.
constexpr int kNotes = 4;

class AnnouncementNote : public QWidget {
    Q_OBJECT

public:
    explicit AnnouncementNote(QWidget* bar) : QWidget(bar) {
        setFixedSize(0, 0);
        setFocusPolicy(Qt::NoFocus);
        ForgetInterfaceMadeTooEarly(this);
    }

    // A widget made while a screen reader listens is described before its
    // own class exists, as a plain widget; dropping that description lets the
    // next look-up find the role the class asks for.
    static void ForgetInterfaceMadeTooEarly(QWidget* widget) {
        if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
    }
};

class AnnouncementBar : public QWidget {
    Q_OBJECT

public:
    explicit AnnouncementBar(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("announcer"));
        setFixedSize(0, 0);
        setFocusPolicy(Qt::NoFocus);
        AnnouncementNote::ForgetInterfaceMadeTooEarly(this);
        for (auto& note : notes_) note = new AnnouncementNote(this);
        show();
    }

    void Add(const QString& text) {
        if (pending_.isEmpty())
            QTimer::singleShot(0, this, [this] { Say(); });
        pending_ << text;
    }

private:
    void Say() {
        QString news;
        for (const QString& piece : std::as_const(pending_)) {
            if (!news.isEmpty())
                news += EndsSentence(news) ? QStringLiteral(" ") : QStringLiteral(". ");
            news += piece;
        }
        pending_.clear();
        if (news.isEmpty() || !QAccessible::isActive())
            return;
        AnnouncementNote* note = notes_[next_];
        next_ = (next_ + 1) % kNotes;
        note->setAccessibleName(news);
        QAccessibleEvent shown(note, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    static bool EndsSentence(const QString& text) {
        const QChar last = text.back();
        return last == u'.' || last == u'!' || last == u'?' || last == u':';
    }

    std::array<AnnouncementNote*, kNotes> notes_{};
    int next_ = 0;
    QStringList pending_;
};

namespace {

QAccessibleInterface* AnnouncerInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(AnnouncementBar::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (className == QLatin1String(AnnouncementNote::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

AnnouncementBar* BarOf(QWidget* window) {
    if (auto* found = window->findChild<AnnouncementBar*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    static const bool installed = [] {
        QAccessible::installFactory(AnnouncerInterface);
        return true;
    }();
    Q_UNUSED(installed);
    return new AnnouncementBar(window);
}

}  // namespace

}  // namespace tk::detail

namespace tk {

void Announce(QWidget* within, const QString& text) {
    if (!within || text.isEmpty() || !QAccessible::isActive())
        return;
    detail::BarOf(within->window())->Add(text);
}

}  // namespace tk

#include "Accessibility.moc"
