// Which code computes a frame pass. Every code gives the same bytes: kPlainLoop is the reference
// (the formulas as written, one value at a time); kSse2 and kAvx2 are vector loops proven equal to
// it by the tests; kFastest, what the filters use, is AVX2 where the processor has it, else SSE2.
#pragma once

enum class VectorCode { kPlainLoop, kSse2, kAvx2, kFastest };

// Whether this build and processor can run the code (kPlainLoop and kFastest always can).
bool VectorCodeAvailable(VectorCode code);
// The processor has AVX2 and the system saves its registers (false where the build has no AVX2 code).
bool ProcessorHasAvx2();
// kFastest resolved to the code it stands for here.
VectorCode ResolveVectorCode(VectorCode code);

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
// The vector loops of this file may use AVX2 in functions compiled for it.
#define TW_VECTOR_AVX2 1
#endif
