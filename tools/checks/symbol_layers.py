#!/usr/bin/env python3
"""Holds the objects of the core archive to the layer table at the symbol level: an undefined
symbol of a layer's objects must be defined by that layer, by a layer it may use, or outside the
library; one that only another of our layers defines is an up-call the include check cannot see.
The exceptions are the link-time seams that docs/architecture.md names in its list of narrow
interfaces (a lower layer declares them, core defines them). Exits 1 and names each up-call.

symbol_layers.py NM BUILD_DIR DOCS"""
import collections
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from include_layers import LAYERS as SOURCE_LAYERS  # noqa: E402

# The generated thunks of the exported names (cmake/barrier.cmake) sit above every layer: they
# call each layer's exported functions under their internal names, and no layer may call a public
# name, which would run through the barrier again.
LAYERS = dict(SOURCE_LAYERS, barrier=list(SOURCE_LAYERS))
# The generated sources by the layer they count as.
GENERATED = {"zq_schema_xdr": "wire", "zq_status_lookup": "stubs", "zq_stub_table": "stubs",
             "zq_stubs": "stubs", "zq_conv_": "versions", "zq_barrier": "barrier"}
# The paragraph of docs/architecture.md that lists the seams: its backticked names with "()".
SEAMS_START = "A lower layer that needs something of the session"
SEAM_NAME = re.compile(r"`(\w+)\(\)`")


def seams(docs):
    text = pathlib.Path(docs).read_text()
    start = text.find(SEAMS_START)
    if start < 0:
        return set()
    end = text.find("\n\n", text.find("\n- ", start))
    return set(SEAM_NAME.findall(text[start:end]))


def objects(build):
    build = pathlib.Path(build)
    found = collections.defaultdict(list)
    for layer in LAYERS:
        for target in ("zqcore", "zqversions"):
            found[layer] += sorted((build / "CMakeFiles" / f"{target}.dir" / "src" / layer).rglob("*.o"))
    for obj in sorted((build / "CMakeFiles" / "zqcore.dir" / "generated").glob("*.o")):
        layer = next((l for prefix, l in GENERATED.items() if obj.name.startswith(prefix)), None)
        if layer:
            found[layer].append(obj)
    return found


def main(nm, build, docs):
    allowed_seams = seams(docs)
    if not allowed_seams:
        print(f"{docs}: no list of seams found")
        return 1
    defined = collections.defaultdict(set)  # symbol -> layers with a strong definition
    own = collections.defaultdict(set)      # layer -> every symbol it defines, weak ones too
    undefined = collections.defaultdict(lambda: collections.defaultdict(set))
    found = objects(build)
    if not any(found.values()):
        print(f"{build}: no objects of the core archive")
        return 1
    for layer, files in found.items():
        for obj in files:
            listing = subprocess.run([nm, "-P", str(obj)], capture_output=True, text=True,
                                     check=True).stdout
            for line in listing.splitlines():
                parts = line.split()
                if len(parts) < 2:
                    continue
                name, kind = parts[0], parts[1]
                if kind == "U":
                    undefined[layer][name].add(obj.name)
                elif kind in "TDBRC":
                    defined[name].add(layer)
                    own[layer].add(name)
                elif kind in "WVuiv":
                    own[layer].add(name)
    problems = []
    for layer, names in sorted(undefined.items()):
        usable = set(LAYERS[layer]) | {layer}
        for name, users in sorted(names.items()):
            owners = defined.get(name, set())
            if not owners or owners & usable or name in own[layer] or name in allowed_seams:
                continue
            problems.append(f"{layer}: {', '.join(sorted(users))} needs {name}, defined only by "
                            f"{', '.join(sorted(owners))}")
    for p in problems:
        print(p)
    print(f"{len(problems)} symbol(s) against the layer order ({len(allowed_seams)} seams listed)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
