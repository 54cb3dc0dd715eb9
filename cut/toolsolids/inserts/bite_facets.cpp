// The facet solids of a placed insert tool.
#include "toolsolids/inserts/bite_build.h"

namespace txl {

long BiteBuildFacets(BiteBuild&) { return 0; }

} // namespace txl
