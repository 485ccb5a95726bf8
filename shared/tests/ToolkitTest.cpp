#include "Application.h"
#include "Dialogs.h"
#include "Keys.h"
#include "Placement.h"
#include "Random.h"
#include "Resources.h"
#include "Timer.h"
#include "Widgets.h"

#include "ModalProbe.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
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
    // A name that is only the beginning of a real one must not match.
    EXPECT_FALSE(tk::HasBitmapResource(QStringLiteral("MAINICO")));
    EXPECT_TRUE(tk::LoadBitmapResource(QStringLiteral("nothing")).IsEmpty());
    EXPECT_TRUE(tk::LoadBitmapResource(101).IsEmpty());
}

// Images are read as the format their suffix names and no other, so no image
// plugin is asked to guess.
TEST(Resources, ImagesAreReadAsTheFormatTheirSuffixNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // One odd pixel in the last corner makes a flipped or shifted picture compare unequal, which a
    // plain fill would not.
    picture.setPixel(6, 4, qRgb(200, 10, 30));
    ASSERT_TRUE(picture.save(dir.filePath("picture.png"), "PNG"));
    ASSERT_TRUE(picture.save(dir.filePath("picture.bmp"), "BMP"));
    // PNG data under a .bmp name: a reader that looked at the content would open it, one that
    // trusts the suffix must fail.
    ASSERT_TRUE(picture.save(dir.filePath("png-inside.bmp"), "PNG"));
    for (const char* name : {"picture.png", "picture.bmp"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(tk::ReadImageSize(path), QSize(7, 5)) << name;
        // QImage compares unequal when the pixel formats differ, so the result is first brought to
        // the format of the original.
        EXPECT_EQ(tk::ReadImage(path).convertToFormat(QImage::Format_RGB32), picture) << name;
    }
    EXPECT_TRUE(tk::ReadImage(dir.filePath("png-inside.bmp")).isNull());
    EXPECT_TRUE(tk::ReadImage(dir.filePath("missing.bmp")).isNull());
    EXPECT_FALSE(tk::ReadImageSize(dir.filePath("missing.bmp")).isValid());
    // The program's own bitmaps come through the same reader.
    EXPECT_EQ(tk::ReadImage(tk::BitmapResourcePath(QStringLiteral("MAINICON"))).size(), QSize(32, 32));
}

// Each pixel of the picture becomes a whole block at two and three times the
// size, transparency included.
TEST(PixelArtIcon, EnlargesByWholePixelBlocks) {
    QImage source(5, 3, QImage::Format_ARGB32);
    // Pixels whose x + y is divisible by 3 are fully transparent and the rest opaque. Pixel (4, 2)
    // has colour 160, 160, 30 with alpha 0, since 4 + 2 = 6.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) source.setPixel(x, y, qRgba(40 * x, 80 * y, 7 * x + y, (x + y) % 3 ? 255 : 0));
    const QIcon icon = tk::PixelArtIcon(QPixmap::fromImage(source));
    // Premultiplying turns the colour of a transparent pixel to zero, so both sides must be in
    // this format before their pixels can be compared.
    const QImage plain = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int scale : {1, 2, 3}) {
        // The size is given in logical pixels and the scale as the device pixel ratio, so scale 3
        // must yield 15 x 9 real pixels.
        const QImage shown =
            icon.pixmap(QSize(5, 3), scale).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), QSize(5, 3) * scale) << scale;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), plain.pixel(x / scale, y / scale)) << scale << ": " << x << "," << y;
    }
    EXPECT_TRUE(tk::PixelArtIcon(QPixmap()).isNull());
}

