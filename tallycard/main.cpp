#include "Application.h"
#include "U_Tallycard.h"
#include "U_help.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto app = tk::CreateApplication(argc, argv, QStringLiteral("Tallycard"));

    TFrm_Point Frm_Point;
    TFrm_Help help;
    Frm_Help = &help;
    // Closing the card table ends the program even while the rules are open.
    help.setAttribute(Qt::WA_QuitOnClose, false);

    Frm_Point.show();
    const int result = app->exec();
    Frm_Help = nullptr;
    return result;
}
