// Mesa's software rasteriser keeps per-context blocks of the feedback and selection
// paths past the context's destruction; the leak checker is told to pass over them, and
// only them, so that the views' own allocations stay checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n";
}
