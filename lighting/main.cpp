/*
 * Starts the game; the application object must exist before any Qt widget.
 */
#include "Application.h"
#include "UnitFormMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto app = tk::CreateApplication(argc, argv, QStringLiteral("Lighting"));
    TFormMain formMain;
    formMain.show();
    return app->exec();
}
