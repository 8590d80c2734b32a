// Helpers of the record tests: a stand-in heap (whose blocks move on every resize and whose
// resizes can fail) with handles made from bytes, and a table form of the upgrade checks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "host/RecordLayout.h"
#include "host/RecordUpgrade.h"
#include "standin/core/StandinHeap.h"

namespace recordtest {

template <typename T>
T Read(const std::vector<uint8_t>& b, size_t at)
{
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

inline std::vector<uint8_t> NewBytes(const RecordLayout& layout)
{
    std::vector<uint8_t> b(size_t(layout.size), 0);
    layout.makeNew(b.data());
    return b;
}

class RecordTest : public testing::Test {
public:
    void SetUp() override { heap.Install(); mem = StandinHeap::Services(); }

    MemHandle Store(const std::vector<uint8_t>& bytes)
    {
        MemHandle h = mem.newHandle(int32_t(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }
    std::vector<uint8_t> Bytes(MemHandle h)
    {
        const int32_t n = mem.getHandleSize(h);
        return std::vector<uint8_t>(*h, *h + n);
    }

    StandinHeap heap;
    HostMemory mem{};
};

// An older record, its bytes beyond the old length, and what the upgrade must leave there.
struct UpgradeCase {
    const char* what;
    const RecordLayout* layout;
    int32_t version, storedSize;
    // offsets of int32 fields that the fill writes, with their values
    std::vector<std::pair<size_t, int32_t>> int32s;
    std::vector<size_t> zeroBytes;
};

// Upgrades each case's old record (stamped and not) and checks the bytes that the old version
// lacks afterwards; the old bytes stay.
inline void CheckUpgrades(const HostMemory& mem, RecordTest& t, const std::vector<UpgradeCase>& cases)
{
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> old(size_t(c.storedSize));
        for (size_t i = 0; i < old.size(); ++i)
            old[i] = uint8_t(0x30 + i);
        std::memcpy(old.data(), &c.version, 4);
        if (c.version == 258)  // a version-258 skin record keeps its own levels
            old[82] = 200;
        for (bool stamp : {false, true}) {
            MemHandle h = t.Store(old);
            UpgradeRecord(mem, h, *c.layout, stamp);
            const std::vector<uint8_t> b = t.Bytes(h);
            ASSERT_EQ(int32_t(b.size()), c.layout->size);
            EXPECT_EQ(Read<int32_t>(b, 0), stamp ? c.layout->version : c.version);
            EXPECT_EQ(std::memcmp(b.data() + 4, old.data() + 4, old.size() - 4), 0) << "old bytes kept";
            for (const auto& f : c.int32s)
                EXPECT_EQ(Read<int32_t>(b, f.first), f.second) << "offset " << f.first;
            for (size_t at : c.zeroBytes)
                EXPECT_EQ(b[at], 0) << "byte " << at;
            mem.disposeHandle(h);
        }
    }
}

}  // namespace recordtest