// The handler reads the picture while Assign is still running, so it sees the new bitmap only if
// that was stored before the call. The later change to the source shows that the two share no
// pixels.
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
    // Setting an interval must not wake a disabled timer: the wait of 80 ms would have room for
    // several ticks of 20 ms.
    timer.SetInterval(20);
    QTest::qWait(80);
    EXPECT_EQ(ticks, 0) << "a disabled timer never ticks";
    QElapsedTimer enabled;
    enabled.start();
    timer.SetEnabled(true);
    // However busy the machine, ticks come, and never faster than the interval.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    // The extra 1 allows for rounding in the timing: after 65 ms, 65 / 20 + 1 permits 4 ticks.
    EXPECT_LE(ticks, enabled.elapsed() / 20 + 1);

    // A new interval restarts the period: a timer re-set every 20 ms with a
    // 300 ms period never reaches its tick.
    ticks = 0;
    timer.SetInterval(300);
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceReset;
    sinceReset.start();
    qint64 longestGap = 0;
    int flip = 0;
    // 700 ms is more than two periods, so a timer that ignored the re-setting would tick within
    // the loop.
    while (clock.elapsed() < 700) {
        QTest::qWait(20);
        // The gap is taken before the re-set, as this is the time the timer was left to run
        // undisturbed.
        longestGap = std::max(longestGap, sinceReset.elapsed());
        // The interval alternates between 301 and 300, so each call is a real change and not a
        // repeat of the value already set.
        timer.SetInterval(300 + (++flip % 2));
        sinceReset.restart();
    }
    // A machine that stalled this thread for a whole period lets a tick come
    // by right; only an unstalled run can show that re-setting restarts.
    if (longestGap < 250) {
        EXPECT_EQ(ticks, 0) << "longest gap between re-sets " << longestGap << " ms";
    }
    timer.SetInterval(0);
    QTest::qWait(30);
    EXPECT_EQ(ticks, 0) << "an interval of 0 never ticks";
    // Fire runs the handler directly, without the event loop and even though the interval of 0
    // keeps the timer from ticking.
    timer.Fire();
    EXPECT_EQ(ticks, 1);
    // The interval is unsigned 32-bit and kept as given.
    timer.SetInterval(0xFFFFFFECu);
    EXPECT_EQ(timer.Interval(), 0xFFFFFFECu);
}

TEST(Random, ScriptedValuesComeFirstThenTheGeneratorStaysInRange) {
    // Scripted values are handed out in order, one for each call to Next, and ScriptedLeft counts
    // those still waiting. Each one here lies below the limit it is asked with.
    tk::Random::Script({7, 0, 3});
    EXPECT_EQ(tk::Random::ScriptedLeft(), 3u);
    EXPECT_EQ(tk::Random::Next(10), 7);
    EXPECT_EQ(tk::Random::Next(10), 0);
    EXPECT_EQ(tk::Random::Next(4), 3);
    EXPECT_EQ(tk::Random::ScriptedLeft(), 0u);
    tk::Random::Randomize();
    std::set<int> seen;
    // With 2000 draws from five values, missing one of them by chance is practically impossible,
    // so the set must end up with all five.
    for (int i = 0; i < 2000; ++i) {
        const int v = tk::Random::Next(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // A limit of 0 leaves no valid value, yet the call must return 0.
    EXPECT_EQ(tk::Random::Next(0), 0);
    EXPECT_EQ(tk::Random::Next(1), 0);
}

TEST(Random, AFixedSeedReplaysTheSameStreamThroughRandomize) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) {
            // Randomize is called before draws 0, 5, 10 and 15. If it took a fresh seed in spite
            // of FixSeed, two runs would differ.
            if (i % 5 == 0)
                tk::Random::Randomize();
            v.push_back(tk::Random::Next(1000));
        }
        return v;
    };
    tk::Random::FixSeed(42);
    const auto first = draw();
    // Fixing the same seed again starts the stream from its beginning; without it the second run
    // would carry on where the first stopped.
    tk::Random::FixSeed(42);
    EXPECT_EQ(draw(), first);
    tk::Random::FixSeed(43);
    EXPECT_NE(draw(), first);
}

