/*
 * Checks the About dialog in all five designs: placement and wording of its controls, the fit of
 * the memo's text, and how links open and turn visited. A table holds the expected values of each
 * design, and the layout tests walk it, building a fresh dialog for each row. The link tests
 * replace the desktop's opener through InterceptShellOpen and read back ShellOpenLog, except one
 * that runs a real script found through PATH. The last test drives ShowAboutDialog, whose modal
 * loop blocks the caller, so its checks are queued beforehand and run inside that loop.
 */
#include "Controls.h"
#include "Dialogs.h"
#include "UnitFormAbout.h"

#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using tk::testing::Require;

// The dialog's controls, found by their design names.
struct AboutControls {
    // Require throws when a name is missing or belongs to another kind of control, so no member is
    // ever null. The memo is left out because two designs have none, and looking it up here would
    // end their tests.
    explicit AboutControls(const TFormAbout& about)
        : image(Require<QLabel>(about, "Image1")),
          title(Require<QLabel>(about, "Label1")),
          version(Require<QLabel>(about, "Label2")),
          homePageCaption(Require<QLabel>(about, "Label5")),
          homePageLink(Require<TRzURLLabel>(about, "RzURLLabel4")),
          mailCaption(Require<QLabel>(about, "Label6")),
          mailLink(Require<TRzURLLabel>(about, "RzURLLabel1")),
          close(Require<QPushButton>(about, "Button1")) {}

    // The dialog owns these controls; the pointers are good only while it lives.
    QLabel* image;
    QLabel* title;
    QLabel* version;
    QLabel* homePageCaption;
    TRzURLLabel* homePageLink;
    QLabel* mailCaption;
    TRzURLLabel* mailLink;
    QPushButton* close;
};

// The expected look of one design. The rows of kDesigns fill it by position, so a field added or
// moved here must be added or moved in every row.
struct DesignCase {
    AboutProgram program;
    QSize client;
    QPoint image, label1, label2;
    // The first column to the right of the caption, not its last one: 96 means that the caption's
    // last pixel column is 95.
    int label5Right;
    QPoint homeLink, label6, mailLink, button;
    QRect memo;
    QString title, mailCaption;
    // Counts blank lines too; 0 marks a design without a memo, whose rectangle is then left empty.
    int memoLines;
};

const DesignCase kDesigns[] = {
    {AboutProgram::Snake,
     {302, 257},
     {136, 8},
     {88, 50},
     {127, 70},
     96,
     {101, 89},
     {8, 114},
     {100, 113},
     {208, 224},
     {35, 136, 246, 81},
     "Greedy snake (Simple version)",
     "Email:",
     4},
    {AboutProgram::Slider,
     {351, 348},
     {136, 8},
     {72, 50},
     {127, 70},
     96,
     {101, 89},
     {8, 114},
     {100, 113},
     {256, 304},
     {11, 136, 326, 161},
     "Slider Game (3x3 digit)",
     "EMail:",
     10},
    {AboutProgram::StackfallSimp,
     {319, 245},
     {136, 8},
     {72, 50},
     {127, 70},
     96,
     {101, 89},
     {8, 114},
     {100, 113},
     {240, 216},
     {51, 136, 246, 72},
     "Stackfall (Simple version of Stackfall)",
     "Email:",
     5},
    {AboutProgram::Tallycard,
     {364, 179},
     {160, 8},
     {96, 58},
     {151, 83},
     120,
     {125, 102},
     {32, 127},
     {124, 126},
     {264, 144},
     {},
     "24 points card Game(Stand-alone)",
     "Email:",
     0},
    {AboutProgram::Lighting,
     {364, 179},
     {160, 8},
     {8, 58},
     {151, 83},
     120,
     {125, 102},
     {32, 127},
     {124, 126},
     {264, 144},
     {},
     "      Lighting Grid Game (stand-alone free version)",
     "Email:",
     0},
};

