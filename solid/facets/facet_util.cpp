// Shared helpers of the facet sources: normal packing, running boxes and polygon release.
#include <cstdlib>
#include <limits>

#include "facets/facet_internal.h"
#include "sl_box.h"
#include "sl_text_items.h"

namespace slfacet {

// Packs and unpacks facet normals, grows bounding boxes, reads numbers from text items and frees
// polygon memory. The helpers do not depend on one another, except that freeing a list frees its
// polygons one by one. The one state kept between calls is the static release pointer here, null
// until a caller assigns it through the returned reference.
TreeRelease& TreeReleaseSlot()
{
    static TreeRelease release = nullptr;
    return release;
}

void PackNormal(txpos normal, tagNrm8s* record)
{
    const tagNrm8s packed = slFPos3ToNrm8(normal);
    record->x = packed.x, record->y = packed.y, record->z = packed.z;
}

txpos UnpackNormal(const tagNrm8s& record)
{
    return slNrm8ToFPos3(record);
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

double ItemNumber(tagSLitem& item)
{
    const wchar_t* t = item.text;
    if (*t == L'+' || *t == L'-')
        ++t;
    if (*t == L'.')
        ++t;
    // After at most one sign and one point a digit must follow: "-.5" reaches the scanner, while
    // "inf" or an empty item gives NaN.
    if (!(*t >= L'0' && *t <= L'9'))
        return std::numeric_limits<double>::quiet_NaN();
    slSetScanCursor(item.text);
    return slScanDouble();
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
        // The link is read first because FreePolygon releases the node that holds it.
        tagfacetlist* next = list->next;
        FreePolygon(list);
        list = next;
    }
}

} // namespace slfacet
