#pragma once

// Looks at a game from within the event loop of a modal dialog: the timers a
// game owns must go on firing while a modal box is open, and only code that
// runs inside that box's own loop can see it.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tk::testing {

// Runs `open`, which is to show a modal dialog of type Dialog and return once
// it is closed. Every few milliseconds while that dialog is the active modal
// widget, `look` is called with it; when `look` returns true, or after ten
// seconds (so that a broken game cannot hold the dialog open for ever), the
// dialog is closed with `close`. Returns whether the dialog was ever seen.
template <class Dialog>
bool ProbeModalDialog(const std::function<void()>& open, const std::function<bool(Dialog&)>& look,
                      const std::function<void(Dialog&)>& close) {
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        if (look(*dialog) || clock.hasExpired(10000))
            close(*dialog);
    });
    poll.start(5);
    open();
    poll.stop();
    return seen;
}

}  // namespace tk::testing