// A link standing in for a plain label, or the other way round, would look
// alike on screen; the kind behind each design name tells them apart.
TEST(About, EveryControlBearsItsDesignName) {
    // Snake has a memo; a design without one would fail on the last entry of the list.
    TFormAbout about(AboutProgram::Snake, nullptr);
    const std::pair<const char*, const char*> controls[] = {
        {"Image1", "QLabel"},           {"Label1", "QLabel"},           {"Label2", "QLabel"},
        {"Label5", "QLabel"},           {"RzURLLabel4", "TRzURLLabel"}, {"Label6", "QLabel"},
        {"RzURLLabel1", "TRzURLLabel"}, {"Button1", "QPushButton"},     {"memo", "QPlainTextEdit"},
    };
    for (const auto& [name, kind] : controls) {
        // Searching for a plain QWidget finds the control whatever its kind, so a wrong kind is
        // reported by the class name below rather than as a missing control.
        const auto* control = about.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_STREQ(control->metaObject()->className(), kind) << name;
    }
}

TEST(About, EachProgramHasItsOwnDesignAndTexts) {
    for (const DesignCase& d : kDesigns) {
        SCOPED_TRACE(d.title.toStdString());
        TFormAbout about(d.program, nullptr);
        // Each lookup by name happens here, before the first comparison, so a missing control ends
        // the test with an exception.
        const AboutControls c(about);
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(about.size(), d.client);
        EXPECT_EQ(c.image->pos(), d.image);
        EXPECT_EQ(c.image->pixmap().size(), QSize(32, 32));
        EXPECT_EQ(c.title->pos(), d.label1);
        EXPECT_EQ(c.title->text(), d.title);
        EXPECT_TRUE(c.title->font().bold());
        EXPECT_EQ(c.title->font().pixelSize(), 13);
        EXPECT_EQ(c.version->text(), QStringLiteral("(Ver 2.0)"));
        EXPECT_EQ(c.version->pos(), d.label2);
        EXPECT_EQ(c.homePageCaption->text(), QStringLiteral("HomePage:"));
        // QRect::right() is x + width - 1, hence the 1 added to get the edge that the table gives.
        EXPECT_EQ(c.homePageCaption->geometry().right() + 1, d.label5Right);
        EXPECT_EQ(c.mailCaption->text(), d.mailCaption);
        EXPECT_EQ(c.mailCaption->geometry().topLeft(), d.label6);
        // The right-aligned mail caption ends where the home page caption does: in Snake 8 + 88 =
        // 96, in Tallycard 32 + 88 = 120.
        EXPECT_EQ(c.mailCaption->width(), 88);
        EXPECT_TRUE(c.mailCaption->alignment() & Qt::AlignRight);
        EXPECT_EQ(c.homePageLink->pos(), d.homeLink);
        EXPECT_EQ(c.homePageLink->text(), AboutHomePage());
        EXPECT_EQ(c.homePageLink->Target(), AboutHomePage());
        EXPECT_EQ(c.mailLink->pos(), d.mailLink);
        EXPECT_EQ(c.mailLink->text(), AboutMailAddress());
        EXPECT_EQ(c.mailLink->Target(), QStringLiteral("mailto:") + AboutMailAddress());
        EXPECT_EQ(c.close->text(), QStringLiteral("Close"));
        EXPECT_EQ(c.close->geometry(), QRect(d.button, QSize(75, 25)));
        if (d.memoLines == 0) {
            // Searches by type without a name, so a memo under another name would be noticed as
            // well.
            EXPECT_EQ(about.findChild<QPlainTextEdit*>(), nullptr);
        } else {
            const auto* memo = Require<QPlainTextEdit>(about, "memo");
            EXPECT_EQ(memo->geometry(), d.memo);
            EXPECT_TRUE(memo->isReadOnly());
            // A plain text document has one block for each line, whether or not it wraps: Snake's
            // three line breaks make 4 blocks.
            EXPECT_EQ(memo->document()->blockCount(), d.memoLines);
        }
    }
}

