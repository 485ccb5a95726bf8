#pragma once

// Finding a window's controls as tests do: by the names of the window's
// design, which every control carries as its object name.

#include <QObject>
#include <QString>

#include <stdexcept>

namespace tk::testing {

// The control of type Control named name within window. A name that leads
// nowhere, or to a control of another kind, ends the test at once.
template <class Control>
Control* Require(const QObject& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (!control)
        throw std::logic_error("no control of the expected kind named " + name.toStdString());
    return control;
}

}  // namespace tk::testing
