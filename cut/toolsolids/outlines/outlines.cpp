// The editable profile outline: a ring of edges with insertion, replacement, fillets,
// transforms, piece conversion and drawing.
#include <GL/gl.h>
#include <cmath>
#include <new>

#include "sl_vec.h"
#include "txl_outlines.h"
#include "tx_math.h"

namespace {

constexpr double kTiny = 1e-10;

// A zero vector comes back unchanged instead of being divided by zero.
txpos Unit(const txpos& v)
{
    const double l2 = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(l2 - 1.0) <= kTiny || l2 == 0.0)
        return v;
    const double l = std::sqrt(l2);
    return {v.x / l, v.y / l, v.z / l};
}

} // namespace

CTxOutlines::CTxOutlines(int p) : plane(p) {}

CTxOutlines::CTxOutlines(const CTxOutlines& other) : plane(other.plane)
{
    *this = other;
}

// Edges are rebuilt one by one so that their links lead into this outline's own ring. PushArc
// keeps an arc an arc even with a tiny radius, which PushEdge would turn into a line.
CTxOutlines& CTxOutlines::operator=(const CTxOutlines& other)
{
    if (this == &other)
        return *this;
    Clear();
    plane = other.plane;
    highlightLineWidth = other.highlightLineWidth;
    highlightPointSize = other.highlightPointSize;
    for (const CTxEdge* e : other.edges) {
        double r = 0.0;
        if (e->GetRadius(r))
            PushArc(e->GetVertex(), r);
        else
            PushEdge(e->GetVertex(), 0.0);
    }
    return *this;
}

CTxOutlines::~CTxOutlines() { Clear(); }

txpos CTxOutlines::Project(txpos p) const
{
    if (plane == PLANE_YZ)
        p.x = 0;
    else if (plane == PLANE_XZ)
        p.y = 0;
    else
        p.z = 0;
    return p;
}

// The vector owns the edges, and their links repeat its order as a ring. With four edges, index 4
// and index 0 both link between edge 3 and edge 0 and differ just in the vector position. An index
// past the end appends. If an arc cannot be allocated a line takes its place; if that fails too,
// nothing is added.
void CTxOutlines::Insert(unsigned index, const txpos& point, double r, bool arc)
{
    if (index > edges.size())
        index = static_cast<unsigned>(edges.size());
    const size_t n = edges.size();
    CTxEdge* prev = n == 0 ? nullptr : edges[(index + n - 1) % n];
    CTxEdge* next = n == 0 ? nullptr : edges[index % n];
    const txpos p = Project(point);
    CTxEdge* edge = arc ? static_cast<CTxEdge*>(new (std::nothrow) CTxArc(p, prev, next, r))
                        : static_cast<CTxEdge*>(new (std::nothrow) CTxLine(p, prev, next));
    if (!edge && arc)
        edge = new (std::nothrow) CTxLine(p, prev, next);
    if (!edge)
        return;
    edges.insert(edges.begin() + index, edge);
    edge->Link();
}

void CTxOutlines::PushEdge(const txpos& point, double r)
{
    Insert(GetCount(), point, r, std::fabs(r) >= kTiny);
}

void CTxOutlines::PushEdge(unsigned index, const txpos& point, double r)
{
    Insert(index, point, r, std::fabs(r) >= kTiny);
}

void CTxOutlines::PushArc(const txpos& point, double r) { Insert(GetCount(), point, r, true); }
void CTxOutlines::PushArc(unsigned index, const txpos& point, double r) { Insert(index, point, r, true); }

// Replaces the edge at the same index; the vertex is copied first because DeleteEdge frees the
// edge.
bool CTxOutlines::SetLine(unsigned index)
{
    if (index >= edges.size())
        return false;
    if (edges[index]->IsLine())
        return true;
    const txpos v = edges[index]->GetVertex();
    DeleteEdge(index);
    Insert(index, v, 0.0, false);
    return true;
}

