// The editable outline of a user-defined tool profile: a closed ring of line and arc
// edges in one coordinate plane, with OpenGL drawing and pick names for the tool dialogs,
// and conversion to and from profile pieces.
#pragma once
#include <string>
#include <vector>

#include "sl_types.h"
#include "txl_types.h"

// Keeps a profile as edges that each store just their end point and start where the previous edge
// ends, so a moved vertex reshapes two edges. CTxOutlines addresses the edges by index, while the
// edges reach their neighbours through their own links. Lines and arcs differ behind the virtual
// calls of CTxEdge, and code that needs the concrete kind gets it through a visitor.
class CTxLine;
class CTxArc;

class TXL_API CTxEdgeVisitor {
public:
    virtual ~CTxEdgeVisitor() = default;
    virtual void VisitArc(CTxArc* arc) = 0;
    virtual void VisitLine(CTxLine* line) = 0;
};

// One edge: from the previous edge's vertex to its own. Neighbours are not owned.
class TXL_API CTxEdge {
public:
    enum DRAWELM { DRAW_CURVE = 1, DRAW_VERTEX = 2, DRAW_ALL = 3 };

    // Update is pure virtual here and cannot reach the derived class from this constructor, so
    // Link has to follow once the object is complete.
    CTxEdge(const txpos& point, CTxEdge* prev, CTxEdge* next);
    // A copied edge would point at neighbours that do not point back to it.
    CTxEdge(const CTxEdge&) = delete;
    CTxEdge& operator=(const CTxEdge&) = delete;
    // Unlinks the edge; its neighbours are joined and the next one updated.
    virtual ~CTxEdge();

    virtual txpos GetVertex() const { return vertex; }
    virtual void Draw(int elements) const = 0;
    virtual void DrawSelection(int elements) const = 0;
    virtual txpos GetMin() const { return minPos; }
    virtual txpos GetMax() const { return maxPos; }
    virtual void UpdateMinMax();
    virtual void SetX(double x);
    virtual void SetY(double y);
    virtual void SetZ(double z);
    virtual void SetVertex(const txpos& point);
    // Answers for edges without a radius: callers can ask through the base class without a cast,
    // and on false GetRadius leaves the caller's variable untouched.
    virtual bool SetRadius(double) { return false; }
    virtual bool IsLine() const { return false; }
    virtual bool GetRadius(double&) const { return false; }
    virtual bool IsArc() const { return false; }
    virtual std::wstring GetPropertyString() const { return {}; }
    virtual void Update() = 0;
    virtual void Translate(const txpos& offset);
    virtual void Accept(CTxEdgeVisitor&) {}

    // Links the edge between its neighbours and updates both (called once after making).
    void Link();
    CTxEdge* Next() const { return next; }
    CTxEdge* Prev() const { return prev; }

protected:
    void Moved();

    // The end point. The start is not stored but read from the previous edge, so changing this
    // also changes where the next edge begins.
    txpos vertex;
    CTxEdge* next;
    CTxEdge* prev;
    txpos minPos{};
    txpos maxPos{};
};

class TXL_API CTxLine : public CTxEdge {
public:
    using CTxEdge::CTxEdge;
    void Draw(int elements) const override;
    void DrawSelection(int elements) const override;
    bool IsLine() const override { return true; }
    std::wstring GetPropertyString() const override;
    void Update() override { UpdateMinMax(); }
    void Accept(CTxEdgeVisitor& visitor) override { visitor.VisitLine(this); }

private:
    double lineAngle = 0.0;
};

// The counter-clockwise shorter arc (from +X towards +Z) from the previous vertex; a
// radius shorter than half the chord becomes a half circle.
class TXL_API CTxArc : public CTxEdge {
public:
    CTxArc(const txpos& point, CTxEdge* prev, CTxEdge* next, double radius);
    void Draw(int elements) const override;
    void DrawSelection(int elements) const override;
    // The two end points do not bound an arc. From (0, 0) to x 10 at z 0 with radius 5, it runs
    // from 180 through 270 to 360 degrees and reaches z -5.
    void UpdateMinMax() override;
    bool SetRadius(double r) override;
    bool GetRadius(double& r) const override;
    bool IsArc() const override { return true; }
    std::wstring GetPropertyString() const override;
    void Update() override;
    void Accept(CTxEdgeVisitor& visitor) override { visitor.VisitArc(this); }
    txpos GetCenter() const { return center; }
    // A reference to the arc's own list: copy it if it must outlive the arc or a later change to
    // it.
    const std::vector<txpos>& GetPoints() const { return points; }
    double GetStartAngle() const { return startAngle; }
    double GetEndAngle() const { return endAngle; }

private:
    void DrawCurve() const;
    txpos StartPoint() const;

