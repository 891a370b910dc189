#!/usr/bin/env python3
"""Checks that the core and the shared emulation stay portable, and prints the include graph.

Commands:
  includes                     every core file includes only project headers and allowed ones
  symbols NM OBJECT [LIST]     the linked core object leaves only allowed symbols undefined
                               (LIST: the objects it was linked from, to say who uses a symbol)
  needed READELF PROGRAM       the program needs no shared library but the C library
  cross TARGET                 every core source compiles for TARGET (i386 or mingw64)
  graph [--files]              the include graph between folders (--files: with the include lines
                               behind each edge); exit 1 on a cycle
"""

import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
SOURCE_SUFFIXES = {".cpp", ".cc", ".h", ".hpp", ".inc"}
SKIP = 77  # CTest's SKIP_RETURN_CODE for the checks whose tool is missing


def list_lines(path):
    """The meaningful lines of one of this folder's lists: no comments, no blank lines."""
    lines = []
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            lines.append(line)
    return lines


def core_files(suffixes=SOURCE_SUFFIXES):
    """The files of the core and the shared emulation, as core_folders.txt lists them."""
    taken, left_out = [], []
    for line in list_lines(HERE / "core_folders.txt"):
        (left_out if line.startswith("-") else taken).append(line.lstrip("-").strip())

    def is_left_out(rel):
        return any(rel == p or rel.startswith(p + "/") for p in left_out)

    files = []
    for top in taken:
        for path in sorted((ROOT / top).rglob("*")):
            rel = path.relative_to(ROOT).as_posix()
            if path.is_file() and path.suffix in suffixes and not is_left_out(rel):
                files.append(rel)
    return files


LITERAL_PREFIXES = ("", "u8", "u", "U", "L")


def word_before(text, i):
    """The identifier or number that ends where text[i] starts."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
        j -= 1
    return text[j:i]


def blank_comments(text):
    """The text with every comment replaced by spaces, newlines kept, so lines keep their numbers."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif text.startswith('R"', i) and word_before(text, i) in LITERAL_PREFIXES:
            match = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if not match:
                out.append(c)
                i += 1
                continue
            close = ")" + match.group(1) + '"'
            end = text.find(close, i + match.end())
            end = n if end < 0 else end + len(close)
            # A raw string's lines are no directives: keep only their newlines.
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "'" and word_before(text, i) not in LITERAL_PREFIXES:
            out.append(c)  # a digit separator, as in 1'000
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i : j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


DIRECTIVE = re.compile(r"^\s*#\s*([A-Za-z_]+)\b(.*)$")
INCLUDE = re.compile(r'^\s*(<([^>]*)>|"([^"]*)")')


def directives(rel):
    """(line number, directive, rest of line) for each preprocessor line of a source file."""
    text = (ROOT / rel).read_text(errors="replace")
    lines = blank_comments(text).split("\n")
    number = 0
    while number < len(lines):
        start = number
        line = lines[number]
        while line.endswith("\\") and number + 1 < len(lines):
            number += 1
            line = line[:-1] + lines[number]
        number += 1
        match = DIRECTIVE.match(line)
        if match:
            yield start + 1, match.group(1), match.group(2).strip()


# The guards a guarded header may sit under: the word a condition names, without a negation.
GUARD_WORDS = {"sanitizer": "sanitiz", "x86-64": "__x86_64__"}


def includes(rel):
    """(line number, kind, name, guards) for each #include: kind is '<', '"' or '?'; guards the
    set of GUARD_WORDS whose build every open #if branch around it takes."""
    guards = []  # one entry per open #if: the guards its current branch is taken under
    for number, name, rest in directives(rel):
        if name in ("if", "ifdef", "elif"):
            taken = {g for g, word in GUARD_WORDS.items() if word in rest.lower() and "!" not in rest}
            if name == "elif" and guards:
                guards[-1] = taken
            else:
                guards.append(taken)
        elif name == "ifndef":
            guards.append(set())
        elif name == "else" and guards:
            guards[-1] = set()
        elif name == "endif" and guards:
            guards.pop()
        elif name in ("include", "include_next"):
            match = INCLUDE.match(rest)
            under = set().union(*guards)
            if name == "include_next" or not match:
                yield number, "?", f"#{name} {rest}", set()
            elif match.group(2) is not None:
                yield number, "<", match.group(2).strip(), under
            else:
                yield number, '"', match.group(3).strip(), under


def resolve_quoted(rel, name):
    """The project file a quoted include names (next to the includer, then from the root), or None."""
    for base in (ROOT / rel).parent, ROOT:
        candidate = (base / name).resolve()
        if candidate.is_file() and ROOT in candidate.parents:
            return candidate.relative_to(ROOT).as_posix()
    return None


