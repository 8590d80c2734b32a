#include "filters/shared/VectorCode.h"

#if TW_VECTOR_AVX2
#include <cpuid.h>
#endif

bool ProcessorHasAvx2()
{
#if TW_VECTOR_AVX2
    // CPUID leaf 1: OSXSAVE and AVX; XCR0: the system saves the SSE and AVX state; leaf 7: AVX2.
    // Read directly: the compiler's own processor check reports no AVX2 inside the Win32 DLLs.
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27)) || !(c & (1u << 28)))
            return false;
        unsigned lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0u));
        return (lo & 6u) == 6u && __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 5));
    }();
    return has;
#else
    return false;
#endif
}

bool VectorCodeAvailable(VectorCode code)
{
    switch (code) {
    case VectorCode::kPlainLoop:
    case VectorCode::kFastest:
        return true;
    case VectorCode::kSse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case VectorCode::kAvx2:
        return ProcessorHasAvx2();
    }
    return false;
}

VectorCode ResolveVectorCode(VectorCode code)
{
    if (code != VectorCode::kFastest)
        return code;
    if (VectorCodeAvailable(VectorCode::kAvx2))
        return VectorCode::kAvx2;
    return VectorCodeAvailable(VectorCode::kSse2) ? VectorCode::kSse2 : VectorCode::kPlainLoop;
}