TEST(About, MemoLinesKeepTheirBlanks) {
    TFormAbout snake(AboutProgram::Snake, nullptr);
    EXPECT_EQ(Require<QPlainTextEdit>(snake, "memo")->toPlainText(),
              QStringLiteral("How to play:\n    Arrow keys to control the snake \n"
                             "movement, snake can not hit the wall, their \n"
                             "bodies can not be met."));
    TFormAbout slider(AboutProgram::Slider, nullptr);
    const QStringList lines = Require<QPlainTextEdit>(slider, "memo")->toPlainText().split(QChar('\n'));
    // split() keeps empty parts, so the indexes are those of the memo's own lines, and index 5 is
    // the blank sixth line.
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QStringLiteral("Rules of the game is that when the button on the form by  "));
    TFormAbout stackfall(AboutProgram::StackfallSimp, nullptr);
    // The line break at the end opens a fifth, empty line, which is why the table says 5 for this
    // design.
    EXPECT_EQ(Require<QPlainTextEdit>(stackfall, "memo")->toPlainText(),
              QStringLiteral("Game Control:  \n  left, right key     move around the box\n  up,Space key   block "
                             "deformation\n  down key          the whereabouts of the box\n"));
}

// A memo taller than its box must show a scroll bar that reaches its last
// line that holds text; blank lines after it hold nothing to reach.
TEST(About, EveryMemoLineCanBeReached) {
    for (const DesignCase& d : kDesigns) {
        if (d.memoLines == 0)
            continue;
        SCOPED_TRACE(d.title.toStdString());
        TFormAbout about(d.program, nullptr);
        // A scroll bar reports itself visible only once its window is shown, so the dialog has to
        // be up before the bar is asked.
        about.show();
        QApplication::processEvents();
        auto* memo = Require<QPlainTextEdit>(about, "memo");
        QScrollBar* bar = memo->verticalScrollBar();
        // Starts at the end and steps back over blank lines: Stackfall's empty fifth line is
        // passed over and the fourth is measured. The check for a previous block stops the walk at
        // the first line.
        QTextBlock last = memo->document()->lastBlock();
        while (last.text().isEmpty() && last.previous().isValid()) last = last.previous();
        // cursorRect() is given in viewport coordinates and moves with scrolling, so the same
        // cursor can be measured before and after the bar is moved. Its bottom is the last row of
        // pixels inside it, so it must be less than the viewport's height.
        QTextCursor end(last);
        end.movePosition(QTextCursor::EndOfBlock);
        const int viewHeight = memo->viewport()->height();
        // Without a scroll bar the last line must be in view as it stands.
        if (!bar->isVisible()) {
            EXPECT_LT(memo->cursorRect(end).bottom(), viewHeight);
        }
        bar->setValue(bar->maximum());
        EXPECT_LT(memo->cursorRect(end).bottom(), viewHeight);
    }
}

// Each line of a memo's design shows as one line, unbroken, wherever the
// memo's box can hold it; a scroll bar shows only where it cannot, and then
// never narrows the text into breaks of its own.
TEST(About, MemoLinesShowUnbrokenWhereTheBoxHoldsThem) {
    for (const DesignCase& d : kDesigns) {
        if (d.memoLines == 0)
            continue;
        SCOPED_TRACE(d.title.toStdString());
        TFormAbout about(d.program, nullptr);
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        auto* memo = Require<QPlainTextEdit>(about, "memo");
        const QFontMetricsF metrics(memo->font());
        // The document's margin counts twice in each direction: left and right, top and bottom.
        const qreal margins = 2 * memo->document()->documentMargin();
        qreal widest = 0;
        qreal tallest = margins;  // down to the last line that holds text
        qreal height = margins;
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            // A block's layout has more than one line as soon as the text wraps.
            EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
            widest = std::max(widest, metrics.horizontalAdvance(block.text()));
            // height grows with every line, but tallest catches up only at a line with text. A
            // blank line in the middle is therefore counted once text follows it, while blank
            // lines at the end are not.
            height += memo->document()->documentLayout()->blockBoundingRect(block).height();
            if (!block.text().isEmpty())
                tallest = height;
        }
        // contentsRect() leaves out the frame but not the room a scroll bar takes, so the text is
        // compared with the whole box, as if no bar were there yet.
        EXPECT_EQ(memo->verticalScrollBar()->isVisible(), tallest > memo->contentsRect().height());
        EXPECT_EQ(memo->horizontalScrollBar()->isVisible(), widest + margins > memo->contentsRect().width());
    }
}

