/*
 * A zero-delay timer, queued beforehand, fires inside the dialog's own event loop and closes the
 * active QDialog.
 */
#include "RandomPlayer.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace tk::testing {

void CloseNextModalDialog() {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->close();
    });
}

}  // namespace tk::testing
