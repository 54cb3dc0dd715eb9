#!/usr/bin/env python3
"""Cross-checks the DXF reader and writer against ezdxf, an independent DXF library.

    dxf_cross_check.py DXF_TOOL

- Our files open in ezdxf with the same entities (coordinates within 1e-6), layers,
  ACI colours and line types.
- ezdxf-written R12 and R2000 ASCII files (lines, arcs, circles, coloured layers; in R2000
  also a closed fit-point spline and a layer name with a blank) read back the same.
- Japanese layer names in code page 932 read intact, write back, and ezdxf reads them.
Exits 77 (skipped) when ezdxf is not installed.
"""
import math
import os
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

DXF_OF_CODE = [7, 3, 5, 2, 190, 30, 1, 4, 75, 2, 230, 1, 5]
CODE_RANGES = [((0, 0), 1), ((3, 3), 1), ((90, 109), 1), ((1, 1), 6), ((10, 29), 6), ((2, 2), 3),
               ((50, 69), 3), ((4, 4), 7), ((130, 149), 7), ((5, 5), 2), ((150, 189), 2), ((6, 6), 12),
               ((190, 209), 12), ((7, 9), 0), ((30, 49), 5), ((70, 89), 8), ((110, 129), 8), ((210, 249), 4)]
LINE, CIRCLE, ARC, SPLINE = 1, 2, 4, 8
TOLERANCE = 1e-6

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def code_of(aci):
    for (low, high), code in CODE_RANGES:
        if low <= abs(aci) <= high:
            return code
    return 0


def run_tool(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, check=False)
    if done.returncode != 0:
        raise SystemExit(f"dxf_tool {' '.join(args)} failed: {done.stderr.decode(errors='replace')}")
    layers, elements = {}, []
    for line in done.stdout.decode("utf-8").splitlines():
        fields = line.split("\t")
        if fields[0] == "L":
            layers[fields[1]] = (int(fields[2]), int(fields[3]), fields[4])
        elif fields[0] == "E":
            kind, layer, color, dxf_color, direction = int(fields[1]), fields[2], int(fields[3]), \
                int(fields[4]), int(fields[5])
            elements.append((kind, layer, color, dxf_color, direction, [float(v) for v in fields[6:12]]))
    return layers, elements


def close(a, b):
    return all(math.isclose(x, y, abs_tol=TOLERANCE) for x, y in zip(a, b))


def ezdxf_values(entity):
    """The values of an ezdxf entity in our element layout (kind, six numbers)."""
    d = entity.dxf
    if entity.dxftype() == "LINE":
        return LINE, [*d.start, *d.end]
    if entity.dxftype() == "CIRCLE":
        return CIRCLE, [*d.center, d.radius, 0, 0]
    if entity.dxftype() == "ARC":
        return ARC, [*d.center, d.radius, d.start_angle, d.end_angle]
    return None, None


def our_values_as_written(element):
    """An element as it appears in the file: clockwise arcs are written from their end."""
    kind, _, _, _, direction, values = element
    if kind == ARC and direction == 411:
        values = values[:4] + [values[5], values[4]]
    return kind, values


def open_ours(path, **kwargs):
    try:
        return ezdxf.readfile(path, **kwargs), "readfile"
    except ezdxf.DXFError:
        from ezdxf import recover
        doc, _ = recover.readfile(path)
        return doc, "recover mode only"


def our_files_open_in_ezdxf(tool, folder):
    for flags in ("512", "0"):
        path = os.path.join(folder, f"ours_{flags}.dxf")
        layers, elements = run_tool(tool, "sample", path, flags)
        doc, mode = open_ours(path)
        print(f"our file (flags {flags}) opens in ezdxf by {mode}")
        check(mode == "readfile", f"flags {flags}: only ezdxf's recover mode reads our file")
        found = [ezdxf_values(e) + (e,) for e in doc.modelspace()]
        check(len(found) == len(elements), f"flags {flags}: {len(found)} entities, wrote {len(elements)}")
        for element in elements:
            kind, values = our_values_as_written(element)
            match = [e for k, v, e in found if k == kind and close(v, values)]
            check(len(match) == 1, f"flags {flags}: {element} not found in ezdxf's reading")
            if not match:
                continue
            entity = match[0]
            if flags == "512":
                check(entity.dxf.layer == element[1], f"layer {entity.dxf.layer} for {element}")
            else:
                check(entity.dxf.layer == "0", f"flags 0 wrote layer {entity.dxf.layer}")
                check(entity.dxf.color == DXF_OF_CODE[element[2]], f"ACI {entity.dxf.color} for {element}")
        if flags == "512":
            for name, (code, _, line_type) in layers.items():
                check(name in doc.layers, f"layer {name} missing in ezdxf's reading")
                if name in doc.layers:
                    layer = doc.layers.get(name)
                    check(layer.dxf.color == DXF_OF_CODE[code], f"layer {name}: ACI {layer.dxf.color}")
                    wanted = "CONTINUOUS" if line_type == "SOLIDLINE" else "DASHLINE"
                    check(layer.dxf.linetype == wanted, f"layer {name}: line type {layer.dxf.linetype}")


