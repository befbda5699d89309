#!/usr/bin/env python3
"""Checks that the source folders depend one way: the graph of quoted includes between folders
has no cycle, and the JUCE-free libraries include no JUCE header.

Usage: tools/check-folder-layering.py [source root]   (exit status 1 on a violation)
"""
import os
import re
import sys

SOURCE_FOLDERS = ("tuning", "engine", "patches", "processor", "ui")
JUCE_FREE = ("tuning", "engine", "patches", "processor/core")

def folder_graph(root):
    graph = {}
    juce_in_free = []
    include = re.compile(r'#\s*include\s*[<"]([^">]+)[">]')
    for top in SOURCE_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            folder = os.path.relpath(dirpath, root)
            juce_free = (folder + "/").startswith(tuple(j + "/" for j in JUCE_FREE))
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    text = f.read()
                for target in include.findall(text):
                    if juce_free and target.startswith("juce_"):
                        juce_in_free.append(f"{folder}/{name}: {target}")
                    if "/" not in target:
                        continue
                    other = os.path.dirname(target)
                    if other != folder and other.split("/")[0] in SOURCE_FOLDERS:
                        graph.setdefault(folder, set()).add(other)
    return graph, juce_in_free

def find_cycle(graph):
    state = {}
    path = []
    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        path.pop()
        state[node] = "done"
        return None
    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None

def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    graph, juce_in_free = folder_graph(root)
    # A folder and its parent count as one room for the top-level order: processor/core may
    # not include processor/, and engine/ as a whole may not reach patches/.
    tops = {}
    for folder, targets in graph.items():
        for target in targets:
            a, b = folder.split("/")[0], target.split("/")[0]
            if a != b:
                tops.setdefault(a, set()).add(b)
    failed = False
    for g, what in ((graph, "folders"), (tops, "top-level folders")):
        cycle = find_cycle(g)
        if cycle:
            print(f"include cycle between {what}: " + " -> ".join(cycle))
            failed = True
    for line in juce_in_free:
        print(f"JUCE header in a JUCE-free library: {line}")
        failed = True
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main())