TEST(Dialogs, MessageBoxesAreAnsweredAndRecordedThroughTheSeam) {
    // ShowMessage is given no caption, and the second log entry below must carry this title
    // instead.
    tk::SetApplicationTitle(QStringLiteral("Game"));
    // The callback stands in for the user: it picks the answer from the buttons offered, and the
    // same answer must reach both the caller and the log.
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

// A box with a short text under a longer caption, such as "Success!" under
// "Correct", is still wide enough for the window manager's title bar to show
// the caption whole beside its buttons.
TEST(Dialogs, ABoxIsWideEnoughForItsCaption) {
    // Clears the answering callback left by an earlier test, so that a real box opens for the
    // probe to find.
    tk::testing::AnswerMessageBoxes(nullptr);
    const QString caption = QStringLiteral("Correct");
    int width = 0;
    // The first callable blocks while the modal box is open. The second measures the box in the
    // meantime and the third accepts it, which lets the first return. The width is copied out
    // because the box is not at hand after that.
    const bool seen = tk::testing::ProbeModalDialog<QMessageBox>(
        [&] {
            tk::MessageBox(nullptr, QStringLiteral("Success!"), caption, tk::MsgIcon::Information, tk::MsgButtons::Ok);
        },
        [&](QMessageBox& box) {
            width = box.width();
            return box.isVisible();
        },
        [](QMessageBox& box) { box.accept(); });
    ASSERT_TRUE(seen);
    // The title bar's icon and buttons take about this much beside the caption.
    constexpr int titleBarButtons = 120;
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption) + titleBarButtons);
}

// A screen reader reads a box by its name and the labels its name does not
// hold; Orca 48 and newer skip labels of fewer than three words, so the name
// holds the caption and the text, whatever the text's length, while what the
// box shows stays as it was.
TEST(Dialogs, ABoxIsNamedByItsCaptionAndItsTextWhateverItsLength) {
    tk::testing::AnswerMessageBoxes(nullptr);
    struct Case {
        const char* caption;
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"Lighting", "You win!", "Lighting. You win!"},
        {"系统提示", "请输入合法字符!", "系统提示. 请输入合法字符!"},
        {"Rules", "Line one\rline two", "Rules. Line one\nline two"},
        {"", "No caption", "No caption"},
    };
    for (const Case& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        QString name, title, shown;
        const bool seen = tk::testing::ProbeModalDialog<QMessageBox>(
            [&] { tk::MessageBox(nullptr, QString::fromUtf8(c.text), caption, tk::MsgIcon::None, tk::MsgButtons::Ok); },
            [&](QMessageBox& box) {
                name = QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name);
                title = box.windowTitle();
                shown = box.text();
                return true;
            },
            [](QMessageBox& box) { box.accept(); });
        ASSERT_TRUE(seen) << c.text;
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(title, caption) << "the title bar shows the caption alone";
        EXPECT_EQ(shown, QString::fromUtf8(c.text).replace(QChar('\r'), QChar('\n')));
    }
}

TEST(Dialogs, ShellOpensAreRecordedAndTheirOutcomeReported) {
    // The callback decides the outcome of each open: mailto targets succeed, others fail. The log
    // must hold both in order, the failed one too.
    tk::testing::InterceptShellOpen([](const QString& target) { return target.startsWith(QStringLiteral("mailto:")); });
    EXPECT_TRUE(tk::ShellOpen(QStringLiteral("mailto:a@b.c")));
    EXPECT_FALSE(tk::ShellOpen(QStringLiteral("http://x")));
    EXPECT_EQ(tk::testing::ShellOpenLog(), (std::vector<QString>{"mailto:a@b.c", "http://x"}));
}

