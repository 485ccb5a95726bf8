/*
 * Creates the application object first, because Qt widgets need one, then shows the table.
 */
#include "Application.h"
#include "U_Tallycard.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto app = tk::CreateApplication(argc, argv, QStringLiteral("Tallycard"));
    TFrm_Point frmPoint;
    frmPoint.show();
    return app->exec();
}
