// One libFuzzer program for every target; FUZZ_TARGET names the one this run exercises.
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Set once in LLVMFuzzerInitialize before any input runs; LLVMFuzzerTestOneInput calls it with no
// null check, which relies on the exit below.
Fuzz::Target s_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *wanted = std::getenv("FUZZ_TARGET");
    // If two entries share the wanted name, the later one wins.
    for (const Fuzz::Named &t : Fuzz::kTargets)
        if (wanted && std::strcmp(wanted, t.name) == 0)
            s_target = t.run;
    if (!s_target) {
        std::fprintf(stderr, "FUZZ_TARGET must name one of:");
        for (const Fuzz::Named &t : Fuzz::kTargets)
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        // Stops before fuzzing starts, listing every valid name.
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    s_target(data, size);
    return 0;
}
