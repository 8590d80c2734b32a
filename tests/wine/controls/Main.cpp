// The controls' test program: its own module holds the dialogs and pictures the tests run.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/win32/PluginEntry.h"

int main(int argc, char** argv)
{
    ghInstance = GetModuleHandleA(nullptr);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
