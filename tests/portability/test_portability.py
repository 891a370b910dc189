#!/usr/bin/env python3
"""Tests of the portability checks' own reading of sources, on small trees written here."""

import contextlib
import io
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import portability  # noqa: E402

FOLDERS = """\
# the core
common
machine
-machine/host
"""
HEADERS = """\
cstdint
sanitizer/asan_interface.h sanitizer-guard
"""
SYMBOLS = """\
memcpy
machine::host::*
"""


class Tree(unittest.TestCase):
    """A scratch source tree with the checks' lists, which the checks read instead of the project."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        root = Path(self.scratch.name)
        lists = root / "lists"
        lists.mkdir()
        (lists / "core_folders.txt").write_text(FOLDERS)
        (lists / "allowed_headers.txt").write_text(HEADERS)
        (lists / "allowed_symbols.txt").write_text(SYMBOLS)
        saved = portability.ROOT, portability.HERE
        portability.ROOT, portability.HERE = root, lists
        self.addCleanup(setattr, portability, "ROOT", saved[0])
        self.addCleanup(setattr, portability, "HERE", saved[1])
        self.addCleanup(self.scratch.cleanup)
        self.root = root

    def write(self, rel, text):
        path = self.root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text))

    def run_check(self, function, *args):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = function(*args)
        return code, out.getvalue().splitlines()


class Includes(Tree):
    def violations(self):
        code, lines = self.run_check(portability.check_includes)
        found = [line.split(" ", 1)[0] for line in lines[:-1]]
        self.assertEqual(code, 1 if found else 0)
        return found

    def test_allowed_and_project_headers_pass(self):
        self.write("common/a.h", '#include <cstdint>\n#include"common/b.h"\n#  include   "b.h"\n')
        self.write("common/b.h", "#pragma once\n")
        self.assertEqual(self.violations(), [])

    def test_each_kind_of_disallowed_include_is_reported_at_its_line(self):
        self.write("platform/face.h", "")
        self.write(
            "machine/m.cpp",
            """\
            #include <cstdint>
            #  include   <unistd.h>
            #include "stdio.h"
            #include "platform/face.h"
            #include_next <cstdint>
            #include HEADER
            #include \\
              <cstdlib>
            """,
        )
        self.assertEqual(
            self.violations(),
            ["machine/m.cpp:2:", "machine/m.cpp:3:", "machine/m.cpp:4:", "machine/m.cpp:5:", "machine/m.cpp:6:",
             "machine/m.cpp:7:"],
        )

    def test_commented_out_and_string_lines_are_no_includes(self):
        self.write(
            "common/c.cpp",
            """\
            // #include <stdio.h>
            int n = 1'000; /* a comment
            #include <stdio.h>
            */
            const char* s = R"x(
            #include <stdio.h>
            )x";
            """,
        )
        self.assertEqual(self.violations(), [])

    def test_sanitizer_interface_only_inside_a_sanitizer_guard(self):
        self.write(
            "common/s.cpp",
            """\
            #if defined(__SANITIZE_ADDRESS__)
            #include <sanitizer/asan_interface.h>
            #else
            #include <sanitizer/asan_interface.h>
            #endif
            #ifndef __SANITIZE_ADDRESS__
            #include <sanitizer/asan_interface.h>
            #endif
            #include <sanitizer/asan_interface.h>
            """,
        )
        self.assertEqual(self.violations(), ["common/s.cpp:4:", "common/s.cpp:7:", "common/s.cpp:9:"])

    def test_left_out_folders_and_other_folders_are_not_scanned(self):
        self.write("machine/host/face.cpp", "#include <unistd.h>\n")
        self.write("tools/tool.cpp", "#include <unistd.h>\n")
        self.assertEqual(self.violations(), [])


@unittest.skipUnless(all(map(shutil.which, ("g++", "nm", "objdump"))), "needs g++ and binutils")
class Symbols(Tree):
    def test_only_symbols_outside_the_list_and_its_patterns_are_reported(self):
        self.write(
            "core.cpp",
            """\
            #include <cstring>
            namespace machine::host { int Backend(int); }
            namespace other { int Helper(int); }
            extern "C" int puts(const char*);
            void Copy(char* a, const char* b, unsigned long n) { std::memcpy(a, b, n); }
            int Use(int n) { return machine::host::Backend(n) + other::Helper(n) + puts("x"); }
            """,
        )
        obj = str(self.root / "core.o")
        compile_command = ["g++", "-std=c++20", "-fno-builtin", "-ffunction-sections", "-c"]
        subprocess.run(compile_command + [str(self.root / "core.cpp"), "-o", obj], check=True)
        code, lines = self.run_check(portability.check_symbols, "nm", obj, {obj: "core.cpp"})
        self.assertEqual(code, 1)
        self.assertEqual([line for line in lines if line.startswith("undefined")],
                         ["undefined: other::Helper(int)  [_ZN5other6HelperEi]  used by core.cpp in Use(int)",
                          "undefined: puts  used by core.cpp in Use(int)"])
        self.assertIn("allowed: machine::host::Backend(int) memcpy", lines)


class Graph(Tree):
    def test_edges_between_folders_and_no_cycle(self):
        self.write("viewer/v.cpp", '#include "machine/m.h"\n#include "viewer/w.h"\n')
        self.write("viewer/w.h", "")
        self.write("machine/m.h", '#include "common/c.h"\n')
        self.write("common/c.h", "")
        self.write("builder/b.cpp", '#include "common/c.h"\n')
        self.write("build/generated/g.cpp", '#include "viewer/w.h"\n')
        code, lines = self.run_check(portability.print_graph)
        self.assertEqual(code, 0)
        self.assertEqual(lines[:-1], ["builder -> common", "machine -> common", "viewer -> machine"])

    def test_every_cycle_is_printed(self):
        self.write("a/x.h", '#include "b/y.h"\n#include "c/z.h"\n')
        self.write("b/y.h", '#include "a/x.h"\n')
        self.write("c/z.h", '#include "d/w.h"\n')
        self.write("d/w.h", '#include "a/x.h"\n')
        code, lines = self.run_check(portability.print_graph)
        self.assertEqual(code, 1)
        self.assertEqual([line for line in lines if line.startswith("cycle")],
                         ["cycle: a -> b -> a", "cycle: a -> c -> d -> a"])


if __name__ == "__main__":
    unittest.main()