def ezdxf_drawing(version):
    doc = ezdxf.new(version)
    doc.layers.add("Outline", color=5)
    doc.layers.add("Red", color=1).off()  # a hidden layer: its colour is written negative
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 2.5), dxfattribs={"layer": "Outline"})
    msp.add_line((10, 2.5, 1), (3, -4, 1), dxfattribs={"layer": "Red", "color": 30})
    msp.add_arc((5, 5), 2, 30, 120, dxfattribs={"layer": "Outline", "color": 3})
    msp.add_arc((-1, 2), 0.75, 300, 45)
    msp.add_circle((1, 1), 0.5, dxfattribs={"layer": "Red"})
    fit = []
    if version == "R2000":
        doc.layers.add("Cut part", color=150)
        fit = [(0, 0, 0), (4, 0, 0), (4, 3, 0), (1, 2, 0)]
        spline = msp.add_spline(fit, dxfattribs={"layer": "Cut part"})
        spline.closed = True
    return doc, fit


def ezdxf_files_read_back(tool, folder):
    for version in ("R12", "R2000"):
        doc, fit = ezdxf_drawing(version)
        path = os.path.join(folder, f"ezdxf_{version}.dxf")
        doc.saveas(path)
        layers, elements = run_tool(tool, "read", path)
        for layer in doc.layers:
            name = layer.dxf.name
            check(name in layers, f"{version}: layer {name} not read")
            if name in layers:
                check(layers[name][0] == code_of(layer.dxf.color), f"{version}: layer {name} colour {layers[name]}")
                check(layers[name][1] == (1 if layer.dxf.color >= 0 else 0), f"{version}: layer {name} shown")
        entities = [e for e in doc.modelspace() if e.dxftype() != "SPLINE"]
        plain = [e for e in elements if e[0] != SPLINE]
        check(len(plain) == len(entities), f"{version}: {len(plain)} elements for {len(entities)} entities")
        for entity in entities:
            kind, values = ezdxf_values(entity)
            match = [e for e in plain if e[0] == kind and close(e[5], values)]
            check(len(match) == 1, f"{version}: {entity.dxftype()} {values} not read")
            if match:
                check(match[0][1] == entity.dxf.layer, f"{version}: layer {match[0][1]} for {entity.dxf.layer}")
                if entity.dxf.hasattr("color") and entity.dxf.color != 256:
                    check(match[0][3] == entity.dxf.color, f"{version}: colour {match[0]} for {entity.dxf.color}")
        pieces = [e for e in elements if e[0] == SPLINE]
        expected = [(fit[i], fit[(i + 1) % len(fit)]) for i in range(len(fit))]
        check(len(pieces) == len(expected), f"{version}: {len(pieces)} spline pieces for {len(expected)}")
        for start, end in expected:
            check(any(close(p[5], [*start, *end]) and p[1] == "Cut part" for p in pieces),
                  f"{version}: spline piece {start} -> {end} missing")


def japanese_layer_names(tool, folder):
    names = ["工具", "外形 線"]
    doc = ezdxf.new("R2000")
    doc.header["$DWGCODEPAGE"] = "ANSI_932"
    doc.encoding = "cp932"
    for i, name in enumerate(names):
        doc.layers.add(name, color=3 + i)
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": names[0]})
    msp.add_circle((0, 0), 1, dxfattribs={"layer": names[1]})
    source = os.path.join(folder, "jp.dxf")
    doc.saveas(source)
    layers, elements = run_tool(tool, "read", source)
    for name in names:
        check(name in layers, f"Japanese layer {name} not read intact: {list(layers)}")
    check(sorted(e[1] for e in elements) == sorted(names), f"Japanese entity layers {[e[1] for e in elements]}")
    copy = os.path.join(folder, "jp_copy.dxf")
    run_tool(tool, "copy", source, copy)
    back, _ = open_ours(copy, encoding="cp932")
    back_names = [layer.dxf.name for layer in back.layers]
    for name in names:
        check(name in back_names, f"ezdxf does not read {name} from our file: {back_names}")
    check(sorted(e.dxf.layer for e in back.modelspace()) == sorted(names), "entity layers lost in our copy")


def main():
    tool = sys.argv[1]
    print(f"ezdxf {ezdxf.__version__}")
    with tempfile.TemporaryDirectory(prefix="tx-ezdxf-") as folder:
        our_files_open_in_ezdxf(tool, folder)
        ezdxf_files_read_back(tool, folder)
        japanese_layer_names(tool, folder)
    for failure in failures:
        print("FAILED:", failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
