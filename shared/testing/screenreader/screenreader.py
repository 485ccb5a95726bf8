"""Helpers for tests that play a program with the screen reader blind players
use (Orca), run by session.sh: start a program, press keys as a player does,
and check what the screen reader said after each press, never before it.

Speech is read from the file the session's speech server appends each
utterance to. A test marks the file's end before a press and looks only past
that mark, so speech left over from an earlier step can never satisfy it."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from playing import Started, send_keys  # noqa: E402

SPEECH_FILE = os.environ.get("GAMES_SPEECH_FILE", "")
ORCA_LOG = os.environ.get("GAMES_ORCA_LOG", "")
# What Orca says when it has started and can speak: heard before anything
# else, or the screen reader is missing or silent and every test must fail.
CONTROL_UTTERANCE = "Screen reader on"


def _normal(text):
    return re.sub(r"\s+", " ", text).strip()


# The words Orca adds for a role. Releases say them differently ("Close push
# button" on Orca 43, "Close button" on 48), and newer ones say some where
# older ones did not ("notification" before news on Orca 48), so speech is
# compared without them unless a check is about the role (see Role).
ROLE_WORDS = ("button", "dialog", "alert", "notification")
_ROLE = "(?:" + "|".join(ROLE_WORDS) + ")"


def words(text):
    """`text` as its words, the form in which speech is compared: lower case,
    punctuation (also as Orca speaks an ellipsis, "dot dot dot") as spaces,
    and every role one word ("push button" is "button")."""
    text = re.sub(r"\bdot dot dot\b", " ", text.lower())
    text = " ".join(re.findall(r"[^\W_]+", text))
    return re.sub(r"\bpush button\b", "button", text)


def _words_pattern(text):
    """A pattern for the words of `text` other than role words, with any of
    Orca's role words allowed between them."""
    said = [word for word in words(text).split() if word not in ROLE_WORDS]
    if not said:
        raise ValueError(f"{text!r} has no words to listen for but Orca's role words")
    return rf" (?:{_ROLE} )*".join(map(re.escape, said))


class Role:
    """`name` said as a `role` (one of ROLE_WORDS), the way Orca names a
    focus or a window: its role word right after its name."""

    def __init__(self, name, role):
        if role not in ROLE_WORDS:
            raise ValueError(f"unknown role {role!r}")
        self.name, self.role = name, role

    def pattern(self):
        return f"{_words_pattern(self.name)} {self.role}"

    def __repr__(self):
        return f"{self.name!r} as {self.role}"


class InOrder:
    """Each of `parts` (texts or Roles) said after the one before."""

    def __init__(self, *parts):
        self.parts = parts

    def pattern(self):
        return r"\b.*\b".join(_pattern_of(part) for part in self.parts)

    def __repr__(self):
        return " then ".join(map(_describe, self.parts))


def _pattern_of(expected):
    return expected.pattern() if isinstance(expected, (Role, InOrder)) else _words_pattern(expected)


def said(text, expected):
    """Whether `expected` is in `text`: a compiled pattern searched in the
    text as heard (for speech whose punctuation is the point, such as an
    expression read back); a text, Role or InOrder compared by words (see
    words()), whole words only, so "Score: 1" is not found in "Score: 12"."""
    if isinstance(expected, re.Pattern):
        return expected.search(text) is not None
    return re.search(rf"(?<!\S){_pattern_of(expected)}(?!\S)", words(text)) is not None


def _matches(expected, text):
    return said(text, expected)


def _describe(expected):
    return expected.pattern if isinstance(expected, re.Pattern) else repr(expected)


def mark():
    """The position in the speech after all that has been said so far."""
    return os.path.getsize(SPEECH_FILE)


def heard_since(position):
    """All that was said after `position`, as one line."""
    with open(SPEECH_FILE, encoding="utf-8", errors="replace") as speech:
        speech.seek(position)
        return _normal(speech.read())


def wait_heard(position, expected, timeout=5.0, what=None):
    """Waits until `expected` (see said()) is said after `position`; returns
    all said since then. Fails with what was heard instead."""
    end = time.monotonic() + timeout
    while True:
        text = heard_since(position)
        if _matches(expected, text):
            return text
        if time.monotonic() > end:
            raise AssertionError(
                f"{what or 'the screen reader'}: expected to hear {_describe(expected)}, heard {text!r}")
        time.sleep(0.05)


def quiet(seconds=0.6):
    """Waits until nothing more has been said for `seconds`, so that the next
    mark falls after the speech of the previous step."""
    last, since = mark(), time.monotonic()
    end = since + 10
    while time.monotonic() < end:
        time.sleep(0.1)
        now = mark()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= seconds:
            return


def press(keys):
    """Presses `keys` (xdotool names, e.g. "alt+g", "Right", "ctrl+n") in the
    active window, once the speech has paused; returns the mark from just
    before the press."""
    # Orca may speak the end of the previous step a little after it seems
    # done; half a second of silence keeps that speech before the mark.
    quiet(0.5)
    position = mark()
    send_keys(keys, clear_modifiers=True)
    return position


def heard_after(keys, expected, timeout=5.0):
    """Presses `keys` and waits until `expected` is said after the press."""
    position = press(keys)
    return wait_heard(position, expected, timeout, what=f"after {keys}")


def not_heard_after(keys, unexpected, seconds=1.5):
    """Presses `keys` and checks that `unexpected` is not said within
    `seconds`; returns what was said."""
    position = press(keys)
    time.sleep(seconds)
    text = heard_since(position)
    if _matches(unexpected, text):
        raise AssertionError(f"after {keys}: did not expect {_describe(unexpected)}, heard {text!r}")
    return text


def require_screen_reader(timeout=30.0):
    """Fails unless Orca is running and its speech reaches the file."""
    if not SPEECH_FILE or not os.path.exists(SPEECH_FILE):
        raise AssertionError("no speech capture: run this test through session.sh")
    wait_heard(0, CONTROL_UTTERANCE, timeout, what="Orca at start")
    quiet()


class Program(Started):
    """A program started on this desktop; its start is heard (Orca reads the
    window that takes the focus), and it is stopped when the test ends."""

    def __init__(self, path, heard_at_start, timeout=20.0, args=()):
        position = mark()
        self.process = subprocess.Popen([path, *args], stdout=subprocess.DEVNULL)
        try:
            self.heard = wait_heard(position, heard_at_start, timeout, what=f"{os.path.basename(path)} at start")
            quiet()
        except BaseException:
            self.stop()
            raise

