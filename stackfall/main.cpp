#include "Dialogs.h"
#include "Resources.h"
#include "UFormMain.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tk::SetApplicationTitle(QStringLiteral("StackfallSimp"));
    const tk::Canvas icon = tk::LoadBitmapResource(QStringLiteral("MAINICON"));
    if (!icon.IsEmpty())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.Image())));
    TFormMain FormMain;
    FormMain.show();
    return app.exec();
}
