#include "Application.h"
#include "UnitFormMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tk::StartApplication(QStringLiteral("Lighting"));
    TFormMain formMain;
    formMain.show();
    return app.exec();
}
