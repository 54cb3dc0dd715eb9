// Inside the work-and-jig definitions: the four sections and the list lookup the sample
// file shares with the exported functions.
#pragma once
#include "txl_cwj.h"

namespace txl::cwj {

enum class Section { Stock, Chuck, Jaw, Jig };

tagCwjDef** ListOf(tagWorkJig* set, Section section);
tagCwjDef* cwjListFind(tagCwjDef* list, wchar_t* id, long length);

// Values a definition of the code keeps in the file: its count, and one more for the
// shapes whose builder reads a value the count leaves out.
int StoredValueCount(int32_t code);

} // namespace txl::cwj
