// An add-in that crashes while it is loaded.
#include <csignal>
#include <cstdint>

namespace {
__attribute__((constructor)) void crashOnLoad() { std::raise(SIGSEGV); }
} // namespace

extern "C" __attribute__((visibility("default"))) int32_t TXADDINGetType() { return 0x1; }
