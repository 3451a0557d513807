#!/usr/bin/env python3
"""clang-tidy over every translation unit of src/ in a build folder, skipping
those it already passed with exactly the same inputs.

A unit's verdict depends only on clang-tidy's version, .clang-tidy, the
compile command and the contents of the files the unit reads. The build's
own dependency lists (ninja -t deps) name those files, so a unit whose key
over all of them is in the cache passed before and would pass again. Only
passes are cached: a finding is reported again on every run until it is
mended. Absolute paths of the checkout and its build folder are replaced in
commands and file contents, so a fresh clone elsewhere finds the same keys.

  scripts/tidy.py BUILD_DIR [--jobs N] [--no-cache]

The cache is $XDG_CACHE_HOME/tessitor/clang-tidy (default ~/.cache/...);
TIDY_CACHE=0 in the environment is --no-cache.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys


def deps_by_object(build):
    """The files each built object read, from ninja's dependency log."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            name, _, rest = line.partition(": #deps")
            current = [] if "(VALID)" in rest else None
            if current is not None:
                deps[name] = current
        elif current is not None:
            current.append(line.strip())
    return deps


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--no-cache", action="store_true")
    args = parser.parse_args()

    source = os.path.realpath(os.getcwd())
    build = os.path.realpath(args.build)
    cache_dir = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
                             "tessitor", "clang-tidy")
    use_cache = not args.no_cache and os.environ.get("TIDY_CACHE", "1") != "0"

    def normal(data):
        # The build folder first: it lies inside the checkout.
        return data.replace(build.encode(), b"@BUILD@").replace(source.encode(), b"@SOURCE@")

    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    with open(os.path.join(source, ".clang-tidy"), "rb") as f:
        config = f.read()
    base = hashlib.sha256(version + b"\0" + config).digest()

    content_hashes = {}

    def content_hash(path):
        h = content_hashes.get(path)
        if h is None:
            # A precompiled header holds the path it was compiled at; its
            # checksum file (cmake/pch-launcher.sh) stands for it.
            read = path
            if path.endswith((".pch", ".gch")) and os.path.exists(path + ".sum"):
                read = path + ".sum"
            try:
                with open(read, "rb") as f:
                    h = hashlib.sha256(normal(f.read())).digest()
            except OSError:
                h = b"missing"
            content_hashes[path] = h
        return h

    commands = json.load(open(os.path.join(build, "compile_commands.json")))
    units = [c for c in commands if c["file"].startswith(os.path.join(source, "src") + os.sep)]
    deps = deps_by_object(build) if use_cache else {}

    def key_of(unit):
        argv = shlex.split(unit["command"])
        obj = argv[argv.index("-o") + 1] if "-o" in argv else None
        files = deps.get(obj) if obj else None
        if files is None:
            return None
        h = hashlib.sha256(base)
        h.update(normal(unit["command"].encode()))
        for path in files:
            full = os.path.normpath(os.path.join(build, path))
            h.update(normal(full.encode()) + b"\0" + content_hash(full))
        return h.hexdigest()

    todo = []
    for unit in units:
        key = key_of(unit)
        if key and os.path.exists(os.path.join(cache_dir, key)):
            continue
        todo.append((unit["file"], key))
    print(f"clang-tidy: {len(units)} units of src/, {len(units) - len(todo)} passed before "
          f"with the same inputs, {len(todo)} to check")

    def run(item):
        path, key = item
        r = subprocess.run(["clang-tidy", "-p", build, "--quiet", path], capture_output=True,
                           text=True)
        return path, key, r.returncode, r.stdout + r.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for path, key, status, output in pool.map(run, todo):
            if status != 0:
                failed.append((path, output))
            elif key and use_cache:
                os.makedirs(cache_dir, exist_ok=True)
                open(os.path.join(cache_dir, key), "w").close()
    for path, output in failed:
        print(f"== {os.path.relpath(path, source)}")
        print(output)
    if failed:
        print(f"clang-tidy: findings in {len(failed)} units", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
