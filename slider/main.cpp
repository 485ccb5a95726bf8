#include "Application.h"
#include "spuzz.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto app = tk::CreateApplication(argc, argv, QStringLiteral("Slider"));
    // The puzzle window frees itself when it closes, which ends the program;
    // its progress window is its child and goes with it.
    auto* form1 = new TForm1;
    form1->show();
    return app->exec();
}
