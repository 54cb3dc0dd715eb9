// Shared helpers of the facet sources: normal packing, running boxes and polygon release.
#include <cstdlib>

#include "facet_internal.h"

namespace slfacet {

namespace {

// Component times 127, truncated toward zero. A component outside [-1, 1] (a normal turned
// by a scaling matrix) is held at the byte's range, and NaN packs as 0.
int8_t PackComponent(double c)
{
    double v = c * 127.0;
    if (!(v > -128.0))
        return v < 0 ? -127 : 0;
    return static_cast<int8_t>(v < 127.0 ? v : 127.0);
}

} // namespace

void PackNormal(txpos normal, tagNrm8s* record)
{
    record->x = PackComponent(normal.x);
    record->y = PackComponent(normal.y);
    record->z = PackComponent(normal.z);
}

txpos UnpackNormal(const tagNrm8s& record)
{
    return {record.x / 127.0, record.y / 127.0, record.z / 127.0};
}

void RunningBox::Add(txpos p)
{
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
    max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
}

void FreePolygon(tagfacetlist* polygon)
{
    if (polygon == nullptr)
        return;
    std::free(polygon->vertices);
    std::free(polygon->records);
    std::free(polygon);
}

void FreePolygonList(tagfacetlist* list)
{
    while (list != nullptr) {
        tagfacetlist* next = list->next;
        FreePolygon(list);
        list = next;
    }
}

} // namespace slfacet
