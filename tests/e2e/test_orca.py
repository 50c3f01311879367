"""What the real Orca screen reader speaks while a player who cannot see the screen goes over the
board with the keyboard: Tab onto the board, the arrows, Space in each mode, a click and "Again"
changing the current card, flat review, and the view button's new caption.

Each check waits for the phrases that the action should make Orca speak, in order; Orca's own
echo of the keys ("tab", "space") comes in between and is not checked.
"""

import re
import unittest

from harness import ProgramTestCase
from orca import Orca
from screenreader import children, children_in_role, listen

bus = None
reader = None


def setUpModule():
    global bus, reader
    bus, reader = listen()


def card(phrase):
    """A card spoken on its own as the focus reaches it: "Two of clubs, face up." exactly."""
    return "^" + re.escape(phrase) + r"\.$"


def new_mark(phrase):
    """The focused card spoken with its new mark. With Qt 6.8 the program announces it, and
    Orca 48 speaks an announcement as it is given: "Two of clubs, face down"; with Qt 6.4 the
    focus arrives on the card anew, and Orca 43 presents it as it reaches it: "Two of clubs,
    face down."."""
    return "^" + re.escape(phrase) + r"\.?$"


def spoken_button(caption):
    """A push button spoken as the focus reaches it. Orca says the role in at-spi2-core's own
    words, which the reader takes from the same library: "Invert push button." with 2.46
    (Orca 43), "Invert button." with 2.56 (Orca 48)."""
    role = reader.role_words(reader.pyatspi.ROLE_PUSH_BUTTON)
    return f"^{re.escape(caption)} {re.escape(role)}\\.$"


class OrcaTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        env = cls.session.program_env()
        env.update(bus.env())
        cls.orca = Orca(env).__enter__()
        cls.addClassCleanup(cls.orca.close)

    def start(self):
        since = self.orca.mark()
        program = self.start_and_show(bus.env())
        # Orca names the window when it is the first it meets; the focused button always.
        self.orca.wait_for([spoken_button("Invert")], since, "the window is shown")
        return program

    def hear(self, program, what, keys, wanted):
        since = self.orca.mark()
        program.key(*keys)
        return self.orca.wait_for(wanted, since, what)

    def tab_onto_the_board(self, program, tabs, current):
        """Tabs onto the board; Orca names the table, then reads the current card's row, the
        current card with its mark among them."""
        return self.hear(program, "Tab onto the board", ["Tab"] * tabs,
                         [r"^Cards\.$", r"^table with 4 rows 13 columns$", card(current)])

    def press_button(self, program, caption):
        """Presses a button through its action, as a screen reader's review does: the keyboard
        focus stays where it is."""
        app = reader.application(program.process.pid)
        frame = children(app)[0]
        button = next(node for node in children_in_role(frame, reader.pyatspi.ROLE_PUSH_BUTTON)
                      if node.name == caption)
        action = button.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        action.doAction(names.index("Press"))

    def test_tab_onto_the_board_the_keys_and_space_in_each_mode(self):
        program = self.start()
        self.tab_onto_the_board(program, 5, "Ace of clubs, face up")
        self.hear(program, "Right", ["Right"], [card("Two of clubs, face up")])
        # The mode is Turn right after start.
        self.hear(program, "Space in mode Turn", ["space"], [new_mark("Two of clubs, face down")])
        # Enter on the board clicks the default button, "Invert".
        self.hear(program, "Enter, then Space", ["Return", "space"],
                  [new_mark("Two of clubs, inverted")])
        self.hear(program, "Shift+Tab to Show", ["shift+Tab"] * 3, [spoken_button("Show")])
        program.key("space")
        self.tab_onto_the_board(program, 3, "Two of clubs, inverted")
        self.hear(program, "Space in mode Show", ["space"], [new_mark("Two of clubs, face up")])
        self.hear(program, "Down", ["Down"], [card("Two of spades, face up")])
        self.hear(program, "End", ["End"], [card("King of spades, face up")])
        self.hear(program, "Left at the end of the row", ["Left"], [card("Queen of spades, face up")])
        self.hear(program, "Ctrl+End", ["ctrl+End"], [card("King of diamonds, face up")])
        self.hear(program, "Ctrl+Home", ["ctrl+Home"], [card("Ace of clubs, face up")])

    def test_a_click_and_again_that_change_the_current_card_are_heard(self):
        program = self.start()
        self.tab_onto_the_board(program, 5, "Ace of clubs, face up")
        self.hear(program, "Right", ["Right"], [card("Two of clubs, face up")])
        # The mode is Turn; a click keeps the focus on the board.
        since = self.orca.mark()
        program.click_card(1, 0)
        self.orca.wait_for([new_mark("Two of clubs, face down")], since,
                           "a click on the current card")
        since = self.orca.mark()
        self.press_button(program, "Again")
        spoken = self.orca.wait_for([new_mark("Two of clubs, face up")], since, "Again")
        self.assertFalse([phrase for phrase in spoken if phrase.startswith("Ace of clubs")],
                         "only the current card is spoken")
        # Flat review reads every card of the line with its mark.
        self.hear(program, "Enter, then Space", ["Return", "space"],
                  [new_mark("Two of clubs, inverted")])
        self.hear(program, "flat review", ["KP_Subtract"], [r"^Entering flat review\.$"])
        self.hear(program, "the line under review", ["KP_Up"],
                  [r"^Ace of clubs, face up Two of clubs, inverted Three of clubs, face up .*"
                   r"King of clubs, face up$"])
        self.hear(program, "leaving flat review", ["KP_Subtract"], [r"^Leaving flat review\.$"])

    def test_the_view_button_speaks_its_new_caption(self):
        program = self.start()
        caption = program.layout["view_button"]
        self.hear(program, "Tab to the view button", ["Tab"] * 4, [spoken_button(caption)])
        # Space on the view button switches the view, and the button speaks its new caption.
        for _ in range(2):
            program.view = program.layout["switches_to"]
            self.hear(program, f"Space on {caption}", ["space"],
                      [spoken_button(program.layout["view_button"])])
            program.wait_for_client_size(program.layout["client"], f"after Space on {caption}")
            caption = program.layout["view_button"]


if __name__ == "__main__":
    unittest.main()