def check_includes():
    allowed, guarded = set(), {}
    for line in list_lines(HERE / "allowed_headers.txt"):
        header, *flags = line.split()
        guard = next((f[: -len("-guard")] for f in flags if f.endswith("-guard")), None)
        if guard is None:
            allowed.add(header)
        else:
            guarded[header] = guard
    files = core_files()
    core = set(files)
    violations = []
    for rel in files:
        for number, kind, name, under in includes(rel):
            where = f"{rel}:{number}:"
            if kind == "?":
                violations.append(f"{where} not a plain include of a named header: {name}")
            elif kind == "<":
                if name in guarded and guarded[name] not in under:
                    violations.append(f"{where} <{name}> outside a {guarded[name]} build guard")
                elif name not in allowed and name not in guarded:
                    violations.append(f"{where} <{name}> is not an allowed standard header")
            else:
                target = resolve_quoted(rel, name)
                if target is None:
                    violations.append(f'{where} "{name}" is not a project header')
                elif target not in core:
                    violations.append(f'{where} "{name}" is outside the core ({target})')
    for line in violations:
        print(line)
    print(f"{len(files)} core files scanned, {len(violations)} disallowed includes")
    return 1 if violations else 0


def demangle(names):
    if not names or not shutil.which("c++filt"):
        return list(names)
    result = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
    return result.stdout.splitlines()


def undefined_symbols(nm, obj):
    """The names an object leaves undefined (weak ones included), as they appear in it."""
    out = subprocess.run([nm, "-u", "--format=posix", obj], capture_output=True, text=True, check=True).stdout
    return {line.split()[0] for line in out.splitlines() if line.strip()}


def source_of(obj):
    """The source file an object file of a CMake build was compiled from."""
    return obj.rsplit("__/", 1)[-1].removesuffix(".o").removesuffix(".obj")


RELOCATIONS_FOR = re.compile(r"^RELOCATION RECORDS FOR \[(.*)\]:$")
RELOCATION = re.compile(r"^[0-9a-fA-F]+\s+\S+\s+([^\s+-]+)")


def users_of(symbols, members, nm):
    """{symbol: ["source in function", ...]}: where the members refer to the symbols. Each function
    has its own section (-ffunction-sections), so a relocation's section names its function."""
    objdump = shutil.which("objdump")
    found = {}  # symbol: {(source, mangled function or "")}
    for member, source in members.items():
        if not objdump:
            for name in undefined_symbols(nm, member) & symbols:
                found.setdefault(name, set()).add((source, ""))
            continue
        out = subprocess.run([objdump, "-r", member], capture_output=True, text=True, check=True).stdout
        function = ""
        for line in out.splitlines():
            header = RELOCATIONS_FOR.match(line)
            reference = RELOCATION.match(line)
            if header:
                function = header.group(1).removeprefix(".text.") if header.group(1).startswith(".text.") else ""
            elif reference and reference.group(1) in symbols:
                found.setdefault(reference.group(1), set()).add((source, function))
    functions = sorted({function for places in found.values() for _, function in places if function})
    readable = dict(zip(functions, demangle(functions)))
    return {symbol: sorted(source + (f" in {readable[function]}" if function else "") for source, function in places)
            for symbol, places in found.items()}


def check_symbols(nm, obj, members=None):
    """members: the objects the linked one was made of, {object: its source}, or a file listing
    the objects of a CMake build one per line."""
    if isinstance(members, str):
        members = {member: source_of(member) for member in Path(members).read_text().split()}
    allowed = list_lines(HERE / "allowed_symbols.txt")
    patterns = [entry for entry in allowed if "*" in entry]
    names = sorted(undefined_symbols(nm, obj))
    readable = dict(zip(names, demangle(names)))

    def is_allowed(name):
        return name in allowed or any(fnmatch.fnmatchcase(readable[name], p) for p in patterns)

    bad = [name for name in names if not is_allowed(name)]
    users = users_of(set(bad), members or {}, nm)
    for name in bad:
        where = ", ".join(sorted(users.get(name, []))) or "?"
        shown = readable[name] + (f"  [{name}]" if readable[name] != name else "")
        print(f"undefined: {shown}  used by {where}")
    print("allowed: " + " ".join(readable[name] for name in names if is_allowed(name)))
    print(f"{len(names)} undefined symbols in {Path(obj).name}, {len(bad)} not allowed")
    return 1 if bad else 0


def check_needed(readelf, program):
    out = subprocess.run([readelf, "-d", program], capture_output=True, text=True, check=True).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
    extra = [lib for lib in needed if lib != "libc.so.6"]
    for lib in extra:
        print(f"{program}: needs {lib}")
    print(f"{Path(program).name} needs: {' '.join(needed) or 'nothing'}")
    return 1 if extra else 0


COMMON_FLAGS = ["-std=c++20", "-fno-exceptions", "-fno-rtti", "-Os", "-ffunction-sections", "-Wall", "-Wextra", "-Werror"]
TARGETS = {
    # A flat 32-bit image at a fixed address, as the DOS target loads it: no position-independent code.
    "i386": (["g++", "-m32", "-march=i386", "-ffreestanding", "-fno-pic"], ["ld", "-m", "elf_i386"], "nm"),
    "mingw64": (["x86_64-w64-mingw32-g++"], None, None),
}


