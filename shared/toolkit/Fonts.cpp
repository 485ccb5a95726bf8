#include "Fonts.h"

#include <QFontDatabase>

namespace tk {

namespace {

// Faces drawn to Arial's widths, as the usual substitution rules accept them.
const QStringList& ArialTwins() {
    static const QStringList twins{QStringLiteral("Arimo"), QStringLiteral("Liberation Sans"), QStringLiteral("Albany"),
                                   QStringLiteral("Albany AMT")};
    return twins;
}

// A family as the font database lists it, without the foundry it names when
// two foundries make one family: "DejaVu Sans [PfEd]".
QString FamilyName(const QString& listed) {
    const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
    return bracket < 0 ? listed : listed.left(bracket);
}

}  // namespace

QStringList InstalledFamilies(const QStringList& faces) {
    const QStringList listed = QFontDatabase::families();
    auto installed = [&listed](const QString& face) {
        for (const QString& family : listed)
            if (FamilyName(family).compare(face, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QStringList families;
    auto take = [&families](const QString& family) {
        if (!families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    };
    for (const QString& face : faces) {
        if (installed(face)) {
            take(face);
        } else if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) {
            for (const QString& twin : ArialTwins())
                if (installed(twin))
                    take(twin);
        }
    }
    return families.isEmpty() ? faces : families;
}

QFont FaceFont(const QString& face, int pixels) {
    QFont font(InstalledFamilies({face}));
    font.setPixelSize(pixels);
    return font;
}

}  // namespace tk
