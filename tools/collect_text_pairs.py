#!/usr/bin/env python3
"""Collects the game's own Turkish/English text pairs for the tests that keep Turkish off English screens.

From the code under src/ (test code left out): every pair handed to the HUD's language switch,
`L("tr", "en")` and the launch screen's `W("tr", "en")`, every `english ? "en" : "tr"`, every
constant X (or XTr) beside its XEn, and a Turkish literal followed by its English one in a table
row (`{"İlk Temas", "First contact"}`).
From the data under data/: every object's "tr"/"en", X/"XEn" and "XTr"/"XEn" members, and the
research catalogue's names and descriptions beside their English titles and effects.

Writes a C++ table of `{"tr", "en"},` rows, and leaves the file alone when nothing changed, so
that the build compiles it again only then. Run by the build: tools/collect_text_pairs.py --out FILE.
"""

import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
LITERALS = r'((?:\s*' + LITERAL + r')+)'
SWITCH = re.compile(r'\b[LW]\(' + LITERALS + r'\s*,' + LITERALS + r'\s*\)')
TERNARY = re.compile(r'\b\w*[Ee]nglish\w*(?:\(\))?\s*\?' + LITERALS + r'\s*:' + LITERALS)
CONSTANT = re.compile(r'\b(\w+)\s*=\s*' + LITERALS + r'\s*;')
ROW = re.compile(r'[{(,]\s*(' + LITERAL + r')\s*,\s*(' + LITERAL + r')\s*[,})]')
TURKISH = re.compile('[çğıöşüÇĞİÖŞÜ]')
LETTER = re.compile(r'[A-Za-z]')
ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', "'": "'"}


def unescape(match):
    code = match.group(1)
    return chr(int(code[1:], 16)) if len(code) == 5 else ESCAPES.get(code, code)


def unquote(literals):
    """The text of one or more adjacent C++ string literals."""
    text = []
    for literal in re.findall(LITERAL, literals):
        body = literal[1:-1]
        text.append(re.sub(r'\\(u[0-9a-fA-F]{4}|.)', unescape, body))
    return ''.join(text)


def test_code(name):
    return name.endswith('_test.cpp') or name.endswith('_test_support.h') or name.endswith('_fuzz.cpp')


def code_pairs(src):
    pairs = []
    for directory, folders, names in os.walk(src):
        folders.sort()
        if os.path.relpath(directory, src).split(os.sep)[0] == 'testing':
            continue
        for name in sorted(names):
            if not name.endswith(('.cpp', '.h')) or test_code(name):
                continue
            with open(os.path.join(directory, name), encoding='utf-8') as f:
                code = f.read()
            pairs += [(unquote(m.group(1)), unquote(m.group(2))) for m in SWITCH.finditer(code)]
            pairs += [(unquote(m.group(2)), unquote(m.group(1))) for m in TERNARY.finditer(code)]
            constants = {m.group(1): unquote(m.group(2)) for m in CONSTANT.finditer(code)}
            for name, tr in constants.items():
                base = name[:-2] if name.endswith('Tr') else name
                if base + 'En' in constants and base + 'En' != name:
                    pairs.append((tr, constants[base + 'En']))
            for m in ROW.finditer(code):
                tr, en = unquote(m.group(1)), unquote(m.group(2))
                if TURKISH.search(tr) and LETTER.search(en) and not TURKISH.search(en):
                    pairs.append((tr, en))
    return pairs


def object_pairs(value, pairs):
    if isinstance(value, list):
        for item in value:
            object_pairs(item, pairs)
        return
    if not isinstance(value, dict):
        return
    for key, text in value.items():
        if not isinstance(text, str):
            object_pairs(text, pairs)
            continue
        if key == 'tr':
            english = value.get('en')
        elif key.endswith('Tr'):
            english = value.get(key[:-2] + 'En')
        else:
            english = value.get(key + 'En')
        if isinstance(english, str):
            pairs.append((text, english))


def research_pairs(data, pairs):
    try:
        with open(os.path.join(data, 'catalogues', 'ResearchCatalogue.json'), encoding='utf-8') as f:
            catalogue = json.load(f).get('research', [])
        with open(os.path.join(data, 'research_english_208.json'), encoding='utf-8') as f:
            english = {row.get('id'): row for row in json.load(f).get('ResearchEnglish208', [])}
    except (OSError, ValueError):
        return
    for research in catalogue:
        row = english.get(research.get('id'))
        if not row:
            continue
        for tr, en in (('displayName', 'title'), ('description', 'effect')):
            if isinstance(research.get(tr), str) and isinstance(row.get(en), str):
                pairs.append((research[tr], row[en]))


def data_pairs(data):
    pairs = []
    for directory, folders, names in os.walk(data):
        folders.sort()
        for name in sorted(names):
            if not name.endswith('.json'):
                continue
            try:
                with open(os.path.join(directory, name), encoding='utf-8') as f:
                    object_pairs(json.load(f), pairs)
            except (OSError, ValueError) as error:
                print(f'collect_text_pairs: {name} skipped: {error}', file=sys.stderr)
    research_pairs(data, pairs)
    return pairs


def cpp_literal(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t') + '"'


def table(pairs):
    rows = sorted({(tr, en) for tr, en in pairs if tr.strip() and en.strip() and tr != en})
    lines = ['// Written by tools/collect_text_pairs.py from src/ and data/; not edited by hand.']
    lines += [f'{{{cpp_literal(tr)}, {cpp_literal(en)}}},' for tr, en in rows]
    return '\n'.join(lines) + '\n'


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', required=True)
    parser.add_argument('--src', default=os.path.join(ROOT, 'src'))
    parser.add_argument('--data', default=os.path.join(ROOT, 'data'))
    args = parser.parse_args(argv)
    text = table(code_pairs(args.src) + data_pairs(args.data))
    try:
        with open(args.out, encoding='utf-8') as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
