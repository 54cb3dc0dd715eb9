// Small wireframes for the wireframe tests: closed polygons of lines, a list owner that
// frees what it holds, and the elements of a list as a vector.
#pragma once
#include <initializer_list>
#include <vector>

#include "sl_wireframe.h"

// Owns a list through its first record.
struct WireList {
    tagWireframe* head = nullptr;
    explicit WireList(tagWireframe* h = nullptr) : head(h ? h : slCreateWireFrame()) {}
    ~WireList() { slDestroyWireFrame(head); }
    WireList(const WireList&) = delete;
    WireList& operator=(const WireList&) = delete;
    tagWireframe* operator->() const { return head; }
    tagWireframe* get() const { return head; }
};

inline std::vector<tagWireframe*> elementsOf(tagWireframe* list)
{
    std::vector<tagWireframe*> out;
    for (; list; list = list->next)
        out.push_back(list);
    return out;
}

// A list of the given elements linked in order; the first becomes the head.
inline tagWireframe* linkElements(std::initializer_list<tagWireframe*> elements)
{
    tagWireframe* head = nullptr;
    tagWireframe** link = &head;
    for (tagWireframe* w : elements) {
        *link = w;
        link = &w->next;
    }
    return head;
}

// Closed polygon of lines through the corners in order (the last joins the first).
inline tagWireframe* polygon(const std::vector<txpos>& corners)
{
    tagWireframe* head = nullptr;
    tagWireframe** link = &head;
    for (size_t i = 0; i < corners.size(); ++i) {
        *link = slBuildWireFrameLine(&corners[i], &corners[(i + 1) % corners.size()]);
        link = &(*link)->next;
    }
    return head;
}

inline tagWireframe* arc(double cx, double cy, double r, double from, double to, int32_t dir)
{
    const txpos c{cx, cy, 0};
    tagWireframe* w = slBuildWireFrameArc(&c, r, from, to);
    w->dir = dir;
    return w;
}
