// Start-up creates the rules window hidden; its fonts, the CJK one among
// them, load only when it first shows. Its own program, so that no other test
// has loaded a font before.

#include "TableControls.h"
#include "U_Tallycard.h"
#include "U_help.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>

namespace {

// The font files the process has mapped; the font engine maps a face's file
// when it first needs the face.
QSet<QString> MappedFontFiles() {
    QSet<QString> files;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (path.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) ||
            path.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive) ||
            path.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive))
            files.insert(path);
    }
    return files;
}

TEST(LeanStartup, TheRulesWindowLoadsItsFontsOnlyWhenFirstShown) {
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        GTEST_SKIP() << "no view of the mapped files here";
    TFrm_Point table;
    const tallytest::TableControls controls(table);
    TFrm_Help& help = *controls.rules;
    auto* chinese = tallytest::Require<QPlainTextEdit>(help, "Memo1");
    auto* english = tallytest::Require<QPlainTextEdit>(help, "Memo2");
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QApplication::processEvents();
    const QSet<QString> atStart = MappedFontFiles();
    ASSERT_FALSE(atStart.isEmpty()) << "the card table shows text, so some font is mapped";

    controls.rulesCommand->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    chinese->viewport()->repaint();
    english->viewport()->repaint();
    const QSet<QString> loadedByRules = MappedFontFiles() - atStart;
    EXPECT_FALSE(loadedByRules.isEmpty()) << "the Chinese rules need a font the card table does not use";
    EXPECT_EQ(english->toPlainText().split(QChar('\n')).size(), 9);
}

}  // namespace
