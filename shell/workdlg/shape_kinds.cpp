// The chooser's table of shape kinds, in the order of its buttons.
#include "workdlg/shape_kinds.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kWidth = L"Width (X)";
constexpr const wchar_t* kDepth = L"Depth (Y)";
constexpr const wchar_t* kHeight = L"Height";
constexpr const wchar_t* kOuter = L"Outer diameter";
constexpr const wchar_t* kInner = L"Inner diameter";
constexpr const wchar_t* kBottom = L"Bottom diameter";
constexpr const wchar_t* kTop = L"Top diameter";
constexpr const wchar_t* kCorners = L"Number of corners";
constexpr const wchar_t* kAngle = L"Turn of the corners (degrees)";
constexpr const wchar_t* kInnerCorners = L"Corners of the inner contour (0 round)";
constexpr const wchar_t* kInnerAngle = L"Turn of the inner corners (degrees)";

constexpr TxShapeValue kBox[] = {{L"W", kWidth, 100.0, 0, false}, {L"D", kDepth, 100.0, 1, false},
                                 {L"H", kHeight, 100.0, 4, false}};
constexpr TxShapeValue kCylinder[] = {{L"D", kOuter, 100.0, 1, false}, {L"L", kHeight, 100.0, 5, false}};
constexpr TxShapeValue kCylinderEx[] = {{L"D1", kOuter, 100.0, 1, false}, {L"D2", kInner, 50.0, 2, false},
                                        {L"L", kHeight, 100.0, 5, false}, {L"Ni", kInnerCorners, 0.0, 10, true},
                                        {L"Ai", kInnerAngle, 0.0, 11, false}};
constexpr TxShapeValue kPrism[] = {{L"D", kOuter, 100.0, 1, false}, {L"L", kHeight, 100.0, 5, false},
                                   {L"N", kCorners, 6.0, 8, true}, {L"A", kAngle, 0.0, 9, false}};
constexpr TxShapeValue kPrismEx[] = {{L"D1", kOuter, 100.0, 1, false},     {L"D2", kInner, 50.0, 2, false},
                                     {L"L", kHeight, 100.0, 5, false},     {L"N", kCorners, 6.0, 8, true},
                                     {L"A", kAngle, 0.0, 9, false},        {L"Ni", kInnerCorners, 0.0, 10, true},
                                     {L"Ai", kInnerAngle, 0.0, 11, false}};
constexpr TxShapeValue kCone[] = {{L"D1", kBottom, 100.0, 1, false}, {L"D2", kTop, 50.0, 2, false},
                                  {L"L", kHeight, 100.0, 5, false}};
constexpr TxShapeValue kConeEx[] = {{L"D1", kBottom, 100.0, 1, false},   {L"D2", kTop, 80.0, 2, false},
                                    {L"D3", kInner, 50.0, 3, false},     {L"L", kHeight, 100.0, 5, false},
                                    {L"Ni", kInnerCorners, 0.0, 10, true}, {L"Ai", kInnerAngle, 0.0, 11, false}};
constexpr TxShapeValue kPyramid[] = {{L"D1", kBottom, 100.0, 1, false}, {L"D2", kTop, 80.0, 2, false},
                                     {L"L", kHeight, 100.0, 5, false},  {L"N", kCorners, 6.0, 8, true},
                                     {L"A", kAngle, 0.0, 9, false}};
constexpr TxShapeValue kPyramidEx[] = {{L"D1", kBottom, 100.0, 1, false},    {L"D2", kTop, 80.0, 2, false},
                                       {L"D3", kInner, 50.0, 3, false},      {L"L", kHeight, 100.0, 5, false},
                                       {L"N", kCorners, 6.0, 8, true},       {L"A", kAngle, 0.0, 9, false},
                                       {L"Ni", kInnerCorners, 0.0, 10, true}, {L"Ai", kInnerAngle, 0.0, 11, false}};
constexpr TxShapeValue kFillet[] = {{L"D", kOuter, 100.0, 1, false}, {L"R", L"Fillet radius", 40.0, 12, false}};
constexpr TxShapeValue kFilletEx[] = {{L"D1", kOuter, 100.0, 1, false},
                                      {L"R", L"Fillet radius", 40.0, 12, false},
                                      {L"D2", kInner, 10.0, 2, false},
                                      {L"Ni", kInnerCorners, 0.0, 10, true},
                                      {L"Ai", kInnerAngle, 0.0, 11, false}};

constexpr TxShapeKind kKinds[] = {
    {1452, 8451, L"Box", kBox, 0},
    {1453, 8706, L"Cylinder", kCylinder, 0},
    {1454, 8964, L"Cylinder with a bore", kCylinderEx, 0},
    {1455, 9732, L"Prism", kPrism, 0},
    {1456, 9991, L"Prism with a bore", kPrismEx, 0},
    {1457, 9219, L"Cone", kCone, 0},
    {1458, 9478, L"Cone with a bore", kConeEx, 0},
    {1459, 10245, L"Pyramid", kPyramid, 0},
    {1460, 10504, L"Pyramid with a bore", kPyramidEx, 0},
    {1461, 10754, L"Filleted block", kFillet, 0},
    {1462, 11013, L"Filleted block with a bore", kFilletEx, 0},
    {1463, 11904, L"STL", {}, 8},
    {1464, 12160, L"RVL", {}, 9},
    {1465, 12416, L"DXF", {}, 12},
    {1466, 12672, L"SWP", {}, 11},
    {1467, 12928, L"IGES", {}, 10},
    {1468, 13440, L"STEP", {}, 32},
};

} // namespace

std::span<const TxShapeKind> TxShapeKinds() { return kKinds; }

const TxShapeKind* TxFindShapeKind(int32_t code)
{
    const auto found = std::find_if(std::begin(kKinds), std::end(kKinds), [code](const TxShapeKind& k) { return k.code == code; });
    return found == std::end(kKinds) ? nullptr : &*found;
}
