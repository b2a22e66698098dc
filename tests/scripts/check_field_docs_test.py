#!/usr/bin/env python3
"""The field-doc check on small trees: one component a case, the verdict and the reason."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check_field_docs.py"

DOC_COMMENT = "carries a /// doc comment"
TRAILING_DOC = "carries a ///< doc comment"
BLOCK_DOC = "carries a /** */ doc comment"
NO_DOC = "the table entry has no doc string"
REPEATS = "has a note that repeats the table's string"
NOT_FOUND = "no declaration of Thing::"

HEADER = """\
#pragma once
#include "engine/core/Component.h"

class Thing : public engine::Component {{
  SKYWAY_COMPONENT_DECL(Thing)

 public:
{members}
  float other = 0;
  struct Inner;
}};
"""

SOURCE = """\
#include "engine/parts/Thing.h"
{before}
struct Thing::Inner {{
  int speed = 0;
}};

SKYWAY_COMPONENT(Thing, engine::Component) {{
{entries}
  t.field("other", &Thing::other, "another value, s");
}}
"""

# (members of the class, table entries, text before the table, the reason or None)
CASES = [
    ("  float speed = 0;", '  t.field("speed", &Thing::speed, "top speed, m/s");', "", None),
    ("  /// Top speed, m/s.\n  float speed = 0;",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", DOC_COMMENT),
    # The doc comment differs from the table's text: still two texts for one field.
    ("  /// Top speed, km/h.\n  float speed = 0;",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", DOC_COMMENT),
    ("  /// Top speed.\n  /// In m/s.\n  float speed = 0;",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", DOC_COMMENT),
    ("  float speed = 0;  ///< top speed, m/s",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", TRAILING_DOC),
    ("  /** Top speed, m/s. */\n  float speed = 0;",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", BLOCK_DOC),
    ("  float speed = 0;", '  t.field("speed", &Thing::speed);', "", NO_DOC),
    ("  float speed = 0;", '  t.field("speed", &Thing::speed, "");', "", NO_DOC),
    ("  float speed = 0;", '  t.field("speed", &Thing::speed, "  ");', "", NO_DOC),
    ("  float speed = 0;  // Top speed, m/s.",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", REPEATS),
    ("  float speed = 0;  // m/s",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", REPEATS),
    ("  float speed = 0;  // never below the idle speed",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", None),
    # A section heading above the first member of a group is no doc of that member.
    ("  // ---- driving ----\n  float speed = 0;",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", None),
    ("  // ---- driving ----\n  /// Top speed, m/s.\n  float speed = 0;",
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", DOC_COMMENT),
    # One declaration for two fields, the second one found behind the comma.
    ("  /// Limits, m/s.\n  float low = 0, speed = 0;",
     '  t.field("low", &Thing::low, "lowest, m/s");\n'
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", DOC_COMMENT),
    ("  float low = 0, speed = 0;",
     '  t.field("low", &Thing::low, "lowest, m/s");\n'
     '  t.field("speed", &Thing::speed, "top speed, m/s");', "", None),
    # The doc split by the formatter over lines, with commas and quotes inside.
    ("  float speed = 0;",
     '  t.field("speed", &Thing::speed,\n          "top speed, m/s, "\n'
     '          "as \\"fast\\" (the gauge\'s end)");', "", None),
    ("  float speed() const { return speed_; }\n  void setSpeed(float v);",
     '  t.property("speed", &Thing::speed, &Thing::setSpeed, "top speed, m/s");', "", None),
    ("  /// Top speed, m/s.\n  float speed() const { return speed_; }\n"
     "  void setSpeed(float v);",
     '  t.property("speed", &Thing::speed, &Thing::setSpeed, "top speed, m/s");', "",
     DOC_COMMENT),
    ("  float speed() const { return speed_; }\n  void setSpeed(float v);",
     '  t.property("speed", &Thing::speed, &Thing::setSpeed);', "", NO_DOC),
    ("  /// Shared by every thing.\n  static bool speed;",
     '  t.staticField("speed", &Thing::speed, "one for all things");', "", DOC_COMMENT),
    ("  static bool speed;", '  t.staticField("speed", &Thing::speed);', "", NO_DOC),
    # A short name for the type in the table still finds the class.
    ("  /// Top speed, m/s.\n  float speed = 0;",
     '  t.field("speed", &T::speed, "top speed, m/s");', "using T = Thing;", DOC_COMMENT),
    ("  float speed = 0;", '  t.field("speed", &Thing::sped, "top speed, m/s");', "",
     NOT_FOUND),
]


def run_check(root, *where):
    command = [sys.executable, str(SCRIPT), "--root", str(root), *(where or ["engine"])]
    return subprocess.run(command, capture_output=True, text=True)


def write_component(folder, members, entries):
    folder.mkdir(parents=True)
    (folder / "Thing.h").write_text(HEADER.format(members=members))
    (folder / "Thing.cpp").write_text(SOURCE.format(entries=entries, before=""))


class CheckFieldDocsTest(unittest.TestCase):
    def test_cases(self):
        for members, entries, before, reason in CASES:
            with self.subTest(members=members, entries=entries), \
                    tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                parts = root / "engine" / "parts"
                parts.mkdir(parents=True)
                (parts / "Thing.h").write_text(HEADER.format(members=members))
                (parts / "Thing.cpp").write_text(SOURCE.format(entries=entries, before=before))
                result = run_check(root)
                if reason is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stderr, "")
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(reason, result.stderr)
                    self.assertIn("engine/parts/Thing", result.stderr)
                    self.assertIn("Thing.speed", result.stderr)
                    # The field without fault is never named.
                    self.assertNotIn("Thing.other", result.stderr)

    def test_every_fault_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            parts = root / "engine" / "parts"
            parts.mkdir(parents=True)
            (parts / "Thing.h").write_text(
                HEADER.format(members="  /// Top speed, m/s.\n  float speed = 0;")
                .replace("  float other = 0;", "  /// Other.\n  float other = 0;"))
            (parts / "Thing.cpp").write_text(
                SOURCE.format(entries='  t.field("speed", &Thing::speed);', before=""))
            result = run_check(root)
            self.assertEqual(result.returncode, 1)
            lines = result.stderr.splitlines()
            self.assertEqual(len(lines), 3, result.stderr)
            self.assertTrue(any("Thing.speed" in line and NO_DOC in line for line in lines))
            self.assertTrue(any(line.startswith("engine/parts/Thing.h:9: Thing.speed")
                                for line in lines), result.stderr)
            self.assertTrue(any("Thing.other" in line for line in lines))

    def test_the_module_list_says_which_folders_are_read(self):
        doubled = ("  /// Top speed, m/s.\n  float speed = 0;",
                   '  t.field("speed", &Thing::speed, "top speed, m/s");')
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            write_component(root / "packages" / "cars", *doubled)
            write_component(root / "scratch", *doubled)
            modules = root / "modules.txt"
            modules.write_text("cars folders=packages/cars public= private=\n")
            result = run_check(root, "--modules", str(modules))
            self.assertEqual(result.returncode, 1)
            self.assertIn("packages/cars/Thing.h:9: Thing.speed", result.stderr)
            self.assertNotIn("scratch", result.stderr)


if __name__ == "__main__":
    unittest.main()
