"""The program in the player's language, as the user's settings give it: under LANG=pt_BR.UTF-8
the board, its table and headers read in Brazilian Portuguese through AT-SPI and the real Orca
speaks them so, while the five captions and the title stay as they are; under LANG=de_DE.UTF-8,
a language the program has no translation for, the board reads in English.

Orca runs in the same language, as a Brazilian player's would; only the program's phrases are
checked, not Orca's own words around them.
"""

import gettext
import re
import subprocess
import unittest

from harness import ProgramTestCase
from orca import Orca
from screenreader import children, children_in_role, listen

bus = None
reader = None

# The language as a desktop session sets it. The variables that would come before LANG are
# emptied, which Qt and Orca both read as unset.
PORTUGUESE = {"LANG": "pt_BR.UTF-8", "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""}
GERMAN = {"LANG": "de_DE.UTF-8", "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""}

CAPTIONS = ["Again", "Colaps", "Invert", "Show", "Turn"]


def setUpModule():
    global bus, reader
    generated = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    for language in (PORTUGUESE, GERMAN):
        name = language["LANG"].replace("UTF-8", "utf8")
        if name not in generated:
            raise AssertionError(f"the locale {language['LANG']} is not generated "
                                 "(scripts/install-deps.sh generates it)")
    bus, reader = listen()


def spoken(phrase):
    """A card spoken on its own as the focus reaches it, as Orca ends it: "Ás de paus, virada
    para cima." exactly."""
    return "^" + re.escape(phrase) + r"\.$"


def new_mark(phrase):
    """The focused card spoken with its new mark: as the program's announcement gives it with
    Qt 6.8 (Orca 48), "Ás de paus, virada para baixo"; as the focus arriving on it anew with
    Qt 6.4 (Orca 43), "Ás de paus, virada para baixo."."""
    return "^" + re.escape(phrase) + r"\.?$"


class LanguageTreeTest(ProgramTestCase):
    def start(self, language):
        """Starts the program in a language; returns it with its window's and its table's
        nodes."""
        program = self.start_and_show({**bus.env(), **language})
        app = reader.application(program.process.pid)
        frame = children(app)[0]
        tables = children_in_role(frame, reader.pyatspi.ROLE_TABLE)
        self.assertEqual(len(tables), 1, "the window holds one table")
        reader.pump()
        reader.events.clear()
        return program, frame, tables[0]

    def buttons(self, frame):
        return sorted(node.name
                      for node in children_in_role(frame, reader.pyatspi.ROLE_PUSH_BUTTON))

    def test_in_brazilian_portuguese_the_board_reads_translated_and_the_captions_stay(self):
        program, frame, table = self.start(PORTUGUESE)
        self.assertEqual(frame.name, "Velmora")
        self.assertEqual(self.buttons(frame), CAPTIONS)
        self.assertEqual(table.name, "Cartas")
        grid = table.queryTable()
        self.assertEqual([grid.getRowDescription(row) for row in range(4)],
                         ["Paus", "Espadas", "Copas", "Ouros"])
        self.assertEqual([grid.getColumnDescription(column) for column in range(13)],
                         ["Ás", "Dois", "Três", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove",
                          "Dez", "Valete", "Dama", "Rei"])
        for (column, row), name in [((0, 0), "Ás de paus"), ((11, 2), "Dama de copas"),
                                    ((10, 1), "Valete de espadas"), ((12, 3), "Rei de ouros")]:
            cell = grid.getAccessibleAt(row, column)
            self.assertEqual((cell.name, cell.description), (name, "virada para cima"))
        names = {grid.getAccessibleAt(row, column).name for row in range(4) for column in range(13)}
        self.assertEqual(len(names), 52, "every card has a name of its own")

        action = grid.getAccessibleAt(2, 11).queryAction()
        self.assertEqual([action.getName(index) for index in range(action.nActions)], ["Press"])
        action.doAction(0)  # the mode is Turn right after start
        heard = reader.wait_for_events([("Dama de copas", "virada para baixo")], "pressing a cell")
        self.assertEqual(heard, [("Dama de copas", "virada para baixo")])
        cell = grid.getAccessibleAt(2, 11).queryText()
        self.assertEqual(cell.getText(0, -1), "Dama de copas, virada para baixo")

        program.click_button("Colaps")
        program.view = "compact"
        program.wait_for_client_size(program.layout["client"], "after clicking Colaps")
        self.assertEqual(self.buttons(frame), ["Again", "Expand", "Invert", "Show", "Turn"])

    def test_in_german_which_has_no_translation_the_board_reads_in_english(self):
        _, frame, table = self.start(GERMAN)
        self.assertEqual(self.buttons(frame), CAPTIONS)
        self.assertEqual(table.name, "Cards")
        grid = table.queryTable()
        self.assertEqual([grid.getRowDescription(row) for row in range(4)],
                         ["Clubs", "Spades", "Hearts", "Diamonds"])
        self.assertEqual(grid.getColumnDescription(11), "Queen")
        cell = grid.getAccessibleAt(2, 11)
        self.assertEqual((cell.name, cell.description), ("Queen of hearts", "face up"))
        self.assertEqual(cell.queryText().getText(0, -1), "Queen of hearts, face up")


class PortugueseOrcaTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        env = cls.session.program_env()
        env.update(bus.env())
        env.update(PORTUGUESE)
        # Orca greets in the language it runs in, in the words of its own translation.
        orca_words = gettext.translation("orca", "/usr/share/locale", ["pt_BR"])
        cls.orca = Orca(env, orca_words.gettext("Screen reader on.")).__enter__()
        cls.addClassCleanup(cls.orca.close)

    def hear(self, program, what, keys, wanted):
        since = self.orca.mark()
        program.key(*keys)
        return self.orca.wait_for(wanted, since, what)

    def test_orca_speaks_the_cards_and_their_marks_in_brazilian_portuguese(self):
        since = self.orca.mark()
        program = self.start_and_show({**bus.env(), **PORTUGUESE})
        # The focused button keeps its caption.
        self.orca.wait_for([r"^Invert\b"], since, "the window is shown")
        self.hear(program, "Tab onto the board", ["Tab"] * 5,
                  [r"^Cartas\.$", spoken("Ás de paus, virada para cima")])
        # The mode is Turn right after start.
        self.hear(program, "Space in mode Turn", ["space"],
                  [new_mark("Ás de paus, virada para baixo")])
        self.hear(program, "Right", ["Right"], [spoken("Dois de paus, virada para cima")])
        self.hear(program, "Enter, then Space", ["Return", "space"],
                  [new_mark("Dois de paus, invertida")])
        self.hear(program, "Ctrl+End", ["ctrl+End"], [spoken("Rei de ouros, virada para cima")])


if __name__ == "__main__":
    unittest.main()
