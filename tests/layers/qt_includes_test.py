#!/usr/bin/env python3
"""Fails when a library's sources include, directly or through any header, a
header of a Qt module the library must not use, or a header of ours it must
not see (given by its path, e.g. engine/calcstate.h).

usage: qt_includes_test.py compile_commands.json TARGET=Module|path.h[,...] ...
"""
import json
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def dependency_command(entry):
    args = shlex.split(entry["command"])
    out = args.index("-o")
    return args[:out] + args[out + 2:] + ["-M"]


def headers(entry):
    run = subprocess.run(dependency_command(entry), cwd=entry["directory"],
                         capture_output=True, text=True, check=True)
    return run.stdout.replace("\\\n", " ").split()[1:]


def forbidden(header, name):
    if name.endswith(".h"):
        return header.endswith("/" + name)
    return f"/{name}/" in header


def main():
    with open(sys.argv[1]) as f:
        entries = json.load(f)
    rules = [rule.split("=") for rule in sys.argv[2:]]
    faults = []
    for target, modules in rules:
        own = [e for e in entries if f" CMakeFiles/{target}.dir/" in e["command"]]
        if not own:
            faults.append(f"{target}: no sources in the compile commands")
            continue
        before = len(faults)
        with ThreadPoolExecutor(max_workers=2) as pool:
            for entry, included in zip(own, pool.map(headers, own)):
                for module in modules.split(","):
                    hits = [h for h in included if forbidden(h, module)]
                    if hits:
                        faults.append(f"{target}: {entry['file']} includes {module}: {hits[0]}")
        if len(faults) == before:
            print(f"{target}: {len(own)} sources, none includes {modules}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
