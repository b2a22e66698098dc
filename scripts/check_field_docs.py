#!/usr/bin/env python3
"""Checks that every reflected field has one doc text: the string of its table entry.

  check_field_docs.py --root SOURCE_DIR [--modules MODULE_LIST] [FOLDER ...]

A component's table (`t.field("name", &C::member, "doc")`, `t.property(...)`,
`t.staticField(...)` in its SKYWAY_COMPONENT block) is where a field's doc lives: it
travels with the type to the console and any inspector. Two texts for one field drift
apart, so:

- every table entry carries a non-empty doc string, with its unit;
- the member it names (for a property, the getter) carries no doc comment of its own
  (`///`, `///<` or `/** */`);
- a note for readers of the header alone (an invariant, say) is a trailing `//` comment
  on the member's line, and it may not repeat the table's text (one containing the other
  once case, punctuation and spacing are set aside).

The folders read are the FOLDERs given, else those of the build's module list (see
check_includes.py), else the source folders (engine, game, promo, frontend, app, tools).
Prints one line per fault, naming the file and the field, and exits 1 when there is any.
"""

import argparse
import re
import sys
from pathlib import Path

from check_includes import Modules

FOLDERS = ["engine", "game", "promo", "frontend", "app", "tools"]
TABLE = re.compile(r"SKYWAY_(?:ABSTRACT_)?COMPONENT\(\s*(\w+)\s*,[^)]*\)\s*\{")
ENTRY = re.compile(r"\bt\s*\.\s*(field|property|staticField)\s*\(")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
MEMBER = re.compile(r"^&\s*(?:([\w:]+)::)?(\w+)$")
DOC_COMMENT = re.compile(r"^\s*(///|/\*\*)")


def skip_string(text, i):
    """Index just past the string literal that opens at text[i]."""
    i += 1
    while text[i] != '"':
        i += 2 if text[i] == "\\" else 1
    return i + 1


def block_end(text, open_brace):
    """Index of the brace closing the one at open_brace."""
    depth, i = 0, open_brace
    while i < len(text):
        if text[i] == '"':
            i = skip_string(text, i)
            continue
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    raise ValueError("unclosed block")


def call_arguments(text, start):
    """The top-level arguments of the call whose '(' ends just before start."""
    depth, i, args, current = 1, start, [], []
    while i < len(text):
        c = text[i]
        if c == '"':
            end = skip_string(text, i)
            current.append(text[i:end])
            i = end
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    raise ValueError("unclosed call")


def unescape(literal):
    return literal.replace('\\"', '"').replace("\\\\", "\\")


def normal(text):
    return " ".join(re.findall(r"[a-z0-9]+(?:[./][a-z0-9]+)*", text.lower()))


class Sources:
    """The C++ files under the folders, and where each class is defined."""

    def __init__(self, root, folders):
        self.root = root
        self.texts = {}
        self.definitions = {}
        for folder in folders:
            base = root / folder
            if base.is_dir():
                for path in sorted(base.rglob("*")):
                    if path.suffix in (".h", ".cpp"):
                        self.texts[path] = path.read_text(encoding="utf-8", errors="replace")

    def name(self, path):
        return path.relative_to(self.root).as_posix()

    def class_body(self, name, near):
        """(file, start, end) of the class's body, preferring the file `near` includes."""
        if name not in self.definitions:
            pattern = re.compile(
                r"^\s*(?:class|struct)\s+(?:\w+\s+)?" + name + r"\b(?!::)[^;{()]*\{", re.MULTILINE)
            self.definitions[name] = [(path, match.end() - 1) for path, text in self.texts.items()
                                      for match in pattern.finditer(text)]
        included = {self.root / inc for inc in INCLUDE.findall(self.texts[near])}
        found = [(path not in included and path != near, self.name(path), path, brace)
                 for path, brace in self.definitions[name]]
        if not found:
            return None
        _, _, path, brace = min(found)
        return path, brace + 1, block_end(self.texts[path], brace)


def declaration_line(text, start, end, member, kind):
    """1-based line of the member's (or the getter's) declaration in the class body."""
    body = text[start:end]
    if kind == "property":
        pattern = r"^[^\n;/]*\b" + member + r"\s*\(\s*\)\s*const"
    else:
        pattern = r"^[^\n;/(]*[\s*&>,]" + member + r"\s*(?:=|;|\{|\[|,)"
    match = re.search(pattern, body, re.MULTILINE)
    if not match:
        return None
    return text.count("\n", 0, start + match.start()) + 1


