/*
 * Starts the application, shows the one window and runs its event loop.
 */
#include "Application.h"
#include "UFormMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto app = tk::CreateApplication(argc, argv, QStringLiteral("StackfallSimp"));
    TFormMain formMain;
    formMain.show();
    return app->exec();
}
