#pragma once

#include <QString>

namespace tk {

// What every program does first: sets its application title (the caption of
// simple messages) and gives its windows the program's icon, in every size
// the program carries.
void StartApplication(const QString& title);

}  // namespace tk