TEST(About, LinksOpenOnlyTheirOwnTargetAndTurnVisitedOnSuccess) {
    TFormAbout about(AboutProgram::Lighting, nullptr);
    const AboutControls c(about);
    EXPECT_EQ(c.homePageLink->cursor().shape(), Qt::PointingHandCursor);
    // The mask drops the alpha byte on both sides. qRgb puts red in the high byte, whereas
    // TRzURLLabel's constants hold blue there: 7879740 is 120 * 65536 + 60 * 256 + 60. The two
    // forms cannot be compared directly.
    auto colour = [](const QLabel* l) { return l->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; };
    EXPECT_EQ(colour(c.homePageLink), qRgb(60, 60, 120) & 0xFFFFFF);
    EXPECT_TRUE(c.homePageLink->font().underline());

    bool succeed = false;
    // Captures succeed by reference, so changing the variable below changes the answer to the next
    // click.
    tk::testing::InterceptShellOpen([&](const QString&) { return succeed; });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(c.mailLink, Qt::LeftButton);
    EXPECT_FALSE(c.mailLink->Visited()) << "a failed open leaves the link unvisited";
    EXPECT_EQ(colour(c.mailLink), qRgb(60, 60, 120) & 0xFFFFFF);
    succeed = true;
    QTest::mouseClick(c.mailLink, Qt::LeftButton);
    EXPECT_TRUE(c.mailLink->Visited());
    EXPECT_EQ(colour(c.mailLink), qRgb(130, 95, 70) & 0xFFFFFF);
    EXPECT_FALSE(c.homePageLink->Visited());
    QTest::mouseClick(c.homePageLink, Qt::LeftButton);
    // Failed attempts are logged too, so the mail address stands here twice, once for each click.
    EXPECT_EQ(tk::testing::ShellOpenLog(),
              (std::vector<QString>{"mailto:" + AboutMailAddress(), "mailto:" + AboutMailAddress(), AboutHomePage()}));
}

// A player without a mouse tabs from Close to each link and opens it with
// Enter or Space.
TEST(About, LinksAreReachedAndOpenedFromTheKeyboard) {
    TFormAbout about(AboutProgram::Snake, nullptr);
    const AboutControls c(about);
    tk::testing::InterceptShellOpen([](const QString&) { return true; });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // QApplication::focusWidget() is null unless a window of the application is active.
    QApplication::setActiveWindow(&about);
    ASSERT_EQ(QApplication::focusWidget(), c.close);
    // Only entries added after this point are compared, so earlier openings in the log do not
    // matter.
    const size_t before = tk::testing::ShellOpenLog().size();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Stops here if the focus went elsewhere, as the keys that follow would say nothing about the
    // link.
    ASSERT_EQ(QApplication::focusWidget(), c.homePageLink);
    QTest::keyClick(c.homePageLink, Qt::Key_Return);
    EXPECT_TRUE(c.homePageLink->Visited());
    QTest::keyClick(c.homePageLink, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), c.mailLink);
    QTest::keyClick(c.mailLink, Qt::Key_Space);
    EXPECT_TRUE(c.mailLink->Visited());

    const auto& log = tk::testing::ShellOpenLog();
    EXPECT_EQ(std::vector<QString>(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
              (std::vector<QString>{AboutHomePage(), "mailto:" + AboutMailAddress()}));
}

// A screen reader meets each link as a link named by its address, which its
// press action opens, not as a label.
TEST(About, ScreenReadersSeeLinksThatOpen) {
    TFormAbout about(AboutProgram::Lighting, nullptr);
    const AboutControls c(about);
    tk::testing::InterceptShellOpen([](const QString&) { return true; });
    for (TRzURLLabel* link : {c.homePageLink, c.mailLink}) {
        // Qt keeps and owns the interface; it must not be deleted here.
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(link);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->role(), QAccessible::Link);
        EXPECT_EQ(seen->text(QAccessible::Name), link->text());
        EXPECT_FALSE(seen->state().traversed);
        QAccessibleActionInterface* actions = seen->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Lets a press that is delivered through the event loop take effect before the link is
        // examined.
        QApplication::processEvents();
        EXPECT_TRUE(link->Visited());
        EXPECT_TRUE(seen->state().traversed) << "a visited link says so";
    }
    EXPECT_EQ(tk::testing::ShellOpenLog().back(), "mailto:" + AboutMailAddress());
}

