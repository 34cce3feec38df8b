#!/usr/bin/env python3
"""Holds the layers of src/ to their order: a source file may include headers of its own layer
and of the layers listed for it below, never of a layer above. Exits 1 and names each include
that breaks the order, or each folder of src/ that the table does not know."""
import pathlib
import re
import sys

# layer -> the layers it may use (besides itself). Generated headers (zq_*.h) are the wire
# layer's and count as such.
LAYERS = {
    "base": [],
    "records": ["base"],
    "text": ["base"],
    "status": ["base", "records", "text"],
    "locale": ["base", "records", "text", "status"],
    "wire": ["base", "records", "text", "status"],
    "transport": ["base", "records", "text", "status", "wire"],
    "stubs": ["base", "records", "text", "status", "wire"],
    "versions": ["base", "records", "text", "status", "locale", "wire", "transport", "stubs"],
    "core": ["base", "records", "text", "status", "locale", "wire", "transport", "stubs",
             "versions"],
    "check": ["base", "records", "text", "status", "locale", "wire", "transport", "core"],
    "recorder": ["base", "records", "text", "status", "locale", "core"],
    "query": ["base", "records", "text", "status", "locale", "versions", "core"],
    "codec": ["base", "records", "text", "status", "locale", "core"],
    "api": ["base", "records", "text", "status", "locale", "wire", "transport", "stubs",
            "versions", "core", "check", "recorder", "query", "codec"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(header):
    if "/" in header:
        return header.split("/", 1)[0]
    if header.startswith("zq_"):
        return "wire"
    return None


def main(src):
    src = pathlib.Path(src)
    problems = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        if folder.name not in LAYERS:
            problems.append(f"{folder}: a folder the layer table does not know")
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".c", ".cpp", ".h") or len(path.relative_to(src).parts) < 2:
            continue
        own = path.relative_to(src).parts[0]
        allowed = set(LAYERS.get(own, [])) | {own}
        text = path.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            target = layer_of(match.group(1))
            if target is None or target in allowed:
                continue
            line = text.count("\n", 0, match.start()) + 1
            problems.append(f"{path}:{line}: {own} includes {match.group(1)} ({target} is not below it)")
    for p in problems:
        print(p)
    print(f"{len(problems)} include(s) against the layer order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
