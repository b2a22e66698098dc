"""Placing the generated scenes' UI on screens of any shape.

Every screen is designed on a 1280x720 canvas, positions from its centre. On the real
screen (720 units on its shorter side, the longer side as the window makes it) each
element hangs from the edge or corner it belongs to, so it keeps its distance from that
edge; full-screen layers stretch with the screen, and panels that could be wider or
taller than a narrow screen shrink to fit inside it.
"""

W, H = 1280, 720

# Anchors, 0..1 from the parent's bottom-left.
TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
LEFT, CENTRE, RIGHT = (0, 0.5), (0.5, 0.5), (1, 0.5)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 0), (0.5, 0), (1, 0)


def place(width, height, x=0, y=0, anchor=None, fit=False, pivot=None, parent=(W, H)):
    """A rectangle whose pivot is at (x, y) from the centre of its parent's design
    rectangle, hung from `anchor` (the centre when none) so that it keeps its offset from
    that point of the real parent."""
    r = {"type": "RectTransform", "width": width, "height": height}
    if pivot:
        r["pivot"] = list(pivot)
    if anchor and tuple(anchor) != CENTRE:
        ax, ay = anchor
        r["anchorMin"] = r["anchorMax"] = [ax, ay]
        x, y = x + parent[0] * (0.5 - ax), y + parent[1] * (0.5 - ay)
    r["anchoredPosition"] = [x, y]
    if fit:
        r["fitInside"] = True
    return r


def stretch(top=0, bottom=0):
    """The whole parent, less `top` units at its top and `bottom` at its bottom."""
    return {"type": "RectTransform", "width": 0, "height": -(top + bottom),
            "anchorMin": [0, 0], "anchorMax": [1, 1],
            "anchoredPosition": [0, (bottom - top) / 2]}
