// A milling-tool record with the dimensions a tool line would give it, for the tool-solid
// and swept-volume tests.
#pragma once
#include "txl_tool.h"

inline tagToolList MillingTool(int kind, double dia, double length, double edge)
{
    tagToolList t;
    t.letter = L'T';
    t.kind = kind;
    t.dia = dia;
    t.length = length;
    t.edgeLength = edge;
    t.shankDia = dia;
    t.cutColor = 140;
    return t;
}
