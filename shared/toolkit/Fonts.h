#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tk {

// The families to ask for to show the given faces, in order of preference:
// the installed ones among them, and in place of a missing Arial its
// installed metric twins, in the order the system's own substitution rules
// take them. Qt looks up a family it does not know in those rules before it
// tries the next one, a search that costs start-up a few million
// instructions a face; asking for installed families shows the same face
// without it. When none of the faces is installed they come back as given,
// and the system's rules choose.
QStringList InstalledFamilies(const QStringList& faces);

// A font of the given face at a size in pixels, asked for by InstalledFamilies.
QFont FaceFont(const QString& face, int pixels);

}  // namespace tk
