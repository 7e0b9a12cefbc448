#!/usr/bin/env python3
"""The keys of the language dictionaries and the embedded dictionary files.

Every text the application shows goes through the active dictionary keyed by
its English wording. This tool

  keys    collects those keys from the code into foundation/lang/LangKeys.txt:
          the built-in texts (foundation/lang/LangTexts.txt), every TLangText
          defined in C++, and the literal texts that forms give to labels,
          buttons, group boxes, placeholders, tool tips and actions (the window
          passes those through the dictionary when a language is applied);
          the catalogue wording of the common part comes from
          foundation/lang/CatalogueWording.txt;
  build   writes the embedded dictionaries (foundation/lang/res/langapp_<id>.xml
          and langcom_<id>.xml, the serializer's format, UTF-8 with a BOM and
          CR LF line ends) and their resource file from the translation sources
          foundation/lang/translations/<code>.txt;
  report  lists, for every language, the keys its dictionaries miss.

    python3 tools/lang-dictionaries.py keys build     # after changing texts
    python3 tools/lang-dictionaries.py --check        # CI: fails when the key
                                                      # list or the embedded
                                                      # files are out of date, or
                                                      # a shipped language misses
                                                      # a key

Translation source format (one file per language, UTF-8): blocks of two
lines, the English key then its translation, each written with the escapes
\\n (line feed), \\t (tab) and \\\\ (backslash); a block starts with "< " (key)
and "> " (translation); lines starting with "#" and empty lines are ignored.
A translation "=" means "same as the key" (names, numbers).
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LANG_DIR = os.path.join(ROOT, "foundation", "lang")
KEYS = os.path.join(LANG_DIR, "LangKeys.txt")
BUILTIN = os.path.join(LANG_DIR, "LangTexts.txt")
CATALOGUE = os.path.join(LANG_DIR, "CatalogueWording.txt")
TRANSLATIONS = os.path.join(LANG_DIR, "translations")
RES = os.path.join(LANG_DIR, "res")
QRC = os.path.join(LANG_DIR, "quindra_lang.qrc")

# The languages with embedded dictionaries (the language list's codes, in its
# order); "fi" is in the list but has no dictionary.
LANGUAGES = ["en", "de", "ja", "nl", "fr", "es", "zh-CN", "ru", "gr", "dk", "pt", "it", "ko",
             "zh-TW", "ms", "pl", "bg", "no"]
LANG_DATES = {"app": "2026-12-18T00:00:00", "com": "1899-12-30T00:00:00.000Z"}

# Folders whose code never reaches a customer's screen.
SKIP_DIRS = {"build", "tests", "bench", "tools", "screenshots", ".git", "testsupport", "fuzz"}

# Literal widget texts that are not wording: names, values typed into fields.
NOT_WORDING = {"Quindra", "JAPAN"}

LITERAL = r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"'
RE_LANGTEXT = re.compile(r"\bTLangText\s+([A-Za-z_][A-Za-z0-9_]*)\s*[({]")
RE_WIDGET_TEXT = re.compile(
    r"(?:->|\.)(?:setText|setTitle|setPlaceholderText|setToolTip|setWindowTitle|addAction)\s*\(\s*"
    r"(?:QStringLiteral|QString|QLatin1String)?\s*\(?\s*" + LITERAL)
RE_WIDGET_NEW = re.compile(
    r"\bnew\s+Q(?:Label|PushButton|ToolButton|CheckBox|RadioButton|GroupBox|Action)\s*\(\s*"
    r"(?:QStringLiteral|QString)?\s*\(?\s*" + LITERAL)
# The forms' builder helpers: helper(parent, "ObjectName", "text", ...), and
# centredButtonRow(parent, "RowName", "ButtonName", "text", ...).
FORM_HELPERS = ("button", "label", "centeredBox", "groupBox", "checkBox", "newTitle")
RE_FORM_HELPER = re.compile(
    r"\b(?:" + "|".join(FORM_HELPERS) + r")\s*\(\s*[^,()]+(?:\([^()]*\))?,\s*QStringLiteral\(\"[A-Za-z_][A-Za-z0-9_]*\"\)\s*,"
    r"\s*QStringLiteral\(\s*" + LITERAL + r"\s*\)")
RE_BUTTON_ROW = re.compile(
    r"\bcentredButtonRow\s*\(\s*[^,()]+,\s*QStringLiteral\(\"\w+\"\)\s*,\s*QStringLiteral\(\"\w+\"\)\s*,"
    r"\s*QStringLiteral\(\s*" + LITERAL + r"\s*\)")
# The main window's action table: {"ActionName", "caption"}.
RE_ACTION_TABLE = re.compile(r'\{\s*"(Action[A-Za-z0-9_]*)"\s*,\s*' + LITERAL + r"\s*\}")
# The main form's label helper: newLabel(parent, name, text, style).
RE_NEW_LABEL = re.compile(
    r"\bnewLabel\s*\([^,()]*,\s*(?:QString\(\)|QStringLiteral\(" + LITERAL + r"\))\s*,\s*"
    r"QStringLiteral\(" + LITERAL + r"\)\s*,\s*QStringLiteral\(")


# ---------------------------------------------------------------- keys


def tr_prepare(text):
    """The dictionaries' key normalisation: CRs removed, then trailing spaces
    unless only spaces would be left."""
    text = text.replace("\r", "")
    stripped = text.rstrip(" ")
    return stripped if stripped else text


def cpp_unescape(text):
    out = []
    i = 0
    simple = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "'": "'", "\\": "\\", "?": "?", "a": "\a",
              "b": "\b", "f": "\f", "v": "\v"}
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = text[i + 1]
        if n in simple:
            out.append(simple[n])
            i += 2
        elif n in "uU":
            width = 4 if n == "u" else 8
            out.append(chr(int(text[i + 2:i + 2 + width], 16)))
            i += 2 + width
        elif n == "x":
            m = re.match(r"[0-9a-fA-F]+", text[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        else:
            m = re.match(r"[0-7]{1,3}", text[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
    return "".join(out)


def strip_comments(src):
    """The source with comments replaced by spaces (strings kept)."""
    out = []
    i = 0
    n = len(src)
    while i < n:
        c = src[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and src[j] != c:
                j += 2 if src[j] == "\\" else 1
            out.append(src[i:j + 1])
            i = j + 1
        elif src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            out.append(" ")
            i = j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(" " + "\n" * src.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_arguments(src, start):
    """The text between the parenthesis (or brace) before start and its match."""
    depth = 1
    i = start
    while i < len(src) and depth:
        c = src[i]
        if c == '"':
            i += 1
            while src[i] != '"':
                i += 2 if src[i] == "\\" else 1
        elif c in "({":
            depth += 1
        elif c in ")}":
            depth -= 1
        i += 1
    return src[start:i - 1]


def has_wording(text):
    # Class names ("TCtrlPopupCgu") name code, not wording.
    if re.fullmatch(r"T[A-Z][A-Za-z0-9_]*", text):
        return False
    return any(c.isalpha() for c in text) and text not in NOT_WORDING


def source_files():
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith((".cpp", ".h")) and name not in ("LangTexts.cpp", "LangTexts.h"):
                yield os.path.join(folder, name)


def builtin_keys():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import importlib
    gen = importlib.import_module("gen-langtexts")
    raw = {}
    keys = []
    for entry in gen.parse(BUILTIN):
        if entry[0] == "text":
            raw[entry[1]] = entry[2]
            keys.append(entry[2])
        elif entry[0] == "composed":
            raw[entry[1]] = entry[2] + raw[entry[3]]
            keys.append(raw[entry[1]])
        # Arrays are catalogue codes: their wording is the common part's.
    return keys


def code_keys():
    keys = []
    for path in source_files():
        with open(path, encoding="utf-8") as f:
            src = strip_comments(f.read())
        for m in RE_LANGTEXT.finditer(src):
            args = call_arguments(src, m.end())
            literals = [cpp_unescape(s) for s in re.findall(LITERAL, args)]
            if literals:
                keys.append("".join(literals))
        for regex in (RE_WIDGET_TEXT, RE_WIDGET_NEW, RE_FORM_HELPER, RE_BUTTON_ROW):
            for m in regex.finditer(src):
                text = cpp_unescape(m.group(1))
                if has_wording(text):
                    keys.append(text)
        for m in RE_ACTION_TABLE.finditer(src):
            text = cpp_unescape(m.group(2))
            if has_wording(text) and text != m.group(1):
                keys.append(text)
        for m in RE_NEW_LABEL.finditer(src):
            text = cpp_unescape(m.group(2))
            if has_wording(text):
                keys.append(text)
    return keys


def catalogue_keys():
    """Catalogue codes of the common part with their English wording."""
    entries = []
    for key, text in read_pairs(CATALOGUE):
        entries.append((key, text))
    return entries


def collect():
    app = []
    seen = set()
    for key in builtin_keys() + code_keys():
        key = tr_prepare(key)
        if key and key not in seen:
            seen.add(key)
            app.append(key)
    com = [tr_prepare(k) for k, _ in catalogue_keys()]
    return app, com


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(text[i + 1], "\\" + text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def render_keys(app, com):
    lines = ["# Generated by tools/lang-dictionaries.py keys: do not edit.\n",
             "# Every key of the dictionaries: \"app\" keys belong to the application part,\n",
             "# \"com\" keys to the common part; \\n is a line feed, \\t a tab, \\\\ a backslash.\n"]
    lines += ["app\t%s\n" % escape(k) for k in app]
    lines += ["com\t%s\n" % escape(k) for k in com]
    return "".join(lines)


def read_keys():
    app, com = [], []
    with open(KEYS, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            part, key = line.split("\t", 1)
            (app if part == "app" else com).append(unescape(key))
    return app, com


# ---------------------------------------------------------------- translations


def read_pairs(path):
    """(key, translation) pairs of a translation source or the catalogue file."""
    pairs = []
    key = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if not line or line.startswith("#"):
                continue
            where = "%s:%d" % (os.path.relpath(path, ROOT), number)
            if line.startswith("< "):
                if key is not None:
                    raise SystemExit("%s: key without translation before this line" % where)
                key = unescape(line[2:])
            elif line.startswith("> "):
                if key is None:
                    raise SystemExit("%s: translation without key" % where)
                text = unescape(line[2:])
                pairs.append((key, key if text == "=" else text))
                key = None
            else:
                raise SystemExit("%s: not a key or translation line: %r" % (where, line))
    if key is not None:
        raise SystemExit("%s: the last key has no translation" % os.path.relpath(path, ROOT))
    return pairs


def file_id(code, part):
    return ("langcom_" if part == "com" else "langapp_") + code.lower().replace("-", "_")


def xml_text(text):
    out = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    out = out.replace("\r", "&#13;").replace("\n", "&#10;").replace("\t", "&#9;")
    return out


def render_dictionary(code, part, translations):
    lines = ['\ufeff<?xml version="1.0" encoding="UTF-8"?>',
             "<XmlSerializerV1_0>",
             "<LangDico2>",
             '  <LangDico2.IsoCode type="UString">%s</LangDico2.IsoCode>' % code,
             '  <LangDico2.LastUpdate type="XSDateTime">%s</LangDico2.LastUpdate>' % LANG_DATES[part]]
    if translations:
        lines.append('  <LangDico2.Translations type="Array">')
        for index, (key, text) in enumerate(translations):
            lines += ['    <Translation2 name="%d">' % index,
                      '      <Translation2.InitialString type="UString">%s</Translation2.InitialString>'
                      % xml_text(key),
                      '      <Translation2.TranslatedString type="UString">%s</Translation2.TranslatedString>'
                      % xml_text(text),
                      "    </Translation2>"]
        lines.append("  </LangDico2.Translations>")
    lines += ["</LangDico2>", "</XmlSerializerV1_0>", ""]
    return "\r\n".join(lines)


def source_path(code):
    return os.path.join(TRANSLATIONS, code.lower().replace("-", "_") + ".txt")


def shipped_languages():
    return [c for c in LANGUAGES if c == "en" or os.path.exists(source_path(c))]


def language_pairs(code):
    """The language's translations by key; English keys are their own text
    unless its source corrects them."""
    pairs = dict(read_pairs(source_path(code))) if os.path.exists(source_path(code)) else {}
    if code == "en":
        for key, text in catalogue_keys():
            pairs.setdefault(key, text)
    return pairs


def render_all():
    """{path: text} of every embedded dictionary and the resource file."""
    app, com = read_keys()
    files = {}
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/lang">',
           '    <file alias="lang_choices">res/lang_choices.xml</file>']
    for code in shipped_languages():
        pairs = language_pairs(code)
        for part, keys in (("app", app), ("com", com)):
            if code == "en" and part == "app":
                # English shows its keys; only corrected wording is listed.
                chosen = [(k, pairs[k]) for k in keys if k in pairs and pairs[k] != k]
            else:
                chosen = [(k, pairs[k]) for k in keys if k in pairs]
            fid = file_id(code, part)
            files[os.path.join(RES, fid + ".xml")] = render_dictionary(code, part, chosen)
            qrc.append('    <file alias="%s">res/%s.xml</file>' % (fid, fid))
    qrc += ["  </qresource>", "</RCC>", ""]
    files[QRC] = "\n".join(qrc)
    return files


def missing_report():
    """{code: [missing keys]} for every language of the list with a dictionary,
    and the stale keys ({code: [keys no longer used]})."""
    app, com = read_keys()
    every = set(app) | set(com)
    missing, stale = {}, {}
    for code in LANGUAGES:
        if code == "en":
            pairs = language_pairs(code)
            missing[code] = [k for k in com if k not in pairs]
            continue
        if not os.path.exists(source_path(code)):
            missing[code] = None  # not written yet
            continue
        pairs = language_pairs(code)
        missing[code] = [k for k in app + com if k not in pairs]
        stale[code] = [k for k in pairs if k not in every]
    return missing, stale


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main():
    args = sys.argv[1:]
    if "--check" in args:
        problems = []
        app, com = collect()
        if not os.path.exists(KEYS) or open(KEYS, encoding="utf-8").read() != render_keys(app, com):
            problems.append("out of date: %s (run: tools/lang-dictionaries.py keys build)"
                            % os.path.relpath(KEYS, ROOT))
        else:
            for path, text in render_all().items():
                if not os.path.exists(path) or open(path, encoding="utf-8", newline="").read() != text:
                    problems.append("out of date: %s (run: tools/lang-dictionaries.py build)"
                                    % os.path.relpath(path, ROOT))
            missing, _ = missing_report()
            for code, keys in missing.items():
                if keys:
                    problems.append("%s misses %d keys, the first: %r" % (code, len(keys), keys[0]))
        if problems:
            raise SystemExit("\n".join(problems))
        return
    if not args:
        args = ["report"]
    for command in args:
        if command == "keys":
            app, com = collect()
            write(KEYS, render_keys(app, com))
            print("%d application keys, %d common keys" % (len(app), len(com)))
        elif command == "build":
            for path, text in render_all().items():
                write(path, text)
        elif command == "report":
            missing, stale = missing_report()
            for code in LANGUAGES:
                keys = missing[code]
                if keys is None:
                    print("%-6s no dictionary yet" % code)
                else:
                    print("%-6s %d keys missing%s" % (code, len(keys),
                          ", %d unused" % len(stale[code]) if stale.get(code) else ""))
                    for k in keys:
                        print("         %s" % escape(k))
        elif command == "todo":
            # The keys a language still misses, in the source format.
            code = args[args.index("todo") + 1]
            app, com = read_keys()
            pairs = language_pairs(code) if os.path.exists(source_path(code)) else {}
            for k in app + com:
                if k not in pairs:
                    print("< %s" % escape(k))
            return
        else:
            raise SystemExit("unknown command %r (keys, build, report, todo CODE, --check)" % command)


if __name__ == "__main__":
    main()
