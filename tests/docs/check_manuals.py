#!/usr/bin/env python3
"""Checks that the player's guides name every menu item of the game and every file it keeps.

    check_manuals.py <repository> [<page> ...]

The menu captions are read from the window's sources (the main menu's table, the calls that
build the other menus, the tables of the computer's sides and levels, the rules' and lessons'
captions) and their English
from i18n/pelmo_en.ts. The Slovak manual and pelmo(6) must name every caption in Slovak, the
English manual every caption in English; all three must name the files the game keeps, whose
names are read from persistence/ and ui/. Every {{Context|Text}} of the manual's templates must
be an entry of the translation, or the English manual would show it in Slovak.

Pages given after the repository are checked in place of all three (each against the Slovak
captions), so that a page that names nothing shows the check failing.
"""

import html
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

STRING = r'"((?:[^"\\]|\\.)*)"'
# A menu is built by the main menu's table and these calls (the computer's items, the language
# menu, the rules' and lessons' items); a caption is the first marked text in them.
MENU_CALLS = [
    # A row of the main menu's table (ui/main_menu.cpp).
    re.compile(r"\.Caption\s*=\s*QT_TRANSLATE_NOOP\(\s*\"\w+\",\s*" + STRING + r"\)"),
    re.compile(r"\b(?:AddMenuItem|AddSubmenu)\s*\([^;]*?QT_TR_NOOP\(" + STRING + r"\)", re.S),
    re.compile(r"\b(?:addMenu|addAction|setTitle)\s*\(\s*tr\(" + STRING + r"\)"),
    re.compile(r"\b\w*(?:MenuCaption|LessonsCaption)\s*=\s*QT_TRANSLATE_NOOP\(\s*\"\w+\",\s*"
               + STRING + r"\)"),
    re.compile(r"\b(?:addMenu|addAction)\s*\(\s*QString::fromUtf8\(" + STRING + r"\)\)"),
    # The language menu's names, each in its own words.
    re.compile(r"\{\s*" + STRING + r",\s*Language::\w+\s*\}"),
]
# Tables of captions (the computer's sides) and items whose text is set apart (the hint, the
# endgame database): every marked text in them.
CAPTION_TABLES = re.compile(r"\b\w*Captions\[\]\s*=\s*\{([^}]*)\}")
ITEM_TEXTS = re.compile(r"\b\w*[iI]tem\w*->setText\(([^;]*)\);")
MARKED = re.compile(r"(?:QT_TR_NOOP|\btr)\(" + STRING + r"\)")
# The computer's levels are named by the engine's table.
LEVELS = re.compile(r"PELMO_TRANSLATE_NOOP\(\s*\"ComputerPlayer\",\s*" + STRING + r"\)")
MARKER = re.compile(r"\{\{(\w+)\|([^}]+)\}\}")
# Fewer than this many means the menus are built some new way the check does not read yet.
MIN_CAPTIONS = 40


def unescape(text):
    return text.encode().decode("unicode_escape").encode("latin-1").decode("utf-8")


def menu_captions(root):
    captions = []
    sources = sorted((root / "ui").rglob("*.cpp")) + sorted((root / "ui").rglob("*.h"))
    for source in sources:
        text = source.read_text(encoding="utf-8")
        for call in MENU_CALLS:
            captions += [m.group(1) for m in call.finditer(text)]
        for table in CAPTION_TABLES.finditer(text):
            captions += [m.group(1) for m in MARKED.finditer(table.group(1))]
        for item in ITEM_TEXTS.finditer(text):
            captions += [m.group(1) for m in MARKED.finditer(item.group(1))]
    captions += [m.group(1) for m in LEVELS.finditer((root / "engine/search.cpp").read_text())]
    seen = []
    for caption in map(unescape, captions):
        # A caption with a number in it ("… (%1 %)") is a state of one named without it.
        if "%" not in caption and caption not in seen:
            seen.append(caption)
    return seen


def translations(root):
    """source -> English, and the (context, source) pairs the translation holds."""
    english, entries = {}, set()
    tree = ElementTree.parse(root / "i18n/pelmo_en.ts")
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            entries.add((name, source))
            english.setdefault(source, message.findtext("translation") or source)
    return english, entries


def kept_files(root):
    def read(path, pattern):
        match = re.search(pattern, (root / path).read_text(encoding="utf-8"))
        if not match:
            sys.exit(f"check_manuals: {path} no longer says {pattern!r}: the check needs updating")
        return match.group(1)

    return [
        read("persistence/nastavenia.h", r"FileName\s*=\s*" + STRING),
        read("persistence/saved_game.h", r"BackupFileName\s*=\s*" + STRING),
        read("persistence/resume_pair.h", r"ResumePairFileName\s*=\s*" + STRING),
        read("persistence/resume_pair.h", r"WindowGamesFolderName\s*=\s*" + STRING),
        read("persistence/resume_pair.h", r"DamagedGamesFolderName\s*=\s*" + STRING),
        read("persistence/game_library.h", r"GameLibraryFileName\s*=\s*" + STRING),
    ]


def page_text(path):
    text = path.read_text(encoding="utf-8")
    if path.suffix == ".html":
        text = html.unescape(re.sub(r"<[^>]+>", "", text))
    else:  # roff: a quote inside a quoted argument is doubled
        text = text.replace('""', '"')
    return re.sub(r"\s+", " ", text)


def main():
    root = pathlib.Path(sys.argv[1])
    captions = menu_captions(root)
    problems = []
    if len(captions) < MIN_CAPTIONS:
        problems.append(f"only {len(captions)} menu captions found in ui/: the check no longer "
                        "reads how the menus are built")
    english, entries = translations(root)
    files = kept_files(root)
    folder = ".local/share/pelmo"
    if len(sys.argv) > 2:
        pages = [(pathlib.Path(p), False) for p in sys.argv[2:]]
    else:
        pages = [(root / "docs/manual/index.html", False),
                 (root / "docs/manual/en/index.html", True),
                 (root / "packaging/pelmo.6.in", False)]
    for page, in_english in pages:
        text = page_text(page)
        for caption in captions:
            wanted = english.get(caption, caption) if in_english else caption
            if wanted not in text:
                problems.append(f"{page}: the menu item \"{wanted}\" is not named")
        for name in files + [folder]:
            if name not in text:
                problems.append(f"{page}: the file or folder \"{name}\" the game keeps is not named")
    for template in sorted((root / "tools/manual").rglob("*.html.in")):
        for marker in MARKER.finditer(template.read_text(encoding="utf-8")):
            if (marker.group(1), marker.group(2)) not in entries:
                problems.append(f"{template}: {marker.group(0)} is no text of the translation")
    for problem in problems:
        print(problem)
    print(f"{len(captions)} menu captions, {len(files)} files; {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
