"""Where the program lays out its window, in client coordinates, from tests/view_layout.json: the
one table that the end-to-end tests, the shell tests (through a generated header) and the window
benchmark read.

`backdrop_point` lies on the backdrop left of the board and right of the buttons, in both views;
`outer_corner` is where the window is first shown, frame included. Each view names its buttons'
tops, its view button's caption and the view that button switches to.
"""

import json
import os

_REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

with open(os.path.join(_REPO, "tests", "view_layout.json"), encoding="utf-8") as _file:
    _LAYOUT = json.load(_file)

BOARD_ORIGIN = (_LAYOUT["board"]["left"], _LAYOUT["board"]["top"])
CARD_WIDTH = _LAYOUT["board"]["card_width"]
COLUMNS, ROWS = _LAYOUT["board"]["columns"], _LAYOUT["board"]["rows"]
BUTTON_LEFT, BUTTON_WIDTH = _LAYOUT["button_left"], _LAYOUT["button_width"]
BACKDROP_POINT = tuple(_LAYOUT["backdrop_point"])
OUTER_CORNER = tuple(_LAYOUT["outer_corner"])
# The layouts of the window: as first shown ("start"), and after each switch of view.
LAYOUTS = {name: {"buttons": view["buttons"], "button_height": view["button_height"],
                  "client": tuple(view["client"]), "card_height": view["card_height"],
                  "view_button": view["view_button"], "switches_to": view["switches_to"]}
           for name, view in _LAYOUT["views"].items()}


def screen_point(origin, point=BACKDROP_POINT):
    """The screen position of a client point (the backdrop point unless given) of a window
    whose client area starts at `origin`."""
    return origin[0] + point[0], origin[1] + point[1]