// An edge that is already an arc keeps its radius here; SetArcRadius is the one that changes it.
bool CTxOutlines::SetArc(unsigned index, double r)
{
    if (index >= edges.size())
        return false;
    if (edges[index]->IsArc())
        return true;
    const txpos v = edges[index]->GetVertex();
    DeleteEdge(index);
    Insert(index, v, r, true);
    return true;
}

// Switches the edge type as needed: an arc with radius 0 becomes a line, a line with a positive
// radius becomes an arc, and a line with radius 0 is refused.
bool CTxOutlines::SetArcRadius(unsigned index, double& r)
{
    if (index >= edges.size())
        return false;
    const double R = std::fabs(r);
    CTxEdge* e = edges[index];
    if (e->IsArc()) {
        if (R <= kTiny)
            return SetLine(index);
        double current = 0.0;
        e->GetRadius(current);
        if (std::fabs(R - current) > kTiny)
            e->SetRadius(R);
        return true;
    }
    return R > kTiny ? SetArc(index, R) : false;
}

// Rounds the corner at edge a's vertex: that vertex is pulled back to the first tangent point and
// an arc to the second is inserted after it. Both edges meeting there must be lines. For a right
// angle and r = 2 the half angle is 45 degrees and both tangent points lie 2 from the corner.
bool CTxOutlines::SetFillet(unsigned a, double r)
{
    const size_t n = edges.size();
    if (a >= n || n < 3)
        return false;
    CTxEdge* before = edges[(a + n - 1) % n];
    CTxEdge* corner = edges[a];
    CTxEdge* after = edges[(a + 1) % n];
    if (!corner->IsLine() || !after->IsLine())
        return false;
    const txpos v = corner->GetVertex(), p = before->GetVertex(), q = after->GetVertex();
    const txpos u1 = Unit(slvec::Sub(p, v)), u2 = Unit(slvec::Sub(q, v));
    // Rounding may push the product just past 1, where acos gives NaN.
    const double dot = std::fmax(-1.0, std::fmin(1.0, u1.x * u2.x + u1.y * u2.y + u1.z * u2.z));
    const double h = std::acos(dot) / 2;
    if (!(std::sin(h) > kTiny))
        return false;
    const double t = r / std::sin(h) * std::cos(h);
    // The tangent points must lie on the two lines. The negated comparisons also refuse a NaN
    // distance.
    if (!(t <= slvec::Length(slvec::Sub(p, v))) || !(t <= slvec::Length(slvec::Sub(q, v))))
        return false;
    corner->SetVertex({v.x + t * u1.x, v.y + t * u1.y, v.z + t * u1.z});
    PushEdge(a + 1, {v.x + t * u2.x, v.y + t * u2.y, v.z + t * u2.z}, r);
    return true;
}

// The destructor relinks and updates the neighbours, so it has to run while they still exist;
// erase then closes the gap in the vector.
void CTxOutlines::DeleteEdge(unsigned index)
{
    if (index >= edges.size())
        return;
    delete edges[index];
    edges.erase(edges.begin() + index);
}

void CTxOutlines::Clear()
{
    while (!edges.empty())
        DeleteEdge(GetCount() - 1);
}

bool CTxOutlines::GetVertex(unsigned index, txpos& point) const
{
    if (index >= edges.size())
        return false;
    point = edges[index]->GetVertex();
    return true;
}

bool CTxOutlines::SetVertex(unsigned index, const txpos& point)
{
    if (index >= edges.size())
        return false;
    edges[index]->SetVertex(Project(point));
    return true;
}

// A null pointer keeps that coordinate as it is.
bool CTxOutlines::SetVertex(unsigned index, const double* x, const double* y, const double* z)
{
    if (index >= edges.size())
        return false;
    txpos v = edges[index]->GetVertex();
    if (x)
        v.x = *x;
    if (y)
        v.y = *y;
    if (z)
        v.z = *z;
    return SetVertex(index, v);
}

bool CTxOutlines::GetArcRadius(unsigned index, double& r) const
{
    return index < edges.size() && edges[index]->GetRadius(r);
}

