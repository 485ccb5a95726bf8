/*
 * Checks that narrowing a list of font faces to the installed families does not change what is
 * drawn. One test resolves each list with QFontInfo, as given and as narrowed by
 * tk::InstalledFamilies, and compares the two results. The other looks at the returned names
 * themselves and at the font tk::FaceFont builds, and skips the parts this machine's fonts cannot
 * show.
 */
#include "Fonts.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

bool Installed(const QString& family) {
    for (QString listed : QFontDatabase::families()) {
        // Qt may list a family with its foundry, as in "Helvetica [Adobe]", which is cut to
        // "Helvetica". Without a suffix indexOf gives -1, and left(-1) keeps the whole name.
        listed = listed.left(listed.indexOf(QLatin1String(" [")));
        if (listed.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Both sides of the comparison are built here, so the family list is the only thing in which they
// can differ.
QFont Asked(const QStringList& families, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

// Whatever the machine has installed, asking for the installed families shows
// the very face that asking for the faces themselves shows.
TEST(Fonts, InstalledFamiliesShowTheFaceTheFacesThemselvesShow) {
    // The lists cover a name in the wrong case, a face that is missing, a missing face before a
    // likely one, and a longer chain of fallbacks.
    const QStringList cases[] = {
        {QStringLiteral("Arial")},
        {QStringLiteral("arial")},
        {QStringLiteral("Verdana")},
        {QStringLiteral("DejaVu Sans")},
        {QStringLiteral("No Such Face")},
        {QStringLiteral("No Such Face"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
         QStringLiteral("Liberation Sans")},
    };
    for (const QStringList& faces : cases) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(faces.join(QLatin1String(", ")).toStdString() + (bold ? " bold" : ""));
            const QStringList families = tk::InstalledFamilies(faces);
            // An empty list would ask for no family at all, and the comparison would then say
            // nothing about the faces.
            ASSERT_FALSE(families.isEmpty());
            const QFontInfo direct(Asked(faces, bold));
            const QFontInfo installed(Asked(families, bold));
            EXPECT_EQ(installed.family(), direct.family());
            EXPECT_EQ(installed.styleName(), direct.styleName());
            EXPECT_EQ(installed.bold(), direct.bold());
        }
    }
}

TEST(Fonts, OnlyInstalledFamiliesAreAskedForWhileAnyIs) {
    // A missing face is left out; with nothing installed the faces stay as given.
    EXPECT_EQ(tk::InstalledFamilies({QStringLiteral("No Such Face")}), QStringList{QStringLiteral("No Such Face")});
    if (!Installed(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    // The missing face is dropped, and the two spellings that differ only in case come back as a
    // single entry.
    EXPECT_EQ(tk::InstalledFamilies(
                  {QStringLiteral("No Such Face"), QStringLiteral("DejaVu Sans"), QStringLiteral("dejavu sans")}),
              QStringList{QStringLiteral("DejaVu Sans")});
    for (const QString& family : tk::InstalledFamilies({QStringLiteral("Arial")}))
        EXPECT_TRUE(Installed(family)) << family.toStdString();

    // Where Arial is missing, its metric twin stands in by name.
    if (Installed(QStringLiteral("Arial")) || !Installed(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "needs Liberation Sans without Arial";
    EXPECT_TRUE(tk::InstalledFamilies({QStringLiteral("Arial")}).contains(QStringLiteral("Liberation Sans")));
    const QFont font = tk::FaceFont(QStringLiteral("Arial"), 12);
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
}

}  // namespace
