#include "Application.h"
#include "UnitFormMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tk::StartApplication(QStringLiteral("Snake"));
    TFormMain form;
    form.show();
    return app.exec();
}
