#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

// Qt 6.8 and newer hand news to the screen reader as an announcement, which
// Orca speaks as its bare text.
//
// Qt 6.4 has no announcement of its own on Linux, and Orca 43 speaks no
// name or description change of Qt's widgets (the event carries the object,
// not the new text). What Orca 43 does speak at once, wherever the focus is,
// is a notification that shows; and one inside a status bar it speaks as its
// bare name, without the words "notification" or "status bar". So there the
// news becomes the name of a notification, held by a status bar of no size,
// which is reported as shown. (Orca 48 says "notification" before each one,
// which is why newer Qt does without.)

namespace tk::detail {

// Each announcement cuts off the speech before it, so the pieces of one pass
// of the event loop go out as one, after the pass: after the focus speech of
// the same key, too.
class PendingNews {
public:
    // The first piece of a pass has `say` called with the whole news after
    // the pass, on `owner`'s thread, while a screen reader listens.
    template <typename Say>
    void Add(QObject* owner, const QString& text, Say say) {
        pending_ << text;
        if (pending_.size() != 1)
            return;
        QTimer::singleShot(0, owner, [this, say] {
            const QString news = Take();
            if (!news.isEmpty() && QAccessible::isActive())
                say(news);
        });
    }

private:
    QString Take() {
        QString news;
        for (const QString& piece : std::as_const(pending_)) {
            if (!news.isEmpty())
                news += EndsSentence(news) ? QStringLiteral(" ") : QStringLiteral(". ");
            news += piece;
        }
        pending_.clear();
        return news;
    }

    static bool EndsSentence(const QString& text) {
        const QChar last = text.back();
        return last == u'.' || last == u'!' || last == u'?' || last == u':';
    }

    QStringList pending_;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

class Announcer : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("announcer"));
    }

    void Add(const QString& text) {
        pending_.Add(this, text, [this](const QString& news) { Say(news); });
    }

private:
    void Say(const QString& news) {
        // Orca drops an event that follows one of its kind from the same
        // program within a tenth of a second, unless it comes from the focus
        // or from a main window; the news is the same from any of them.
        QWidget* source = QApplication::focusWidget();
        if (!source) {
            source = window_;
            while (source->parentWidget()) source = source->parentWidget()->window();
        }
        QAccessibleAnnouncementEvent said(source, news);
        QAccessible::updateAccessibility(&said);
    }

    QWidget* window_;
    PendingNews pending_;
};

#else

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
        ForgetEarlyAccessibleInterface(this);
    }
};

class AnnouncementBar : public QWidget {
    Q_OBJECT

public:
    explicit AnnouncementBar(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("announcer"));
        setFixedSize(0, 0);
        setFocusPolicy(Qt::NoFocus);
        ForgetEarlyAccessibleInterface(this);
        for (auto& note : notes_) note = new AnnouncementNote(this);
        show();
    }

    void Add(const QString& text) {
        pending_.Add(this, text, [this](const QString& news) { Say(news); });
    }

private:
    void Say(const QString& news) {
        AnnouncementNote* note = notes_[next_];
        next_ = (next_ + 1) % kNotes;
        note->setAccessibleName(news);
        QAccessibleEvent shown(note, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    std::array<AnnouncementNote*, kNotes> notes_{};
    int next_ = 0;
    PendingNews pending_;
};

#endif

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
QAccessibleInterface* AnnouncerInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(AnnouncementBar::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (className == QLatin1String(AnnouncementNote::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using WindowAnnouncer = Announcer;
#else
using WindowAnnouncer = AnnouncementBar;
#endif

WindowAnnouncer* AnnouncerOf(QWidget* window) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    static const bool installed = [] {
        QAccessible::installFactory(AnnouncerInterface);
        return true;
    }();
    Q_UNUSED(installed);
#endif
    if (auto* found = window->findChild<WindowAnnouncer*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new WindowAnnouncer(window);
}

}  // namespace

}  // namespace tk::detail

namespace tk {

void Announce(QWidget* within, const QString& text) {
    if (!within || text.isEmpty() || !QAccessible::isActive())
        return;
    detail::AnnouncerOf(within->window())->Add(text);
}

void ForgetEarlyAccessibleInterface(QWidget* widget) {
    if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
}

}  // namespace tk

#include "Accessibility.moc"
