#include "Dialogs.h"
#include "Resources.h"
#include "UnitFormMain.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tk::SetApplicationTitle(QStringLiteral("Lighting"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(tk::LoadBitmapResource(QStringLiteral("MAINICON")).Image())));
    TFormMain formMain;
    formMain.show();
    return app.exec();
}
