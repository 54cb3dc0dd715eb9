// Loop nesting families: caller loops registered as opaque elements are sorted into a
// tree by a containment handler and walked depth-first (outer boundaries, holes, islands).
// Registrations, handlers and the walk are process-wide: one build or walk at a time.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct tagfamily {
    tagfamily* parent; // the root for top-level loops; null for the root
    tagfamily* next;   // next sibling
    tagfamily* child;  // first child
    int32_t depth;     // 0 root, 1 outermost loop, 2 inside it, ...
    void* element;     // the caller's element; null for the root
};

// Relation handler: writes 1 when first contains second, 2 when second contains first, a
// negative code to abort, anything else when neither contains the other.
using SLfamilyRelationFn = void (*)(void* first, void* second, int* result);
using SLfamilyReleaseFn = void (*)(void* element);
constexpr int kFamilyRelationHandler = 1;
constexpr int kFamilyReleaseHandler = 2;

SL_API tagfamily* slCreateFamily();
// Installs handler 1 (relation, SLfamilyRelationFn) or 2 (release, SLfamilyReleaseFn)
// cast to void (*)(); 0, or -1 for another number.
SL_API long slFamilyCallBack(int number, void (*handler)());
SL_API long slEntryFamilyElm(void* element);
// 0; -1 for a null root, nothing registered, no relation handler or an inconsistent
// tree; -6 out of memory; the handler's negative code. On success the registrations go.
SL_API long slBuildFamily(tagfamily* root);
// Drops the registrations a failed build kept: a caller that gives up on its elements
// (and frees them) calls it so that no later build asks about them.
SL_API void slDropFamilyElms();
SL_API long slInitWalkFamily(tagfamily* root);
SL_API tagfamily* slWalkFamily();
SL_API long slTermWalkFamily();
SL_API tagfamily* slDestroyFamily(tagfamily* root);
SL_API void slClearFamilyTable();
