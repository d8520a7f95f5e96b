#!/usr/bin/env python3
"""Holds the includes of src/ to the libraries that CMakeLists.txt declares.

Every file belongs to a library by its folder: src/common (klavo_common),
src/platform (klavo_platform and its backends), src/core/NAME (klavo_NAME),
src/gui (klavo_gui).  A core library may include only its own headers and
those of the libraries its klavo_core_module() line links; the platform layer
only itself and common; common nothing of the project.  A core library that
links a library it never includes is reported too, so that the link lines say
exactly who uses whom.

Only the program and the windows may include a backend (platform/x11/,
platform/fake/); the core sees the platform's interfaces alone.

The libraries also stand in a fixed order (RANK below): a library may link
only libraries of a lower rank, so that the keyboard model never reaches up
into input, access, prediction or the windows, whatever CMake is told.

Usage: check-layering.py SOURCE_DIR [--graph]
       check-layering.py --self-test
  --graph prints the library graph the includes make (Graphviz dot).
Exit status 1 when a rule is broken.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MODULE = re.compile(r"klavo_core_module\(\s*(\w+)((?:\s+[^\s)]+)*)\s*\)", re.S)


# Lower ranks are lower layers.  A library links only libraries below it.
RANK = {
    "common": 0,
    "platform": 1,
    "resources": 1,
    "config": 2,
    "text": 2,
    "app": 3,
    "macros": 4,
    "access": 4,
    "keyboard": 4,
    "prediction": 5,
    "services": 5,
    "input": 6,
    "session": 7,
    "settings": 8,
    "gui": 9,
}


def library_of_path(rel):
    """Library of a file or include path relative to src/, or None."""
    parts = rel.split("/")
    if parts[0] == "common":
        return "common"
    if parts[0] == "platform":
        return "platform"
    if parts[0] == "core" and len(parts) > 2:
        return parts[1]
    if parts[0] == "gui":
        return "gui"
    return None


def declared_modules(cmake_text):
    modules = {}
    for name, deps in MODULE.findall(cmake_text):
        if name == "name":  # the function's own definition
            continue
        modules[name] = {d[len("klavo_"):] for d in deps.split() if d.startswith("klavo_")}
    return modules


def check(root, graph=False):
    src = os.path.join(root, "src")
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        modules = declared_modules(f.read())
    if not modules:
        print("no klavo_core_module() lines found in CMakeLists.txt")
        return 1

    uses = {}  # library -> {used library: first file that includes it}
    problems = []
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            lib = library_of_path(rel)
            if lib is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                # The backends are chosen by the program: the core sees only
                # the interfaces, and neither backend sees the other.
                for backend in ("platform/x11/", "platform/fake/"):
                    if inc.startswith(backend) and not rel.startswith(backend):
                        if rel.startswith(("core/", "common/", "platform/")):
                            problems.append(f"{rel}: includes the backend header {inc}")
                used = library_of_path(inc)
                if used is None or used == lib:
                    continue
                uses.setdefault(lib, {}).setdefault(used, rel)
                if lib == "common":
                    allowed = set()
                elif lib == "platform":
                    allowed = {"common"}
                elif lib == "gui":
                    allowed = None  # the top: may use every library
                elif lib in modules:
                    allowed = modules[lib]
                else:
                    problems.append(f"{rel}: library klavo_{lib} has no klavo_core_module() line")
                    continue
                if allowed is not None and used not in allowed:
                    problems.append(f"{rel}: includes {inc}, but klavo_{lib} does not link klavo_{used}")

    for lib, deps in sorted(modules.items()):
        for dep in sorted(deps):
            if lib not in RANK or dep not in RANK:
                problems.append(f"CMakeLists.txt: klavo_{lib} or klavo_{dep} has no rank in check-layering.py")
            elif RANK[dep] >= RANK[lib]:
                problems.append(f"CMakeLists.txt: klavo_{lib} links klavo_{dep}, which is not below it")
            if dep not in uses.get(lib, {}):
                problems.append(f"CMakeLists.txt: klavo_{lib} links klavo_{dep} but includes nothing of it")

    if graph:
        print("digraph klavo {")
        for lib in sorted(uses):
            for dep in sorted(uses[lib]):
                print(f'  "{lib}" -> "{dep}";')
        print("}")

    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} layering problem(s)")
        return 1
    print("layering: every include follows the declared links")
    return 0


def self_test():
    """The check finds a model file that includes input, and passes a sound tree."""
    import tempfile

    def tree(files, cmake):
        root = tempfile.mkdtemp()
        for rel, text in files.items():
            path = os.path.join(root, "src", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(cmake)
        return root

    sound_cmake = "klavo_core_module(keyboard klavo_common)\nklavo_core_module(input klavo_keyboard)\n"
    sound = {
        "common/key_codes.h": "",
        "core/keyboard/board.h": '#include "common/key_codes.h"\n',
        "core/input/press.cpp": '#include "core/keyboard/board.h"\n',
    }
    cases = [
        ("sound tree", sound, sound_cmake, 0),
        ("model includes input", dict(sound, **{"core/keyboard/x.cpp": '#include "core/input/press.h"\n'}),
         sound_cmake, 1),
        ("model links input", sound,
         sound_cmake + "klavo_core_module(keyboard klavo_common klavo_input)\n", 1),
        ("platform includes core", dict(sound, **{"platform/p.cpp": '#include "core/keyboard/board.h"\n'}),
         sound_cmake, 1),
        ("model includes a backend", dict(sound, **{"core/keyboard/y.cpp": '#include "platform/x11/keys.h"\n'}),
         "klavo_core_module(keyboard klavo_common klavo_platform)\nklavo_core_module(input klavo_keyboard)\n", 1),
        ("declared but unused link", sound,
         "klavo_core_module(keyboard klavo_common klavo_config)\nklavo_core_module(input klavo_keyboard)\n", 1),
    ]
    failed = 0
    for name, files, cmake, expected in cases:
        with open(os.devnull, "w") as quiet:
            saved = sys.stdout
            sys.stdout = quiet
            try:
                got = check(tree(files, cmake))
            finally:
                sys.stdout = saved
        if got != expected:
            print(f"self-test '{name}': status {got}, expected {expected}")
            failed += 1
    print("self-test: " + ("failed" if failed else "passed"))
    return 1 if failed else 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if sys.argv[1] == "--self-test":
        return self_test()
    return check(sys.argv[1], "--graph" in sys.argv)


if __name__ == "__main__":
    sys.exit(main())
