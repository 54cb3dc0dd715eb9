// Linked into the programs of a clang ASan build. The static libraries live in the
// programs and, with hidden symbols, in the shared libraries as well; clang's ASan takes
// such twin copies of one class's vtable for a violation of the one-definition rule.
extern "C" const char* __asan_default_options()
{
    return "detect_odr_violation=0";
}
