#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <memory>

namespace tk {

// The program's application object. Its exec() is QApplication's, and
// remembers the status it returns: on Wayland, Qt 6.4 can hang for good
// while it takes down its connection once the windows are gone (its event
// thread waits in the client library for a read that never comes). The
// program keeps nothing, so where that takedown does not end within a
// second, the process ends with that status.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static int exec();
};

// Makes the program's application object. Where the window system cannot be
// reached, this says so in one line on standard error and ends the program
// with status 1, rather than letting the platform layer abort with a core
// dump. title: the program's name (its executable's name).
std::unique_ptr<Application> CreateApplication(int& argc, char** argv, const QString& title);

// What every program does first: sets its application title (the caption of
// simple messages) and gives its windows the program's icon, in every size
// the program carries. CreateApplication calls it.
void StartApplication(const QString& title);

// The line printed when the platform layer cannot start: what failed, in
// Qt's own words (reasons: the messages Qt gave while it tried, the last one
// its verdict), and what to do about it.
QString StartFailureMessage(const QString& title, const QStringList& reasons);

}  // namespace tk
