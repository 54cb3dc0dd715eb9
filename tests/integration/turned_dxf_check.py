#!/usr/bin/env python3
"""Reads a turned stock's DXF with ezdxf (an independent DXF reader) and checks it: the
profile above the axis and its mirror image below it, without the centre line, each chain
into closed loops, and each revolved about the axis (Pappus: 2 pi times the integral of |y|
over it) holds the stock's volume within 0.01 %. Each FILLET given as CX,CY,DX,DY (the
centre of a tool nose above the axis and the direction from it to the corner of material
its fillet rounds) must be drawn as one arc about that centre, and its mirror image as one
about the mirrored centre, whose mid-point (the arc run counter-clockwise from its start
angle to its end angle, as DXF defines it) lies within 45 degrees of that direction; the
drawing has no other arcs.

With --gap=G the pieces' ends must meet within G (default 1e-3, which the file's rounding
of coordinates and a fillet left a hair off its tangent line both pass).

Usage: turned_dxf_check.py [--gap=G] FILE.dxf STOCK_VOLUME [FILLET ...]. Exits 0 when the checks pass,
1 when one fails, 77 when ezdxf is not installed and cannot be installed here."""
import math
import os
import shutil
import subprocess
import sys


def import_ezdxf():
    try:
        import ezdxf
        return ezdxf
    except ImportError:
        pass
    # Debian packages it as python3-ezdxf; install it when this runs as root with apt
    if os.geteuid() == 0 and shutil.which("apt-get"):
        subprocess.run(["apt-get", "install", "-y", "-q", "python3-ezdxf"], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            import ezdxf
            return ezdxf
        except ImportError:
            pass
    return None


def polylines(doc):
    """Each drawn entity as a list of (x, y) points along it."""
    out = []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            out.append([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
        elif kind in ("ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "SPLINE", "ELLIPSE"):
            out.append([(p.x, p.y) for p in e.flattening(0.0005)] if kind != "LWPOLYLINE"
                       else [(p[0], p[1]) for p in e.get_points("xy")])
        else:
            raise SystemExit("unexpected entity %s" % kind)
    return out


def without_centre_line(lines):
    """The centre line is the one line on the axis that reaches past everything else."""
    xs = [x for line in lines for x, _ in line]
    span = max(xs) - min(xs)
    kept = [l for l in lines
            if not (len(l) == 2 and abs(l[0][1]) < 1e-9 and abs(l[1][1]) < 1e-9 and abs(l[1][0] - l[0][0]) >= span - 1e-6)]
    if len(kept) != len(lines) - 1:
        raise SystemExit("no single centre line (%d of %d lines left)" % (len(kept), len(lines)))
    return kept


# Ends closer than this are one point (the file's coordinates are rounded); --gap sets it.
TOLERANCE = 1e-3


def same(p, q):
    return abs(p[0] - q[0]) <= TOLERANCE and abs(p[1] - q[1]) <= TOLERANCE


def loops(lines):
    """Chains the pieces end to end; every chain must close."""
    pending = [list(l) for l in lines]
    result = []
    while pending:
        chain = pending.pop()
        while not same(chain[0], chain[-1]):
            end = chain[-1]
            for i, piece in enumerate(pending):
                if same(piece[0], end):
                    chain += piece[1:]
                elif same(piece[-1], end):
                    chain += piece[-2::-1]
                else:
                    continue
                pending.pop(i)
                break
            else:
                raise SystemExit("open profile: nothing continues at (%g, %g)" % tuple(end))
        result.append(chain)
    return result


def moment_of_abs_y(loop):
    """The integral of |y| over the loop's inside, by Green's theorem: the loop integral of
    -y|y|/2 dx (Simpson's rule on each piece, exact for straight pieces off the axis)."""
    total = 0.0
    for (x0, y0), (x1, y1) in zip(loop, loop[1:]):
        f = lambda y: -y * abs(y) / 2
        ym = (y0 + y1) / 2
        total += (x1 - x0) * (f(y0) + 4 * f(ym) + f(y1)) / 6
    return total


def arc_mid_direction(arc):
    """The direction from the arc's centre to its mid-point, in degrees."""
    sweep = (arc.dxf.end_angle - arc.dxf.start_angle) % 360
    return arc.dxf.start_angle + sweep / 2


def fillets_drawn(doc, fillets):
    """The fillets' arcs as the drawing has them; False (with what was wrong printed) when
    an arc is missing, extra or rounds the wrong corner."""
    arcs = [e for e in doc.modelspace() if e.dxftype() == "ARC"]
    wanted = fillets + [(cx, -cy, dx, -dy) for cx, cy, dx, dy in fillets]
    if len(arcs) != len(wanted):
        print("%d arcs drawn, %d fillets wanted" % (len(arcs), len(wanted)))
        return False
    for cx, cy, dx, dy in wanted:
        about = [a for a in arcs if math.hypot(a.dxf.center.x - cx, a.dxf.center.y - cy) <= TOLERANCE]
        if len(about) != 1:
            print("%d arcs about (%g, %g)" % (len(about), cx, cy))
            return False
        off = (arc_mid_direction(about[0]) - math.degrees(math.atan2(dy, dx))) % 360
        if min(off, 360 - off) > 45:
            print("the arc about (%g, %g) from %g to %g degrees does not round the corner towards (%g, %g)"
                  % (cx, cy, about[0].dxf.start_angle, about[0].dxf.end_angle, dx, dy))
            return False
    return True


def main():
    ezdxf = import_ezdxf()
    if ezdxf is None:
        print("ezdxf is not installed")
        return 77
    global TOLERANCE
    args = sys.argv[1:]
    if args and args[0].startswith("--gap="):
        TOLERANCE = float(args.pop(0)[len("--gap="):])
    path, expected = args[0], float(args[1])
    fillets = [tuple(float(v) for v in a.split(",")) for a in args[2:]]
    doc = ezdxf.readfile(path)
    if not fillets_drawn(doc, fillets):
        return 1
    pieces = without_centre_line(polylines(doc))
    # the profile above the axis and its mirror image below it, each closed on its own
    halves = [[p for p in pieces if all(y >= -TOLERANCE for _, y in p)],
              [p for p in pieces if all(y <= TOLERANCE for _, y in p)]]
    on_axis = [p for p in pieces if all(abs(y) <= TOLERANCE for _, y in p)]
    if len(on_axis) != 2 or sum(len(h) for h in halves) != len(pieces) + 2:
        print("not one axis line for each half, or pieces cross the axis")
        return 1
    # each half closes along its own copy of the axis line
    halves = [[p for p in halves[0] if p is not on_axis[1]], [p for p in halves[1] if p is not on_axis[0]]]
    volumes = [2 * math.pi * abs(sum(moment_of_abs_y(l) for l in loops(h))) for h in halves]
    print("revolved volume %.1f mm3 (mirror %.1f), stock %.1f mm3" % (volumes[0], volumes[1], expected))
    return 0 if all(abs(v - expected) <= 0.0001 * expected for v in volumes) else 1

if __name__ == "__main__":
    sys.exit(main())