def comment_faults(lines, line, doc):
    """What is wrong with the comments of the declaration at 1-based `line`."""
    faults = []
    above = line - 2
    while above >= 0 and lines[above].strip().startswith("//"):
        if DOC_COMMENT.match(lines[above]):
            faults.append("carries a /// doc comment; its doc is the table's string")
            break
        above -= 1
    if above >= 0 and lines[above].rstrip().endswith("*/") and "/**" in lines[above]:
        faults.append("carries a /** */ doc comment; its doc is the table's string")
    trailing = re.search(r"//(/?<?)\s*(.*)$", lines[line - 1])
    if trailing:
        if trailing.group(1):
            faults.append("carries a ///< doc comment; its doc is the table's string")
        else:
            note, text = normal(trailing.group(2)), normal(doc)
            if note and text and (note in text or text in note):
                faults.append("has a note that repeats the table's string")
    return faults


def declared_in(sources, owner, path, member, kind, depth=0):
    """The class body and line that declare the member: the owner's own, else a base's (a
    member the table reaches through a class it derives from)."""
    body = sources.class_body(owner, path)
    if not body:
        return None, None
    text = sources.texts[body[0]]
    line = declaration_line(text, body[1], body[2], member, kind)
    if line is not None or depth > 3:
        return body, line
    head = text[:body[1]]
    declared = list(re.finditer(r"\b(?:class|struct)\s+" + owner + r"\b([^;{]*)\{\s*$", head))
    if not declared:
        return body, None
    bases = declared[-1].group(1).split(":", 1)[1] if ":" in declared[-1].group(1) else ""
    for base in re.findall(r"(?:public|protected|private)?\s*([\w:]+)", bases):
        base = base.split("::")[-1]
        if base in ("public", "protected", "private", "virtual", ""):
            continue
        found, at = declared_in(sources, base, body[0], member, kind, depth + 1)
        if at is not None:
            return found, at
    return body, None


def field_faults(sources):
    faults = []
    for path, text in sources.texts.items():
        if path.suffix != ".cpp":
            continue
        for table in TABLE.finditer(text):
            type_name = table.group(1)
            aliases = dict(re.findall(r"\busing\s+(\w+)\s*=\s*(?:[\w:]+::)?(\w+)\s*;", text))
            body_start = table.end()
            body_end = block_end(text, table.end() - 1)
            for entry in ENTRY.finditer(text, body_start, body_end):
                kind = entry.group(1)
                args = call_arguments(text, entry.end())
                names = STRING.findall(args[0])
                field = names[0] if names else args[0]
                where = f"{sources.name(path)}:{text.count(chr(10), 0, entry.start()) + 1}"
                label = f"{where}: {type_name}.{field}"
                doc_at = 3 if kind == "property" else 2
                doc = unescape("".join(STRING.findall(args[doc_at]))) if len(args) > doc_at else ""
                if not doc.strip():
                    faults.append(f"{label}: the table entry has no doc string")
                member = MEMBER.match(args[1])
                if not member:
                    continue  # a pointer to a free variable: no member to read
                owner = (member.group(1) or type_name).split("::")[-1]
                owner = aliases.get(owner, owner)
                body, line = declared_in(sources, owner, path, member.group(2), kind)
                if line is None:
                    faults.append(f"{label}: no declaration of {owner}::{member.group(2)} found")
                    continue
                lines = sources.texts[body[0]].split("\n")
                at = f"{sources.name(body[0])}:{line}"
                for fault in comment_faults(lines, line, doc):
                    faults.append(f"{at}: {type_name}.{field} {fault} ({where})")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, type=Path)
    parser.add_argument("--modules", type=Path)
    parser.add_argument("folders", nargs="*")
    options = parser.parse_args()
    folders = options.folders
    if not folders and options.modules:
        modules = Modules(options.modules.read_text())
        folders = sorted({f for listed in modules.folders.values() for f in listed})
    faults = field_faults(Sources(options.root, folders or FOLDERS))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
