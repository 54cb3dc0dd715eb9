// Inside the work-and-jig definitions: the four sections and the list operations the
// sample file shares with the exported functions.
#pragma once
#include "txl_cwj.h"

namespace txl::cwj {

enum class Section { Stock, Chuck, Jaw, Jig };

tagCwjDef** ListOf(tagWorkJig* set, Section section);
tagCwjDef* cwjListFind(tagCwjDef* list, wchar_t* id, long length);
tagCwjDef* PutFront(tagCwjDef** list, const tagCwjDef* definition);
tagCwjDef* PutStock(tagWorkJig* set, const tagCwjDef* definition);
long Erase(tagCwjDef** list, tagCwjDef* definition, bool withGroup);
void FreeList(tagCwjDef* list);

// Values a definition of the code keeps in the file: its count, and one more for the
// shapes whose builder reads a value the count leaves out.
int StoredValueCount(int32_t code);

} // namespace txl::cwj
