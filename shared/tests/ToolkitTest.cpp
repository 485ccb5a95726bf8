#include "Application.h"
#include "Dialogs.h"
#include "Keys.h"
#include "Random.h"
#include "Resources.h"
#include "Timer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include <set>

namespace {

TEST(Resources, BitmapsAreFoundByNameWithCaseIgnored) {
    for (const char* name : {"MAINICON", "mainicon", "MainIcon"}) {
        const tk::Canvas icon = tk::LoadBitmapResource(QString::fromLatin1(name));
        ASSERT_FALSE(icon.IsEmpty()) << name;
        EXPECT_EQ(icon.Width(), 32);
        EXPECT_EQ(icon.Height(), 32);
    }
    EXPECT_TRUE(tk::HasBitmapResource(QStringLiteral("mainIcon")));
    EXPECT_FALSE(tk::HasBitmapResource(QStringLiteral("MAINICO")));
    EXPECT_TRUE(tk::LoadBitmapResource(QStringLiteral("nothing")).IsEmpty());
    EXPECT_TRUE(tk::LoadBitmapResource(101).IsEmpty());
}

TEST(Picture, KeepsACopyAndRunsItsHandlerBeforeAssignReturns) {
    tk::Picture picture;
    tk::Canvas source(3, 2);
    source.SetPixel(1, 1, 0x123456);
    int seenWidth = -1;
    tk::Color seenPixel = 0;
    picture.SetOnChange([&] {
        seenWidth = picture.Bitmap().Width();
        seenPixel = picture.Bitmap().Pixel(1, 1);
    });
    picture.Assign(source);
    EXPECT_EQ(seenWidth, 3);
    EXPECT_EQ(seenPixel, 0x123456u);
    source.SetPixel(1, 1, 0);
    EXPECT_EQ(picture.Bitmap().Pixel(1, 1), 0x123456u) << "the picture holds its own copy";
}

TEST(Timer, TicksOnTheEventLoopAndRestartsItsPeriodOnChange) {
    tk::Timer timer;
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(timer.Enabled());
    int ticks = 0;
    timer.SetOnTimer([&] { ++ticks; });
    timer.SetEnabled(false);
    timer.SetInterval(20);
    QTest::qWait(80);
    EXPECT_EQ(ticks, 0) << "a disabled timer never ticks";
    timer.SetEnabled(true);
    QTest::qWait(110);
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 6);

    // A new interval restarts the period: a timer re-set every 20 ms with a
    // 300 ms period never reaches its tick.
    ticks = 0;
    timer.SetInterval(300);
    QElapsedTimer clock;
    clock.start();
    int flip = 0;
    while (clock.elapsed() < 700) {
        QTest::qWait(20);
        timer.SetInterval(300 + (++flip % 2));
    }
    EXPECT_EQ(ticks, 0);
    timer.SetInterval(0);
    QTest::qWait(30);
    EXPECT_EQ(ticks, 0) << "an interval of 0 never ticks";
    timer.Fire();
    EXPECT_EQ(ticks, 1);
    // The interval is unsigned 32-bit and kept as given.
    timer.SetInterval(0xFFFFFFECu);
    EXPECT_EQ(timer.Interval(), 0xFFFFFFECu);
}

TEST(Random, ScriptedValuesComeFirstThenTheGeneratorStaysInRange) {
    tk::Random::Script({7, 0, 3});
    EXPECT_EQ(tk::Random::ScriptedLeft(), 3u);
    EXPECT_EQ(tk::Random::Next(10), 7);
    EXPECT_EQ(tk::Random::Next(10), 0);
    EXPECT_EQ(tk::Random::Next(4), 3);
    EXPECT_EQ(tk::Random::ScriptedLeft(), 0u);
    tk::Random::Randomize();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = tk::Random::Next(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(tk::Random::Next(0), 0);
    EXPECT_EQ(tk::Random::Next(1), 0);
}

TEST(Random, AFixedSeedReplaysTheSameStreamThroughRandomize) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) {
            if (i % 5 == 0)
                tk::Random::Randomize();
            v.push_back(tk::Random::Next(1000));
        }
        return v;
    };
    tk::Random::FixSeed(42);
    const auto first = draw();
    tk::Random::FixSeed(42);
    EXPECT_EQ(draw(), first);
    tk::Random::FixSeed(43);
    EXPECT_NE(draw(), first);
}

TEST(Dialogs, MessageBoxesAreAnsweredAndRecordedThroughTheSeam) {
    tk::SetApplicationTitle(QStringLiteral("Game"));
    tk::testing::AnswerMessageBoxes([](const tk::testing::MessageBoxCall& call) {
        return call.buttons == tk::MsgButtons::YesNoCancel ? tk::mrCancel : tk::mrOk;
    });
    EXPECT_EQ(tk::MessageBox(nullptr, QStringLiteral("Quit?"), QStringLiteral("Ask"), tk::MsgIcon::Question,
                             tk::MsgButtons::YesNoCancel),
              tk::mrCancel);
    tk::ShowMessage(nullptr, QStringLiteral("a\rb"));
    const auto& log = tk::testing::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, QStringLiteral("Quit?"));
    EXPECT_EQ(log[0].caption, QStringLiteral("Ask"));
    EXPECT_EQ(log[0].icon, tk::MsgIcon::Question);
    EXPECT_EQ(log[0].result, tk::mrCancel);
    EXPECT_EQ(log[1].text, QStringLiteral("a\rb")) << "the text is recorded as given";
    EXPECT_EQ(log[1].caption, QStringLiteral("Game"));
    EXPECT_EQ(log[1].icon, tk::MsgIcon::None);
    EXPECT_EQ(log[1].buttons, tk::MsgButtons::Ok);
    EXPECT_EQ(log[1].result, tk::mrOk);
}

TEST(Dialogs, ShellOpensAreRecordedAndTheirOutcomeReported) {
    tk::testing::InterceptShellOpen([](const QString& target) { return target.startsWith(QStringLiteral("mailto:")); });
    EXPECT_TRUE(tk::ShellOpen(QStringLiteral("mailto:a@b.c")));
    EXPECT_FALSE(tk::ShellOpen(QStringLiteral("http://x")));
    EXPECT_EQ(tk::testing::ShellOpenLog(), (std::vector<QString>{"mailto:a@b.c", "http://x"}));
}

TEST(Keys, KeyDownEventsMapToVirtualKeyCodes) {
    const std::pair<int, int> cases[] = {
        {Qt::Key_Left, 37},   {Qt::Key_Up, 38},    {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Space, 32}, {Qt::Key_Escape, 27},
        {Qt::Key_F1, 112},    {Qt::Key_A, 'A'},    {Qt::Key_7, '7'},    {Qt::Key_Shift, 0},
    };
    for (auto [qtKey, vk] : cases) {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        EXPECT_EQ(tk::VirtualKeyOf(&event), vk) << qtKey;
    }
}

TEST(Application, StartSetsTheTitleAndAnIconInEveryCarriedSize) {
    tk::StartApplication(QStringLiteral("Lighting"));
    EXPECT_EQ(tk::ApplicationTitle(), QStringLiteral("Lighting"));
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

}  // namespace
