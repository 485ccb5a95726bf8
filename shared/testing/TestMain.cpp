#include "Canvas.h"
#include "Dialogs.h"
#include "Random.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

// Every test starts with no scripted numbers, with dialogs answered, never shown,
// and with texts drawn.
class ToolkitSeams : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        tk::Random::Reset();
        tk::testing::ResetDialogs();
        tk::testing::AnswerMessageBoxesWithDefault();
        tk::testing::InterceptShellOpen([](const QString&) { return true; });
        tk::testing::RouteTextTo({});
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin during construction; a value set
    // outside wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ToolkitSeams);
    return RUN_ALL_TESTS();
}
