#include "Application.h"

#include "Dialogs.h"
#include "Resources.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>

namespace tk {

void StartApplication(const QString& title) {
    SetApplicationTitle(title);
    QIcon icon;
    const Canvas small = LoadBitmapResource(QStringLiteral("MAINICON"));
    if (!small.IsEmpty())
        icon.addPixmap(QPixmap::fromImage(small.Image()));
    // The larger sizes drawn for the desktop, where the program carries them.
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString& file : icons.entryList({QStringLiteral("icon-*.png")}, QDir::Files))
        icon.addFile(icons.filePath(file));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

}  // namespace tk
