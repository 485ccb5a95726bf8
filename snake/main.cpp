/*
 * Shows the game window and runs the event loop.
 */
#include "Application.h"
#include "UnitFormMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto app = tk::CreateApplication(argc, argv, QStringLiteral("Snake"));
    // Declared after app, which widgets must not outlive.
    TFormMain form;
    form.show();
    return app->exec();
}
