"""The circle finder on small made-up libraries."""

import unittest

from link_cycles import circles, link_graph


def rows(definitions, uses):
    """nm rows: each file's strong definitions, and the symbols each file uses."""
    for member, names in definitions.items():
        for name in names:
            yield member, "T", name
    for member, names in uses.items():
        for name in names:
            yield member, "U", name


class CircleTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            # name, definitions, uses, circles expected
            ("a chain", {"a.o": ["A"], "b.o": ["B"], "c.o": ["C"]},
             {"a.o": ["B"], "b.o": ["C"]}, []),
            ("two files calling each other", {"a.o": ["A"], "b.o": ["B"]},
             {"a.o": ["B"], "b.o": ["A"]}, [["a.o", "b.o"]]),
            ("a circle of three beside a file outside it",
             {"a.o": ["A"], "b.o": ["B"], "c.o": ["C"], "d.o": ["D"]},
             {"a.o": ["B"], "b.o": ["C"], "c.o": ["A"], "d.o": ["A"]}, [["a.o", "b.o", "c.o"]]),
            ("a call to a file's own symbol", {"a.o": ["A", "A2"]}, {"a.o": ["A2"]}, []),
            ("symbols from outside the library", {"a.o": ["A"]}, {"a.o": ["printf"]}, []),
        ]
        for name, definitions, uses, expected in cases:
            with self.subTest(name):
                found = circles(link_graph(rows(definitions, uses)))
                self.assertEqual(sorted(found), expected)

    def test_inline_copies_make_no_dependency(self):
        # Both files carry a weak copy of an inline function: neither depends on the other.
        graph = link_graph([("a.o", "W", "Inline"), ("b.o", "W", "Inline"), ("a.o", "U", "Inline"),
                            ("b.o", "T", "B"), ("a.o", "U", "B"), ("b.o", "U", "Inline")])
        self.assertEqual(circles(graph), [])
        self.assertEqual(graph["a.o"], {"b.o"})


if __name__ == "__main__":
    unittest.main()
