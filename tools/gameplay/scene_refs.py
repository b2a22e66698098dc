"""Paths of the gameplay scene's shared objects that level objects and cars point at."""

UI = {
    "FailPanel": "Canvas/FailPanel",
    "FailText": "Canvas/FailText",
    "rcpanel": "Canvas/rcpanel",
    "rccam": "CarCamera",
    "addloading": "Canvas/addloading",
}

# Where the scene puts the finish and the boundary for the rows that keep them.
DEFAULT_FINISH = (0.0, 12.0, 640.0)
DEFAULT_FINISH_YAW = 0.0
DEFAULT_BOUNDARY = (0.0, -460.0, 0.0)
BOUNDARY_SIZE = (20000.0, 20.0, 20000.0)