bool CTxOutlines::GetPropertyString(std::wstring& text, unsigned index, int) const
{
    if (index >= edges.size())
        return false;
    text = edges[index]->GetPropertyString();
    return true;
}

void CTxOutlines::UpdateAll()
{
    for (CTxEdge* e : edges)
        e->Update();
}

// All vertices move before any edge is recomputed, so no arc is computed from a chord with just
// one end moved.
void CTxOutlines::Translate(const txpos& offset)
{
    for (CTxEdge* e : edges)
        e->Translate(offset);
    UpdateAll();
}

// Turns about c within the outline's plane, angle in degrees. In the XZ plane 90 degrees takes (1,
// 0, 0) to (0, 0, -1). Each vertex is moved by its difference through Translate, which leaves
// updating to the end.
void CTxOutlines::Rotate(double angle, const txpos& c)
{
    const double a = angle * kPi / 180, cs = std::cos(a), sn = std::sin(a);
    for (CTxEdge* e : edges) {
        txpos v = slvec::Sub(e->GetVertex(), c);
        if (plane == PLANE_YZ)
            v = {v.x, v.y * cs - v.z * sn, v.y * sn + v.z * cs};
        else if (plane == PLANE_XZ)
            v = {v.x * cs + v.z * sn, v.y, -v.x * sn + v.z * cs};
        else
            v = {v.x * cs - v.y * sn, v.x * sn + v.y * cs, v.z};
        e->Translate(slvec::Sub({v.x + c.x, v.y + c.y, v.z + c.z}, e->GetVertex()));
    }
    UpdateAll();
}

// Appends to the edges already there. A piece's y is the outline's z.
void CTxOutlines::Set(const std::vector<udefparam>& pieces)
{
    for (const udefparam& p : pieces)
        PushEdge({p.x, 0.0, p.y}, p.arc ? p.radius : 0.0);
}

void CTxOutlines::GetUdefParamLine(std::vector<udefparam>& pieces) const
{
    CTxEdgeUdefpConverter converter;
    for (CTxEdge* e : edges)
        e->Accept(converter);
    pieces = converter.pieces;
}

txpos CTxOutlines::GetMin() const
{
    if (edges.empty())
        return {0, 0, 0};
    // Starting from an edge rather than from zero keeps the origin out of the box.
    txpos m = edges.front()->GetMin();
    for (const CTxEdge* e : edges) {
        const txpos p = e->GetMin();
        m = {std::fmin(m.x, p.x), std::fmin(m.y, p.y), std::fmin(m.z, p.z)};
    }
    return m;
}

txpos CTxOutlines::GetMax() const
{
    if (edges.empty())
        return {0, 0, 0};
    txpos m = edges.front()->GetMax();
    for (const CTxEdge* e : edges) {
        const txpos p = e->GetMax();
        m = {std::fmax(m.x, p.x), std::fmax(m.y, p.y), std::fmax(m.z, p.z)};
    }
    return m;
}

void CTxOutlines::Draw(int elements) const
{
    glLineWidth(1.0f);
    glPointSize(3.0f);
    for (const CTxEdge* e : edges) {
        // Set again for each edge, since an arc leaves the colour changed.
        glColor3ub(255, 255, 255);
        e->Draw(elements);
    }
}

// glLoadName replaces the top of the name stack, so the caller must have pushed an entry. A hit
// then carries the edge index followed by 1 for the curve or 2 for the vertex.
void CTxOutlines::DrawSelection(int elements) const
{
    for (size_t i = 0; i < edges.size(); ++i) {
        glLoadName(static_cast<GLuint>(i));
        edges[i]->DrawSelection(elements);
    }
}

void CTxOutlines::DrawEdge(unsigned index, int elements, bool highlight) const
{
    if (index >= edges.size())
        return;
    glLineWidth(highlight ? highlightLineWidth : 1.0f);
    glPointSize(highlight ? highlightPointSize : 3.0f);
    if (highlight)
        glColor3ub(255, 255, 0);
    else
        glColor3ub(255, 255, 255);
    edges[index]->Draw(elements);
}
