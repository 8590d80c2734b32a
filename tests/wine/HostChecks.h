// Checks that the calls of xFilter a ClipHost made since the last check left nothing behind in
// the stand-in heap (ClipHost::HostFaults).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/host/ClipHost.h"

inline testing::AssertionResult CallsLeftNothing(ClipHost& host)
{
    const std::vector<std::string> faults = host.TakeHostFaults();
    if (faults.empty())
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    for (const std::string& f : faults)
        failure << f << "\n";
    return failure;
}