// The real hand-over: the desktop's opener (a stand-in for xdg-open on the
// path here) ends with its verdict, and only a success turns a link visited.
// "no method available" is how xdg-open fails where nothing opens a target.
TEST(About, ALinkTurnsVisitedOnlyWhenTheDesktopsOpenerSucceeds) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString record = bin.filePath(QStringLiteral("opened"));
    const QString verdict = bin.filePath(QStringLiteral("verdict"));
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script appends its first argument to the record as one line, then reads the verdict
    // file: 0 ends in success, anything else prints the message and exits with 3.
    opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\ncase $(cat '%2') in\n"
                                "  0) exit 0 ;;\n  *) echo 'xdg-open: no method available' >&2; exit 3 ;;\nesac\n")
                     .arg(record, verdict)
                     .toUtf8());
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The directory goes in front so that this xdg-open is found first; the rest of the path stays
    // because the script needs cat.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const auto setVerdict = [&](const char* code) {
        QFile file(verdict);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(code);
    };
    // Counts the lines of the record, one for each run. Before the first run there is no such
    // file, which counts as 0.
    const auto runs = [&] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    // Waits at most 250 * 20 ms, about five seconds. qWait keeps the event loop running, without
    // which the news of the opener's end could not arrive.
    const auto waitFor = [](const std::function<bool()>& condition) {
        for (int i = 0; i < 250 && !condition(); ++i) QTest::qWait(20);
        return condition();
    };

    // The test listener installs a handler before each test; it has to go so that the link reaches
    // the real opener.
    tk::testing::InterceptShellOpen(nullptr);
    TFormAbout about(AboutProgram::Snake, nullptr);
    const AboutControls c(about);
    setVerdict("3");
    c.mailLink->Open();
    ASSERT_TRUE(waitFor([&] { return runs() == 1; })) << "the opener never ran";
    // The script writes its record before it exits, so a recorded run may not have ended yet. The
    // pause leaves time for a wrong change to visited to show.
    QTest::qWait(300);
    EXPECT_FALSE(c.mailLink->Visited()) << "nothing opened the target";

    setVerdict("0");
    c.homePageLink->Open();
    EXPECT_TRUE(waitFor([&] { return c.homePageLink->Visited(); }));
    EXPECT_FALSE(c.mailLink->Visited());
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("mailto:") + AboutMailAddress() + QChar('\n') + AboutHomePage() + QChar('\n'));
    qputenv("PATH", path);
}

// Closes the modal dialog once it is up, by the given means.
void CloseWhenShown(std::function<void(TFormAbout*)> close, TFormAbout** seen) {
    // The timer is queued before the dialog exists and fires once the dialog's own event loop
    // runs. close and seen are copied, since this function has returned by then.
    QTimer::singleShot(0, [close, seen] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        *seen = about;
        // After this the dialog may be destroyed, so the caller may only compare the stored
        // pointer with null.
        close(about);
    });
}

TEST(About, TheCommandShowsAModalDialogThatIsGoneAfterClosingAndStartsUnvisited) {
    QMainWindow owner;
    owner.show();
    const auto byButton = [](TFormAbout* a) {
        EXPECT_TRUE(a->isModal());
        const AboutControls c(*a);
        EXPECT_EQ(a->focusWidget(), c.close);
        // Relies on the handler that the test listener installs, which reports success, so the
        // link is visited by the next line.
        c.homePageLink->Open();
        EXPECT_TRUE(c.homePageLink->Visited());
        QTest::mouseClick(c.close, Qt::LeftButton);
    };
    const auto byTitleBar = [](TFormAbout* a) {
        EXPECT_FALSE(AboutControls(*a).homePageLink->Visited()) << "a new showing starts unvisited";
        a->close();
    };
    // The order matters: the first showing leaves its link visited, and the second checks that
    // nothing of this carried over.
    for (const auto& close :
         {std::function<void(TFormAbout*)>(byButton), std::function<void(TFormAbout*)>(byTitleBar)}) {
        TFormAbout* seen = nullptr;
        // Must come before ShowAboutDialog, which does not return until the dialog is closed.
        CloseWhenShown(close, &seen);
        ShowAboutDialog(&owner, AboutProgram::Snake);
        EXPECT_NE(seen, nullptr);
        EXPECT_TRUE(owner.findChildren<TFormAbout*>().isEmpty()) << "nothing of the dialog survives";
    }
}

}  // namespace
