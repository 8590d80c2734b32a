// Checks that code run on a StandinHeap left nothing behind: no more live handles (than those it
// handed on to be kept), pointers or worlds than when the check began, and no misuse.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "standin/core/StandinHeap.h"

class StandinCheck {
public:
    explicit StandinCheck(StandinHeap& heap) : heap_(heap), before_(heap.Audit()) {}

    // Compares the heap with the counts at the start (or at the previous call) and starts again
    // from now.
    testing::AssertionResult LeftNothing(int32_t keptHandles = 0)
    {
        const StandinCounts now = heap_.Audit();
        const std::string left =
            DescribeUnbalanced(before_, now, keptHandles, heap_.MisuseTextSince(before_.misuses));
        before_ = now;
        if (left.empty())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << left;
    }

private:
    StandinHeap& heap_;
    StandinCounts before_;
};
