#!/usr/bin/env python3
"""The include check on small trees: one file a case, the verdict and the reason."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts"

# Like the build's list: vehicles links physics (public, so core and math too) and the
# console privately, which keeps the scene components to itself.
MODULES = """\
skyway_math folders=engine/math public= private=
skyway_core folders=engine/core public=skyway_math private=
skyway_scene folders=engine/scene public=skyway_core private=
skyway_physics folders=engine/physics public=skyway_core private=
skyway_console folders=engine/console public=skyway_core private=skyway_scene
skyway_vehicles folders=packages/vehicles public=skyway_physics private=skyway_console
"""

HEADER_WITH_BULLET = "header includes Bullet header"
PRIVATE_BULLET = "Bullet is private to the physics module"
INTERNAL = "includes physics internal header"
NO_DEPENDENCY = "which it does not depend on"
ENGINE_ON_PACKAGE = "the packages build on the engine"

# (file, include line, the reason it is refused or None when it passes)
CASES = [
    ("engine/physics/Shapes.h", "#include <btBulletDynamicsCommon.h>", HEADER_WITH_BULLET),
    ("engine/physics/Shapes.h", '#include "btBulletCollisionCommon.h"', HEADER_WITH_BULLET),
    ("engine/physics/Shapes.h", "#include <bullet/btBulletDynamicsCommon.h>",
     HEADER_WITH_BULLET),
    ("engine/physics/Shapes.h", "#include <LinearMath/btVector3.h>", HEADER_WITH_BULLET),
    ("engine/core/Thing.h", '#include "BulletCollision/CollisionShapes/btBoxShape.h"',
     HEADER_WITH_BULLET),
    ("tests/engine/physics/Rig.h", "#include <btBulletDynamicsCommon.h>", HEADER_WITH_BULLET),
    ("engine/physics/internal/BulletBridge.h", "#include <btBulletDynamicsCommon.h>", None),
    ("engine/physics/PhysicsWorldImpl.h", '#include "btBulletDynamicsCommon.h"', None),
    ("engine/physics/ContactInternal.h", "#include <BulletCollision/btBulletCollisionCommon.h>",
     None),
    ("engine/physics/Shapes.cpp", "#include <btBulletDynamicsCommon.h>", None),
    ("engine/core/Thing.cpp", "#include <btBulletDynamicsCommon.h>", PRIVATE_BULLET),
    ("packages/vehicles/Car.cpp", "#include <bullet/LinearMath/btScalar.h>", PRIVATE_BULLET),
    ("bench/physics_step.cpp", "#include <btBulletDynamicsCommon.h>", None),
    ("packages/vehicles/Car.cpp", '#include "engine/physics/internal/BulletBridge.h"', INTERNAL),
    ("packages/vehicles/Car.h", '#include "engine/physics/PhysicsWorldImpl.h"', INTERNAL),
    ("tests/engine/physics/WorldTest.cpp", '#include "engine/physics/ContactInternal.h"',
     INTERNAL),
    ("engine/physics/Contacts.cpp", '#include "engine/physics/internal/BulletBridge.h"', None),
    ("engine/physics/Contacts.cpp", '#include "engine/physics/PhysicsWorldImpl.h"', None),
    ("engine/core/World.cpp", '#include "packages/vehicles/Car.h"', ENGINE_ON_PACKAGE),
    ("engine/console/Commands.h", '#include "packages/ads/Ads.h"', ENGINE_ON_PACKAGE),
    ("engine/math/Vector3.h", '#include "engine/core/Log.h"', NO_DEPENDENCY),
    ("packages/vehicles/Car.cpp", '#include "engine/scene/ui/Text.h"', NO_DEPENDENCY),
    ("packages/vehicles/Car.cpp", '#include "engine/console/Console.h"', None),
    ("packages/vehicles/Car.cpp", '#include "engine/math/Vector3.h"', None),
    ("engine/core/World.cpp", '#include "engine/core/input/Input.h"', None),
    ("tests/engine/core/WorldTest.cpp", '#include "packages/vehicles/Car.h"', ENGINE_ON_PACKAGE),
    ("tests/engine/core/WorldTest.cpp", '#include "tests/packages/vehicles/CarScene.h"',
     ENGINE_ON_PACKAGE),
    ("tests/packages/vehicles/CarTest.cpp", '#include "tests/engine/physics/Rig.h"', None),
    ("engine/core/World.cpp", "#include <vector>", None),
]


# (a module list line, whether its folders match its name)
MODULE_FOLDERS = [
    ("skyway_core folders=engine/core", True),
    ("skyway_vehicles folders=packages/vehicles", True),
    ("skyway_physics_scene folders=engine/physics_scene", True),
    ("skyway_game folders=game", True),
    ("skyway_levels folders=tools/levels/model", True),
    ("skyway_core folders=engine/core,engine/input", False),
    ("skyway_services folders=engine/app", False),
    ("skyway_scene folders=engine/scene/ui", False),
    ("skyway_ads folders=packages/advertising", False),
]


def run_check(root, modules=MODULES):
    (root / "modules.txt").write_text(modules)
    return subprocess.run(
        [sys.executable, str(SCRIPTS / "check_includes.py"), "--root", str(root), "--modules",
         str(root / "modules.txt")], capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def test_each_include_gets_its_verdict(self):
        for path, line, reason in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as tmp:
                root = Path(tmp)
                (root / path).parent.mkdir(parents=True)
                (root / path).write_text(f"#pragma once\n\n{line}\n")
                result = run_check(root)
                if reason is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(f"{path}:3: ", result.stderr)
                    self.assertIn(reason, result.stderr)

    def test_a_module_is_the_folder_of_its_name(self):
        for line, matches in MODULE_FOLDERS:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as tmp:
                result = run_check(Path(tmp), MODULES + line + "\n")
                if matches:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(f"module {line.split()[0]}: built from", result.stderr)

    def test_every_fault_of_a_tree_is_reported(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "engine/physics").mkdir(parents=True)
            (root / "engine/core").mkdir(parents=True)
            (root / "engine/physics/Shapes.h").write_text("#include <btBulletDynamicsCommon.h>\n")
            (root / "engine/core/World.cpp").write_text(
                '#include "engine/physics/Shapes.h"\n#include "packages/vehicles/Car.h"\n')
            result = run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("include check: 3 fault(s)", result.stderr)


if __name__ == "__main__":
    unittest.main()
