#!/usr/bin/python3
# Writes the overlay's test drawings with ezdxf (Debian's python3-ezdxf):
#   shapes.dxf      layer "PART": 3 LINE, 2 ARC, 4 CIRCLE, 1 LWPOLYLINE (with a bulge),
#                   1 POLYLINE, 5 POINT, 2 INSERT of block "PEG" (a line and an arc);
#                   layer "BASE": one circle of diameter 20 in colour 1
#   many_layers.dxf 65 layers ("0" and "L1".."L64"), a line on each
#   profile.dxf     layer "PROFILE": a closed tool profile of line, line and arc of R5,
#                   the arc turning against the loop; profile_convex.dxf the same with
#                   the arc turning with it
#   two_base.dxf    layer "BASE": two circles of diameter 20 in colour 1
#   bolt_circle.dxf layer "HOLES": circles D8 at the example job's bolt circle (R30 about
#                   X50 Y40, from 15 degrees every 60), the sixth 0.02 off in X, and two
#                   circles where nothing is drilled
#   outline_holes.dxf layer "OUTLINE" in colour 1: the example job's stock outline (100 x
#                   80 from the origin) and its pocket's; layer "HOLES" in colour 3: the
#                   bolt circle's six holes D8
#   tool_layers.dxf R12, layer "0" empty; closed loops of lines on layer "FIRST":
#                   (0,0) (5,0) (5,20) (0,20), and on layer "SECOND": (0,0) (3,0) (3,10)
#                   (6,12) (6,25) (0,25)
#   tool_r2013.dxf  ezdxf's default version (R2013): layer "FULL" a closed loop of lines
#                   across the axis (-5,0) (5,0) (5,20) (-5,20); layer "OPEN" the open chain
#                   (0,0) (5,0) (5,20); layer "POLY" the FULL loop as one closed LWPOLYLINE
# Run it from this folder: ./make_fixtures.py
import math

import ezdxf


def shapes():
    doc = ezdxf.new("R2000")
    doc.layers.add("PART", color=3)
    doc.layers.add("BASE", color=7)
    peg = doc.blocks.new(name="PEG", base_point=(0, 0))
    peg.add_line((0, 0), (2, 0))
    peg.add_arc((0, 0), 2, 0, 90)
    msp = doc.modelspace()
    part = {"layer": "PART"}
    for i in range(3):
        msp.add_line((0, i * 10), (50, i * 10), dxfattribs=part)
    msp.add_arc((10, 40), 5, 0, 180, dxfattribs=part)
    msp.add_arc((30, 40), 5, 90, 270, dxfattribs=part)
    for i in range(4):
        msp.add_circle((10 + i * 10, 60), 2, dxfattribs=part)
    msp.add_lwpolyline([(0, 70, 0, 0, 0.5), (20, 70), (20, 80)], format="xyseb", dxfattribs=part)
    msp.add_polyline2d([(30, 70), (40, 70), (40, 80)], dxfattribs=part)
    for i in range(5):
        msp.add_point((i, 90), dxfattribs=part)
    msp.add_blockref("PEG", (60, 0), dxfattribs={"layer": "PART", "rotation": 90, "xscale": 2, "yscale": 2})
    msp.add_blockref("PEG", (70, 0), dxfattribs=part)
    msp.add_circle((100, 100), 10, dxfattribs={"layer": "BASE", "color": 1})
    doc.saveas("shapes.dxf")


def many_layers():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    for i in range(1, 65):
        doc.layers.add(f"L{i}")
        msp.add_line((0, i), (10, i), dxfattribs={"layer": f"L{i}"})
    doc.saveas("many_layers.dxf")


def profile(name, centre, start, end):
    doc = ezdxf.new("R2000")
    doc.layers.add("PROFILE")
    msp = doc.modelspace()
    at = {"layer": "PROFILE"}
    msp.add_line((0, 0), (5, 0), dxfattribs=at)
    msp.add_line((5, 0), (5, 5), dxfattribs=at)
    msp.add_arc(centre, 5, start, end, dxfattribs=at)
    doc.saveas(name)


def two_base():
    doc = ezdxf.new("R2000")
    doc.layers.add("BASE")
    msp = doc.modelspace()
    for x in (0, 50):
        msp.add_circle((x, 0), 10, dxfattribs={"layer": "BASE", "color": 1})
    doc.saveas("two_base.dxf")


def bolt_circle():
    doc = ezdxf.new("R2000")
    doc.layers.add("HOLES")
    msp = doc.modelspace()
    at = {"layer": "HOLES"}
    for k in range(6):
        a = math.radians(15 + 60 * k)
        x, y = 50 + 30 * math.cos(a), 40 + 30 * math.sin(a)
        msp.add_circle((x + (0.02 if k == 5 else 0), y), 4, dxfattribs=at)
    for x, y in ((10, 10), (90, 70)):
        msp.add_circle((x, y), 4, dxfattribs=at)
    doc.saveas("bolt_circle.dxf")


def outline_holes():
    doc = ezdxf.new("R2000")
    doc.layers.add("OUTLINE", color=1)
    doc.layers.add("HOLES", color=3)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (100, 0), (100, 80), (0, 80)], close=True, dxfattribs={"layer": "OUTLINE"})
    msp.add_lwpolyline([(30, 25), (70, 25), (70, 55), (30, 55)], close=True, dxfattribs={"layer": "OUTLINE"})
    for k in range(6):
        a = math.radians(15 + 60 * k)
        msp.add_circle((50 + 30 * math.cos(a), 40 + 30 * math.sin(a)), 4, dxfattribs={"layer": "HOLES"})
    doc.saveas("outline_holes.dxf")


def tool_layers():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    for layer, points in (("FIRST", [(0, 0), (5, 0), (5, 20), (0, 20)]),
                          ("SECOND", [(0, 0), (3, 0), (3, 10), (6, 12), (6, 25), (0, 25)])):
        doc.layers.add(layer)
        for start, end in zip(points, points[1:] + points[:1]):
            msp.add_line(start, end, dxfattribs={"layer": layer})
    doc.saveas("tool_layers.dxf")


def tool_r2013():
    doc = ezdxf.new()
    msp = doc.modelspace()
    full = [(-5, 0), (5, 0), (5, 20), (-5, 20)]
    for layer, segments in (("FULL", zip(full, full[1:] + full[:1])),
                            ("OPEN", [((0, 0), (5, 0)), ((5, 0), (5, 20))])):
        doc.layers.add(layer)
        for start, end in segments:
            msp.add_line(start, end, dxfattribs={"layer": layer})
    doc.layers.add("POLY")
    msp.add_lwpolyline(full, close=True, dxfattribs={"layer": "POLY"})
    doc.saveas("tool_r2013.dxf")


shapes()
many_layers()
profile("profile.dxf", (0, 5), 270, 0)
profile("profile_convex.dxf", (5, 0), 90, 180)
two_base()
bolt_circle()
outline_holes()
tool_layers()
tool_r2013()
