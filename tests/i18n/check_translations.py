#!/usr/bin/env python3
"""Fails when a text the player sees is not marked for translation, or when a translation
source (i18n/*.ts) is behind the code.

1. lupdate runs over the sources into a temporary copy of each .ts, as the build runs it but
   keeping what the code no longer has: a message that is new (type="unfinished") or gone
   (type="vanished" / "obsolete") fails, naming it.
2. Every string literal in core/, engine/, persistence/ and ui/ that reads as Slovak (a letter
   with a diacritic, or one of the Slovak words below) must be, or be part of, a text lupdate
   found: marked with tr, QCoreApplication::translate, QT_TR_NOOP, QT_TRANSLATE_NOOP or
   PELMO_TRANSLATE_NOOP. A part counts so that messages composed from a marked pattern's
   pieces (persistence/pdn_error.h) pass. ALLOWED lists the Slovak literals that are not
   shown as the game's text, each with the reason.

usage: check_translations.py ROOT LUPDATE
"""
import glob
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Literals that read as Slovak but are not texts to translate.
ALLOWED = {
    # The language menu names each language in its own words and itself in both.
    "Jazyk / Language": "the language submenu, bilingual on purpose",
    "Slovenčina": "a language's own name",
    # Written into game records, not shown by the window: the default Black player's name.
    "Čierny": "the PDN Black tag's default value (file content)",
    # Qt's own Slovak translation leaves these in English; they are Slovak translations of
    # Qt's texts, installed only when the game speaks Slovak.
    "Zrušiť": "Slovak for Qt's Cancel",
    "&Zrušiť": "Slovak for Qt's &Cancel",
    "Priečinok": "Slovak for Qt's Folder",
    # The letters a script font must cover, asked of fontconfig.
    "ČčŠšŤťĽľŽžÁáÄäÍíÓóÔôÝýÉéÚúŇňĎď": "the letters the panel font must cover",
}

SLOVAK_LETTERS = re.compile("[áäčďéíĺľňóôŕšťúýžÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ]")
SLOVAK_WORDS = re.compile(
    r"\b(sa|je|nie|hra|hru|hry|hre|alebo|pre|Remiza|Vyhral|Nepodarilo|otvorit|zalohu)\b")
LAYERS = ("core", "engine", "persistence", "ui")
LUPDATE_OPTIONS = ["-locations", "none", "-tr-function-alias",
                   "QT_TRANSLATE_NOOP+=PELMO_TRANSLATE_NOOP"]

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def unescape(text):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), text)


def strip_comments(code):
    # Comments out, literals kept (a // inside a literal, as in a URL, stays).
    out, pos = [], 0
    token = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', re.S)
    for m in token.finditer(code):
        out.append(code[pos:m.start()])
        piece = m.group(0)
        out.append(piece if piece[0] in "\"'" else "\n" * piece.count("\n"))
        pos = m.end()
    out.append(code[pos:])
    return "".join(out)


def sources_of(ts_text):
    found = []
    for raw in re.findall(r"<source>((?:(?!</source>).)*)</source>", ts_text, re.S):
        found.append(html.unescape(raw.replace('<byte value="xd"/>', "\r")))
    return found


def unfinished_or_gone(ts_text):
    problems = []
    for message in re.findall(r"<message>(?:(?!</message>).)*</message>", ts_text, re.S):
        kind = re.search(r'<translation type="(unfinished|vanished|obsolete)"', message)
        if kind:
            source = sources_of(message)[0]
            problems.append("%s: %r" % ("new, not translated" if kind.group(1) == "unfinished"
                                        else "no longer in the code", source))
    return problems


def literals(path):
    with open(path, encoding="utf-8") as f:
        code = strip_comments(f.read())
    for m in LITERAL.finditer(code):
        line = code.count("\n", 0, m.start()) + 1
        yield line, unescape(m.group(1))


def reads_slovak(text):
    return SLOVAK_LETTERS.search(text) or SLOVAK_WORDS.search(text)


def main():
    root, lupdate = sys.argv[1], sys.argv[2]
    failures = []
    all_sources = []
    ts_files = sorted(glob.glob(os.path.join(root, "i18n", "*.ts")))
    if not ts_files:
        failures.append("no translation sources in i18n/")
    with tempfile.TemporaryDirectory() as temp:
        for ts in ts_files:
            copy = os.path.join(temp, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            dirs = [os.path.join(root, layer) for layer in LAYERS
                    if os.path.isdir(os.path.join(root, layer))]
            run = subprocess.run([lupdate, *LUPDATE_OPTIONS, *dirs, "-ts", copy],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append("lupdate failed on %s:\n%s" % (ts, run.stderr))
                continue
            with open(copy, encoding="utf-8") as f:
                updated = f.read()
            for problem in unfinished_or_gone(updated):
                failures.append("%s: %s" % (os.path.relpath(ts, root), problem))
            all_sources += sources_of(updated)
    pieces = set()
    for source in all_sources:
        pieces.update(line for line in source.split("\r\n"))
    for layer in LAYERS:
        for path in sorted(glob.glob(os.path.join(root, layer, "**", "*.[ch]*"), recursive=True)):
            for line, text in literals(path):
                if not reads_slovak(text) or text in ALLOWED:
                    continue
                parts = [p for p in text.split("\r\n") if p.strip()]
                if all(any(p in s for s in all_sources) for p in parts):
                    continue
                failures.append("%s:%d: not marked for translation: %r"
                                % (os.path.relpath(path, root), line, text))
    for failure in failures:
        print(failure)
    if failures:
        print("%d problem(s). After marking texts: see README, \"Languages\"." % len(failures))
        return 1
    print("every Slovak text is marked, and every translation is finished")
    return 0


if __name__ == "__main__":
    sys.exit(main())