def check_cross(target):
    compiler, linker, nm = TARGETS[target]
    if not shutil.which(compiler[0]):
        print(f"skipped: {compiler[0]} is not installed (scripts/setup installs it)")
        return SKIP
    # A compiler whose target support is missing (no multilib) fails on an empty file already.
    probe = subprocess.run(compiler + ["-x", "c++", "-fsyntax-only", "-"], input="", capture_output=True, text=True)
    if probe.returncode != 0:
        print(f"skipped: {' '.join(compiler)} cannot build for {target}: {probe.stderr.strip()}")
        return SKIP
    sources = core_files({".cpp", ".cc"})
    with tempfile.TemporaryDirectory() as out:

        def build(rel):
            obj = os.path.join(out, rel + ".o")
            os.makedirs(os.path.dirname(obj), exist_ok=True)
            cmd = compiler + COMMON_FLAGS + ["-I", str(ROOT), "-c", str(ROOT / rel), "-o", obj]
            result = subprocess.run(cmd, capture_output=True, text=True)
            return rel, obj, result

        with ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
            results = list(pool.map(build, sources))
        failed = [(rel, r) for rel, _, r in results if r.returncode != 0]
        for rel, result in failed:
            print(f"{rel}: does not compile for {target}")
            print(result.stderr.rstrip())
        print(f"{len(sources)} core sources compiled for {target}, {len(failed)} failed")
        if failed or not linker:
            return 1 if failed else 0
        # The objects linked into one: what it leaves undefined is what the target must offer.
        linked = os.path.join(out, "core.o")
        subprocess.run(linker + ["-r", "-o", linked] + [obj for _, obj, _ in results], check=True)
        return check_symbols(nm, linked, {obj: rel for rel, obj, _ in results})


def folder_graph(evidence=None):
    """{folder: {folder it includes from}} over every C++ file of the project's source folders;
    evidence, when given, collects the include lines behind each edge."""
    try:
        listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT,
                                capture_output=True, text=True, check=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        # Outside a git checkout: every file but those of build folders and hidden ones.
        listed = [p.relative_to(ROOT).as_posix() for p in ROOT.rglob("*")
                  if not re.match(r"build($|-)|\.", p.relative_to(ROOT).parts[0])]
    graph = {}
    for rel in sorted(listed):
        if Path(rel).suffix not in SOURCE_SUFFIXES or "/" not in rel or not (ROOT / rel).is_file():
            continue
        folder = rel.rsplit("/", 1)[0]
        edges = graph.setdefault(folder, set())
        for number, kind, name, _ in includes(rel):
            target = resolve_quoted(rel, name) if kind == '"' else None
            if target and "/" in target and target.rsplit("/", 1)[0] != folder:
                edges.add(target.rsplit("/", 1)[0])
                if evidence is not None:
                    evidence.setdefault((folder, target.rsplit("/", 1)[0]), []).append(f"{rel}:{number}: {name}")
    return graph


def find_cycles(graph):
    """The cycles between folders: through each edge inside a strongly connected group (Tarjan), the
    shortest one."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.add(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(group)

    for v in sorted(graph):
        if v not in index:
            visit(v)
    cycles = set()
    for group in groups:
        # For each edge inside the group, the shortest way back to where it started.
        for u in sorted(group):
            for w in sorted(graph[u] & group):
                paths, frontier = {w: [w]}, [w]
                while u not in paths and frontier:
                    reached = []
                    for v in frontier:
                        for x in sorted(graph.get(v, set()) & group):
                            if x not in paths:
                                paths[x] = paths[v] + [x]
                                reached.append(x)
                    frontier = reached
                cycle = [u] + paths[u]
                turn = cycle.index(min(cycle[:-1]))
                cycles.add(tuple(cycle[turn:-1] + cycle[:turn + 1]))
    return sorted(cycles, key=lambda c: (len(c), c))


def print_graph(option=None):
    sys.setrecursionlimit(10000)
    evidence = {} if option == "--files" else None
    graph = folder_graph(evidence)
    for folder in sorted(graph):
        for target in sorted(graph[folder]):
            print(f"{folder} -> {target}")
            for line in (evidence or {}).get((folder, target), []):
                print(f"    {line}")
    cycles = find_cycles(graph)
    for cycle in cycles:
        print("cycle: " + " -> ".join(cycle))
    print(f"{len(graph)} folders, {sum(map(len, graph.values()))} edges, {len(cycles)} cycles")
    return 1 if cycles else 0


def main(argv):
    commands = {
        "includes": (check_includes, 0),
        "symbols": (check_symbols, 2),
        "needed": (check_needed, 2),
        "cross": (check_cross, 1),
        "graph": (print_graph, 0),
    }
    if len(argv) < 2 or argv[1] not in commands:
        print(__doc__, file=sys.stderr)
        return 2
    function, required = commands[argv[1]]
    args = argv[2:]
    if len(args) < required or (argv[1] == "cross" and args[0] not in TARGETS):
        print(__doc__, file=sys.stderr)
        return 2
    return function(*args)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
