// Shared helpers of the facet sources: normal packing, running boxes and polygon release.
#include <cstdlib>

#include "facet_internal.h"

namespace slfacet {

void PackNormal(txpos normal, tagNrm8s* record)
{
    // Truncation toward zero keeps a packed unit normal inside the byte range.
    record->x = static_cast<int8_t>(normal.x * 127.0);
    record->y = static_cast<int8_t>(normal.y * 127.0);
    record->z = static_cast<int8_t>(normal.z * 127.0);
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
