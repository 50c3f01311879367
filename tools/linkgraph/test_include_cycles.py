"""The include circle finder on small made-up source trees."""

import tempfile
import unittest
from pathlib import Path

from include_cycles import check, circles, include_graph, read_known


def tree(files):
    """A temporary source tree: {path: the files it includes}, each written as #include lines."""
    folder = tempfile.TemporaryDirectory()
    for path, includes in files.items():
        file = Path(folder.name) / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text("".join(f'#include "{included}"\n' for included in includes) +
                        "#include <vector>\n")
    return folder


class CircleTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            # name, files and what they include, circles expected
            ("a clean graph",
             {"p/A.h": ["p/B.h"], "p/A.cpp": ["p/A.h", "p/C.h"], "p/B.h": [], "p/B.cpp": ["p/B.h"],
              "p/C.h": ["p/B.h"], "p/C.cpp": ["p/C.h", "p/B.h"]}, []),
            ("a circle through headers",
             {"p/A.h": ["p/B.h"], "p/B.h": ["p/A.h"], "p/A.cpp": ["p/A.h"]},
             [["p/A", "p/B"]]),
            # No header includes the other's, yet each module needs the other.
            ("a circle through a source",
             {"p/A.h": [], "p/A.cpp": ["p/A.h", "p/B.h"], "p/B.h": ["p/A.h"], "p/B.cpp": []},
             [["p/A", "p/B"]]),
            ("a circle of three through a header and a source, beside a module outside it",
             {"p/A.h": ["p/B.h"], "p/B.h": [], "p/B.cpp": ["p/C.h"], "p/C.h": [],
              "p/C.cpp": ["p/A.h"], "p/D.cpp": ["p/A.h"]},
             [["p/A", "p/B", "p/C"]]),
            ("a source without a header of its own",
             {"p/A.h": [], "p/A.cpp": ["p/A.h"], "p/Part.cpp": ["p/A.h"]}, []),
            ("an include beside the file, without the folder",
             {"p/A.h": ["B.h"], "p/B.h": ["A.h"]}, [["p/A", "p/B"]]),
            ("a header outside the folders searched",
             {"p/A.h": ["q/B.h"], "q/B.h": ["p/A.h"]}, []),
            ("a circle through a module in a folder of its own",
             {"p/w/A.h": ["p/B.h"], "p/B.cpp": ["p/w/A.h"], "p/B.h": []}, [["p/B", "p/w/A"]]),
        ]
        for name, files, expected in cases:
            with self.subTest(name), tree(files) as root:
                self.assertEqual(circles(include_graph(root, ["p"])), expected)

    def test_the_report_walks_the_circle_naming_each_include(self):
        files = {"p/A.h": ["p/B.h"], "p/B.h": [], "p/B.cpp": ["p/B.h", "p/C.h"], "p/C.h": [],
                 "p/C.cpp": ["p/C.h", "p/A.h"]}
        with tree(files) as root:
            passed, report = check(root, ["p"])
        self.assertFalse(passed)
        self.assertEqual(report, [
            "these modules include each other in a circle:",
            "  p/A -> p/B -> p/C -> p/A",
            "    p/A.h:1 includes p/B",
            "    p/B.cpp:2 includes p/C",
            "    p/C.cpp:2 includes p/A",
        ])

    def test_known_circles(self):
        circle = {"p/A.h": ["p/B.h"], "p/B.h": [], "p/B.cpp": ["p/A.h"]}
        clean = {"p/A.h": ["p/B.h"], "p/B.h": [], "p/B.cpp": ["p/B.h"]}
        cases = [
            # name, files, known circles, passes, what the report says
            ("a clean graph", clean, [], True, "include each other in no circle"),
            ("a circle not listed", circle, [], False, "include each other in a circle"),
            ("a listed circle", circle, [["p/A", "p/B"]], True, "a known include circle"),
            ("a listed circle that is gone", clean, [["p/A", "p/B"]], False,
             "no longer one; remove its line: p/A p/B"),
            ("another circle than the one listed", circle, [["p/A", "p/C"]], False,
             "include each other in a circle"),
        ]
        for name, files, known, passes, says in cases:
            with self.subTest(name), tree(files) as root:
                passed, report = check(root, ["p"], known)
                self.assertEqual(passed, passes, report)
                self.assertTrue(any(says in line for line in report), report)

    def test_the_known_list_reads_one_circle_a_line_in_any_order(self):
        with tempfile.TemporaryDirectory() as folder:
            listing = Path(folder) / "known.txt"
            listing.write_text("# a comment\n\np/B p/A  # the pair\n p/C\tp/E p/D\n")
            self.assertEqual(read_known(listing), [["p/A", "p/B"], ["p/C", "p/D", "p/E"]])


if __name__ == "__main__":
    unittest.main()
