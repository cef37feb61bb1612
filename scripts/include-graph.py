#!/usr/bin/env python3
"""Prints which source folders include which, and fails on a cycle among the engine's folders.

Every #include "..." in engine/, game/ and app/ is resolved the way the compiler does: first
beside the including file, then on the include path of its layer (engine files: the engine's
folders; game and app files: game/, then the engine's folders). Includes of system and library
headers (<...>) and includes that resolve to nothing are left out.

Output, one line per pair of folders: `engine/render -> engine/assets  (3)`, the number being
how many files of the first folder include something of the second. Cycles among the engine
folders are listed and make the exit status 1; cycles among the game's folders are listed as a
note (the game is one library, its folders are not layered).

Usage: scripts/include-graph.py [repository root]
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def folder_of(root, path):
    """'engine/render' for engine/render/Camera.cpp, 'app' for app/main.cpp."""
    parts = os.path.relpath(path, root).split(os.sep)
    return "/".join(parts[:2]) if parts[0] in ("engine", "game") else parts[0]


def resolve(root, including, name):
    layer = os.path.relpath(including, root).split(os.sep)[0]
    search = [os.path.dirname(including)]
    if layer in ("game", "app"):
        search.append(os.path.join(root, "game"))
    search.append(os.path.join(root, "engine"))
    for directory in search:
        candidate = os.path.normpath(os.path.join(directory, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def collect(root):
    edges = defaultdict(set)  # (from folder, to folder) -> including files
    folders = set()
    for layer in ("engine", "game", "app"):
        for directory, _, files in os.walk(os.path.join(root, layer)):
            for file in files:
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, file)
                source = folder_of(root, path)
                folders.add(source)
                with open(path, encoding="utf-8", errors="replace") as text:
                    for name in INCLUDE.findall(text.read()):
                        target = resolve(root, path, name)
                        if target is None:
                            continue
                        destination = folder_of(root, target)
                        if destination != source:
                            edges[(source, destination)].add(path)
    return folders, edges


def cycles(nodes, edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    successors = defaultdict(list)
    for a, b in edges:
        if a in nodes and b in nodes:
            successors[a].append(b)
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in successors[node]:
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    folders, edges = collect(root)
    for (a, b), files in sorted(edges.items()):
        print(f"{a} -> {b}  ({len(files)})")

    engine = {f for f in folders if f.startswith("engine/")}
    game = {f for f in folders if f.startswith("game/")}
    status = 0
    for component in cycles(engine, edges):
        status = 1
        print("CYCLE among engine folders: " + ", ".join(component), file=sys.stderr)
        for a in component:
            for b in component:
                for path in sorted(edges.get((a, b), ())):
                    print(f"  {os.path.relpath(path, root)} includes {b}", file=sys.stderr)
    for component in cycles(game, edges):
        print("note: game folders that include each other: " + ", ".join(component))
    if any(a.startswith("engine/") and not b.startswith("engine/") for a, b in edges):
        status = 1
        for (a, b), files in sorted(edges.items()):
            if a.startswith("engine/") and not b.startswith("engine/"):
                print(f"the engine includes {b}: " +
                      ", ".join(os.path.relpath(p, root) for p in sorted(files)), file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