    double startAngle = 0.0, endAngle = 0.0;
    double startDeg = 0.0, endDeg = 0.0;
    double radius;
    // The least radius that can join both ends: with ends 10 apart it is 5, so a radius of 3 gives
    // the half circle of 5.
    double halfChord = 0.0;
    txpos center{};
    int32_t divisions = 72;
    std::vector<txpos> points;
};

class TXL_API CTxEdgeUdefpConverter : public CTxEdgeVisitor {
public:
    void VisitArc(CTxArc* arc) override;
    void VisitLine(CTxLine* line) override;
    // The visits return nothing; their result is collected here, so read it after the last visit.
    std::vector<udefparam> pieces;
};

class TXL_API CTxOutlines {
public:
    enum OL_PLANE { PLANE_YZ = 1, PLANE_XZ = 2, PLANE_XY = 3 };

    explicit CTxOutlines(int plane = PLANE_XZ);
    // A memberwise copy would leave two outlines holding the same edge objects, and edges cannot
    // be copied themselves.
    CTxOutlines(const CTxOutlines& other);
    CTxOutlines& operator=(const CTxOutlines& other);
    virtual ~CTxOutlines();

    void PushEdge(const txpos& point, double r);
    void PushEdge(unsigned index, const txpos& point, double r);
    void PushArc(const txpos& point, double r);
    void PushArc(unsigned index, const txpos& point, double r);
    bool SetLine(unsigned index);
    bool SetArc(unsigned index, double r);
    // Unlike SetArc, this takes the radius by non-const reference: pass a variable, and do not
    // count on it keeping its value.
    bool SetArcRadius(unsigned index, double& r);
    bool SetFillet(unsigned index, double r);
    bool SetChamfer() { return false; }
    void DeleteEdge(unsigned index);
    void Clear();
    // Unsigned like the indices: on an empty outline, count minus 1 wraps to 4294967295, so test
    // for zero first.
    unsigned GetCount() const { return static_cast<unsigned>(edges.size()); }
    bool GetVertex(unsigned index, txpos& point) const;
    bool SetVertex(unsigned index, const txpos& point);
    bool SetVertex(unsigned index, const double* x, const double* y, const double* z);
    bool GetArcRadius(unsigned index, double& r) const;
    bool GetPropertyString(std::wstring& text, unsigned index, int elements) const;
    void Translate(const txpos& offset);
    // Turns about the origin, not the outline's middle: in the XZ plane a half turn takes a vertex
    // at x 10 to x -10.
    void Rotate(double angle) { Rotate(angle, txpos{0.0, 0.0, 0.0}); }
    void Rotate(double angle, const txpos& centre);
    void Set(const std::vector<udefparam>& pieces);
    void GetUdefParamLine(std::vector<udefparam>& pieces) const;
    // Zeros for an empty outline.
    txpos GetMin() const;
    // Zeros can also be a real corner, so use GetCount to tell an empty outline.
    txpos GetMax() const;
    void SetHighLightLineWidth(float width) { highlightLineWidth = width; }
    void SetHighLightPointSize(float size) { highlightPointSize = size; }

    // OpenGL drawing needs a context current on the calling thread.
    void Draw(int elements) const;
    void DrawSelection(int elements) const;
    void DrawEdge(unsigned index, int elements, bool highlight) const;

private:
    txpos Project(txpos point) const;
    void Insert(unsigned index, const txpos& point, double r, bool arc);
    void UpdateAll();

    // In ring order, the same order as the prev and next links, so both must change together. With
    // three edges, edge 0 runs from the vertex of edge 2 to its own.
    std::vector<CTxEdge*> edges;
    int plane;
    float highlightLineWidth = 5.0f;
    float highlightPointSize = 10.0f;
};
