#include "Application.h"
#include "UFormMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tk::StartApplication(QStringLiteral("StackfallSimp"));
    TFormMain FormMain;
    FormMain.show();
    return app.exec();
}
