#!/usr/bin/python3
# Prints the LINE, ARC and CIRCLE entities of a DXF file's model space as ezdxf reads
# them, one a line in file order:
#   L x1 y1 z1 x2 y2 z2 | A cx cy cz r start_degrees end_degrees | C cx cy cz r
import sys

import ezdxf

for e in ezdxf.readfile(sys.argv[1]).modelspace():
    t = e.dxftype()
    if t == "LINE":
        s, n = e.dxf.start, e.dxf.end
        print("L %.9f %.9f %.9f %.9f %.9f %.9f" % (s.x, s.y, s.z, n.x, n.y, n.z))
    elif t == "ARC":
        c = e.dxf.center
        print("A %.9f %.9f %.9f %.9f %.9f %.9f" % (c.x, c.y, c.z, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle))
    elif t == "CIRCLE":
        c = e.dxf.center
        print("C %.9f %.9f %.9f %.9f" % (c.x, c.y, c.z, e.dxf.radius))
