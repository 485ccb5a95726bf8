#include "Dialogs.h"
#include "Resources.h"
#include "UnitFormMain.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tk::SetApplicationTitle(QStringLiteral("Snake"));
    const tk::Canvas icon = tk::LoadBitmapResource(QStringLiteral("MAINICON"));
    if (!icon.IsEmpty())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.Image())));
    TFormMain form;
    form.show();
    return app.exec();
}
