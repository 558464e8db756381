#pragma once
// What the memory tests of the view measure with. residentKb(): the process's resident memory
// after handing freed memory back to the system. SPOOKWICK_SANITIZED is defined in a build with AddressSanitizer or LeakSanitizer, where resident
// memory measures the sanitizer's quarantine of freed memory: there the leak check speaks instead.
// fontconfig's one-off allocation is suppressed by lsan_suppressions.cpp, built into every view
// test program.

#if defined(__SANITIZE_ADDRESS__)
#define SPOOKWICK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define SPOOKWICK_SANITIZED 1
#endif
#endif
#if defined(SPOOKWICK_SANITIZED)
#include <sanitizer/lsan_interface.h>
#endif

#include <malloc.h>
#include <fstream>
#include <string>

namespace spookwick::testing {

inline long residentKb() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace spookwick::testing
