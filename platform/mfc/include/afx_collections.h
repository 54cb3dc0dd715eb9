// MFC's string and array names over the standard containers, so that the window code reads
// in the names its callers know: CString is a wide string, CArray an array that owns its
// elements (the second argument, the type elements are passed as, is MFC's and unused here),
// CStringArray an array of strings.
#pragma once
#include <string>
#include <vector>

using CString = std::wstring;

template <class Type, class ArgType = const Type&>
using CArray = std::vector<Type>;

using CStringArray = std::vector<CString>;