TEST(Keys, KeyDownEventsMapToVirtualKeyCodes) {
    // Return and Enter share code 13, letters and digits map to their character codes, and Shift
    // alone yields 0.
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
    // Sizes are checked one by one, so further sizes in the icon do no harm.
    for (int size : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

// One placement to work out: a frame size, the rectangle to centre it on, the area it must stay
// in, and the top left corner that should result.
struct PlacementCase {
    const char* what;
    QSize frame;
    QRect target, area;
    QPoint expected;
};

TEST(Placement, FramesAreCentredButNeverLeaveTheAvailableArea) {
    const QRect screen(0, 0, 1280, 1024);
    // Centring gives (1280 - 300) / 2 = 490 and (1024 - 200) / 2 = 412; for the odd sizes, 489.5
    // and 411.5 lose their halves. Near the far corner the centred place would be 1050, 850, which
    // is pulled back to 1280 - 400 = 880 and 1024 - 300 = 724. A frame larger than the area starts
    // at the area's left or top edge, so its beginning stays in view.
    const PlacementCase cases[] = {
        {"fits: centred", {300, 200}, screen, screen, {490, 412}},
        {"odd sizes round as before", {301, 201}, screen, screen, {489, 411}},
        {"a panel above leaves less room", {300, 200}, {0, 30, 1280, 994}, {0, 30, 1280, 994}, {490, 427}},
        {"exactly as large as the area", {1280, 1024}, screen, screen, {0, 0}},
        // Tallycard at scale 3 on a 1280 x 1024 screen used to land at -330,-24.
        {"wider and taller than the area", {1940, 1072}, screen, screen, {0, 0}},
        {"only taller", {300, 1100}, screen, screen, {490, 0}},
        {"over a window near the far corner", {400, 300}, {1100, 900, 300, 200}, screen, {880, 724}},
        {"over a window partly off the near edges", {300, 200}, {-500, -100, 200, 100}, screen, {0, 0}},
        {"a screen left of the primary one", {300, 200}, {-1280, 0, 1280, 1024}, {-1280, 0, 1280, 1024}, {-790, 412}},
        {"larger than a screen with an offset origin",
         {1400, 300},
         {-1280, 0, 1280, 1024},
         {-1280, 0, 1280, 1024},
         {-1280, 362}},
    };
    for (const PlacementCase& c : cases) EXPECT_EQ(tk::PlaceFrame(c.frame, c.target, c.area), c.expected) << c.what;
}

TEST(Placement, OnlyMarginsAWindowManagerDrawsCountAsAFrame) {
    EXPECT_TRUE(tk::IsFrame(QMargins(1, 20, 1, 1)));
    EXPECT_TRUE(tk::IsFrame(QMargins(0, 24, 0, 0)));
    // No frame yet, or a frame window still 1x1 around a 257x400 client.
    EXPECT_FALSE(tk::IsFrame(QMargins()));
    // These are the margins of a 1x1 frame around that client: 1 - 257 = -256 and 1 - 400 = -399.
    EXPECT_FALSE(tk::IsFrame(QMargins(0, 0, -256, -399)));
    // One negative side is enough to reject the margins, however plausible the others look.
    EXPECT_FALSE(tk::IsFrame(QMargins(1, 20, -1, 1)));
}

TEST(Placement, WindowsLargerThanTheScreenStayWithinItsAvailableArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget big;
    // Larger than the available area in both directions, so no position fits and the top left
    // corner must win.
    big.setFixedSize(area.width() + 300, area.height() + 100);
    tk::CenterOnScreen(&big);
    big.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
    EXPECT_EQ(big.frameGeometry().topLeft(), area.topLeft());

    QWidget owner;
    owner.setFixedSize(200, 100);
    // The owner hangs over the bottom right corner of the area. A dialog of 300 x 200 centred on
    // it would reach about 100 pixels past both edges, so it has to be pushed back until its
    // corner meets the area's.
    owner.move(area.right() - 150, area.bottom() - 50);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Placed once shown, when the frame is known, as a window placed in its show event is.
    QWidget dialog;
    dialog.setFixedSize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    tk::CenterOver(&dialog, &owner);
    // A framed window moves by way of the window system, which answers in its own time.
    static_cast<void>(QTest::qWaitFor(
        [&] { return dialog.frameGeometry().bottomRight() == area.bottomRight(); }));  // the check below reports
    EXPECT_EQ(dialog.frameGeometry().bottomRight(), area.bottomRight());
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));

    QWidget small;
    small.setFixedSize(120, 80);
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    tk::CenterOnScreen(&small);
    // This window fits, so it must be truly centred. The wait covers the delay of the move, and
    // its result is dropped because the check after it reports a failure with both points.
    static_cast<void>(QTest::qWaitFor([&] { return small.frameGeometry().center() == area.center(); }));
    EXPECT_EQ(small.frameGeometry().center(), area.center());
}

}  // namespace
