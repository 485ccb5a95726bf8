#pragma once

#include <QString>

class QWidget;

namespace tk {

// Has the player's screen reader say `text` at once, as news about the window
// that `within` belongs to, without moving the keyboard focus or changing
// anything on screen. For changes a sighted player sees at a glance but that
// have no focus of their own: a score line, a game's end, the squares a move
// changed. News given during one pass of the event loop is said as one
// utterance, in the order given, so that a later piece does not cut off an
// earlier one. Does nothing where no screen reader listens.
void Announce(QWidget* within, const QString& text);

// A widget made while a screen reader listens is described as it is built,
// before its own class exists: as a plain widget, whatever an accessibility
// factory would make for its class. Called at the end of such a class's
// constructor, this drops that description, so that the next look-up makes
// the one the factory gives.
void ForgetEarlyAccessibleInterface(QWidget* widget);

}  // namespace tk
