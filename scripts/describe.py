#!/usr/bin/env python3
"""The README's "How to play" section, made from each program's description
(dist/<program>.json, in the order of scripts/programs.txt), from which the
build also makes the desktop entries, metainfo and manual pages.

Usage: scripts/describe.py            prints the section
       scripts/describe.py --check F  fails, showing the difference, when the
                                      section of the README F is not that
"""

import difflib
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADING = "## How to play"
WIDTH = 78

# Words that would turn a wrapped line of a list item into something else
# (a quote, a new list, a heading) if a line began with them.
MARKDOWN_OPENERS = re.compile(r"^([>+*#-]|=+|\d+[.)])$")


def programs():
    """The program names of scripts/programs.txt, in its order."""
    names = []
    for line in (ROOT / "scripts" / "programs.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            names.append(line.split()[1])
    return names


def bullet(text):
    """A list item wrapped at WIDTH, no line of it starting with a word that
    markdown would read as markup."""
    lines = [[]]
    for word in text.split():
        line = lines[-1]
        if line and len(" ".join(line + [word])) + 2 > WIDTH:
            lines.append([word])
            # Take the word before along, so that the opener is not first.
            while MARKDOWN_OPENERS.match(lines[-1][0]) and len(lines[-2]) > 1:
                lines[-1].insert(0, lines[-2].pop())
        else:
            line.append(word)
    return "\n".join(("- " if i == 0 else "  ") + " ".join(words) for i, words in enumerate(lines))


def cell(text):
    return text.replace("|", "\\|")


def section():
    out = [HEADING, ""]
    for name in programs():
        description = json.loads((ROOT / "dist" / f"{name}.json").read_text())
        out += [f"### {name}", ""]
        out += [bullet(paragraph) for paragraph in description["how_to_play"]]
        out.append("")
        if description["keys"]:
            out += ["| Key | What it does |", "|---|---|"]
            out += [f"| {cell(key)} | {cell(action)} |" for key, action in description["keys"]]
            out.append("")
    return "\n".join(out) + "\n"


def readme_section(readme):
    """The README's section, from its heading up to the next one of its level."""
    text = readme.read_text()
    start = text.find(HEADING + "\n")
    if start < 0:
        return ""
    end = text.find("\n## ", start + len(HEADING))
    return text[start : end + 1] if end >= 0 else text[start:]


def main(argv):
    if len(argv) == 1:
        sys.stdout.write(section())
        return 0
    if len(argv) == 3 and argv[1] == "--check":
        expected, found = section(), readme_section(pathlib.Path(argv[2]))
        if found == expected:
            return 0
        sys.stdout.writelines(
            difflib.unified_diff(
                found.splitlines(keepends=True),
                expected.splitlines(keepends=True),
                argv[2],
                "from the descriptions",
            )
        )
        print(f"{argv[2]}: the How to play section is not the one scripts/describe.py makes")
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
