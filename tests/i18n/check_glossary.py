#!/usr/bin/env python3
"""Fails when a translation strays from the glossary (docs/glossary.md): where a Slovak source
uses a word of a row, the translation must use that row's English word, and no translation
may use a phrase of the row's last column.

usage: check_glossary.py GLOSSARY TS [TS ...]
"""
import html
import re
import sys


def rows(glossary):
    """The checked table: the one whose header starts with | Idea | Slovak | English |."""
    table, found = [], False
    for line in open(glossary, encoding="utf-8"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.startswith("| Idea | Slovak | English |"):
            found = True
            continue
        if found:
            if not line.startswith("|"):
                break
            if set(cells[0]) <= set("-"):
                continue
            split = lambda cell: [w.strip() for w in cell.split(",") if w.strip()]
            table.append((cells[0], split(cells[1]), split(cells[2]),
                          split(cells[3]) if len(cells) > 3 else []))
    return table


def messages(ts):
    text = open(ts, encoding="utf-8").read()
    for m in re.finditer(r"<source>(.*?)</source>\s*<translation[^>]*>(.*?)</translation>",
                         text, re.S):
        yield html.unescape(m.group(1)), html.unescape(m.group(2))


def words(forms):
    return re.compile(r"\b(" + "|".join(re.escape(f) for f in forms) + r")\b", re.I)


def phrases(forms):
    # "move %" stands for "Move %1": a phrase ends at a word boundary unless it ends in a sign.
    parts = [re.escape(f) + ("" if not f[-1].isalnum() else r"\b") for f in forms]
    return re.compile(r"\b(" + "|".join(parts) + ")", re.I)


def main():
    glossary, ts_files = sys.argv[1], sys.argv[2:]
    table = rows(glossary)
    failures = []
    if not table:
        failures.append("%s: no table headed | Idea | Slovak | English |" % glossary)
    for ts in ts_files:
        for source, translation in messages(ts):
            if not translation:
                continue
            for idea, slovak, english, never in table:
                if words(slovak).search(source) and not re.search(
                        r"\b(" + "|".join(re.escape(e) for e in english) + ")", translation,
                        re.I):
                    failures.append("%s: %r speaks of %s but its English %r has none of: %s"
                                    % (ts, source, idea, translation, ", ".join(english)))
                if never:
                    bad = phrases(never).search(translation)
                    if bad:
                        failures.append("%s: %r uses %r, which the glossary keeps out (%s)"
                                        % (ts, translation, bad.group(0), idea))
    for failure in failures:
        print(failure)
    if failures:
        print("%d problem(s): see docs/glossary.md" % len(failures))
        return 1
    print("every translation keeps to the glossary (%d ideas)" % len(table))
    return 0


if __name__ == "__main__":
    sys.exit(main())
