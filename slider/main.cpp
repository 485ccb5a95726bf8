#include "Application.h"
#include "progress.h"
#include "spuzz.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto app = tk::CreateApplication(argc, argv, QStringLiteral("Slider"));
    // The puzzle window frees itself when it closes, which ends the program;
    // the progress window is its child and goes with it.
    auto* form1 = new TForm1;
    auto* form2 = new TForm2(form1);
    form1->Form2 = form2;
    form1->show();
    return app->exec();
}
