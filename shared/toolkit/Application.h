#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace tk {

// Makes the program's application object. Where no display can be reached,
// this says so in one line on standard error and ends the program with
// status 1, rather than letting the platform layer abort with a core dump.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv, const QString& title);

// What every program does first: sets its application title (the caption of
// simple messages) and gives its windows the program's icon, in every size
// the program carries. CreateApplication calls it.
void StartApplication(const QString& title);

// The line printed when the platform layer cannot start for want of a display.
QString NoDisplayMessage(const QString& title);

}  // namespace tk
