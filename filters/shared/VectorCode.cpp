#include "filters/shared/VectorCode.h"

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
#if TW_VECTOR_AVX2
    {
        static const bool has = __builtin_cpu_supports("avx2");
        return has;
    }
#else
        return false;
#endif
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
