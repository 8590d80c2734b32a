/*
 * Checks the stored 58-byte parameter records of the noise reduction and dropout filters: their
 * defaults, their PiPL lists, the upgrade of an old dropout record and the copy a render reads.
 * Records pass through plain byte buffers or memory handles and are copied into a struct before
 * their fields are compared. The upgrade rewrites the block in its handle, while the render path
 * fills a separate 58-byte buffer. The last steps of the two render tests run a one-column or
 * one-pixel picture through the filter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/dropout/DropoutRecord.h"
#include "filters/noise/NoiseRecord.h"
#include "standin/core/StandinHeap.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

// Copies instead of casting the pointer, because a byte buffer need not be aligned for T. The
// buffer must hold at least sizeof(T) bytes.
template <class T>
T FromBytes(const uint8_t* bytes)
{
    T t;
    std::memcpy(&t, bytes, sizeof t);
    return t;
}

template <class T>
T NewRecord(const RecordLayout& layout)
{
    // Starts zeroed, so a byte that makeNew does not set reads as 0 in the checks.
    std::vector<uint8_t> bytes(size_t(layout.size), 0);
    layout.makeNew(bytes.data());
    return FromBytes<T>(bytes.data());
}

TEST(Records, NewRecordsAsTheDialogMakesThem)
{
    const NoiseReductionParams n = NewRecord<NoiseReductionParams>(kNoiseReductionLayout);
    // The unary plus passes a promoted copy, so EXPECT_EQ binds its reference to a temporary and
    // not to the field inside the record.
    EXPECT_EQ(+n.version, 0x100);
    EXPECT_EQ(+n.levelSens, 30);
    EXPECT_EQ(+n.edgeSens, 90);
    const DropoutParams d = NewRecord<DropoutParams>(kDropoutLayout);
    EXPECT_EQ(+d.version, 0x101);
    EXPECT_EQ(+d.whiteSens, 95);
    EXPECT_EQ(+d.blackSens, 8);
    // Both records embed the same view block and must start with the same values in it.
    for (const CompactViewFields& v : {n.view, d.view}) {
        EXPECT_EQ(+v.splitPos, 0);
        EXPECT_EQ(+v.previewFloating, 0);
        EXPECT_EQ(+v.previewRect.left, -1);
        EXPECT_EQ(+v.previewRect.bottom, 0);
        EXPECT_EQ(+v.levelsWhite, 255);
        EXPECT_EQ(+v.levelsBlack, 0);
    }
    const uint8_t zero[4] = {};
    EXPECT_EQ(std::memcmp(n.reserved12, zero, 4), 0);
    EXPECT_EQ(std::memcmp(d.reserved20, zero, 4), 0);
}

// The PiPL entries walk the record in byte order: the named ones start at their field's offset,
// and the sizes add up to the record's.
TEST(Records, PiplListsCoverTheRecordInOrder)
{
    const struct {
        const RecordLayout* layout;
        int32_t count;
        std::vector<int32_t> ids;  // property ids as given (-1: the entry's position)
    } cases[] = {
        {&kNoiseReductionLayout, 12, {-1, -1, -1, -1, -1, -1, -1, 5, 5, 5, 5, 5}},
        {&kDropoutLayout, 13, std::vector<int32_t>(13, -1)},
    };
    const char* names[2][2] = {{"Level Sens", "Edge Sens"}, {"W Sens", "B Sens"}};
    for (int c = 0; c < 2; ++c) {
        const RecordLayout& l = *cases[c].layout;
        ASSERT_EQ(l.piplCount, cases[c].count);
        // Running byte offset of the entry, summed from the sizes before it. The two named entries
        // must be reached at 8 and 16, and the total after the last one must be 58.
        int32_t at = 0;
        int named = 0;
        for (int32_t i = 0; i < l.piplCount; ++i) {
            const PiplEntry& e = l.pipl[i];
            EXPECT_EQ(e.id, cases[c].ids[size_t(i)]) << i;
            if (e.hostName[0] != 0) {
                // Stops the test before a third named entry would index past the two expected
                // names.
                ASSERT_LT(named, 2);
                EXPECT_STREQ(e.hostName, names[c][named]);
                EXPECT_EQ(at, named == 0 ? 8 : 16);
                EXPECT_EQ(e.flags, kParamFlagAdjustable);
                ++named;
            } else {
                EXPECT_EQ(e.flags, 0);
            }
            // The kind follows from the size alone: four bytes are an int32, any other size is raw
            // bytes.
            EXPECT_EQ(e.kind, e.size == 4 ? kParamKindInt32 : kParamKindBytes) << i;
            at += e.size;
        }
        EXPECT_EQ(named, 2);
        EXPECT_EQ(at, 58);
    }
}

// The view fields set here differ from the defaults of a new record, so a reset by the upgrade
// shows in each of them.
DropoutParams OldDropoutRecord()
{
    DropoutParams p{};
    p.version = 0x100;
    p.whiteSens = 40;
    p.blackSens = 10;
    p.view.splitPos = 0x8000;
    p.view.previewFloating = 1;
    p.view.previewRect = {100, 50, 500, 350};
    p.view.levelsWhite = 235;
    p.view.levelsBlack = 16;
    p.view.levelsBlackIre = 200;
    return p;
}

TEST(DropoutUpgrade, OldRecordInTheHandle)
{
    StandinHeap heap;
    heap.Install();
    const HostMemory mem = StandinHeap::Services();
    const DropoutParams old = OldDropoutRecord();
    // The size column is both the expected return value and the handle's size afterwards. The
    // second row shows that the view fields are reset even when the version is not stamped.
    const struct {
        const char* what;
        int32_t storedSize;
        bool stamp, failResize;
        int32_t size, version, levelsWhite, rectLeft;
    } cases[] = {
        {"stamped", 58, true, false, 58, 0x101, 255, -1},
        {"not stamped", 58, false, false, 58, 0x100, 255, -1},
        {"a shorter block grows", 24, true, false, 58, 0x101, 255, -1},
        {"a block that cannot grow is written only where it exists", 24, true, true, 24, 0x101, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemHandle h = mem.newHandle(c.storedSize);
        std::memcpy(*h, &old, size_t(c.storedSize));
        if (c.failResize)
            heap.FailNext(StandinFailure::kSetMemHandleSize);
        EXPECT_EQ(dropout::UpgradeParams(mem, h, c.stamp), c.size);
        ASSERT_EQ(mem.getHandleSize(h), c.size);
        // Padded with zeros to a whole record, so a block that stayed at 24 bytes can still be
        // read as a struct.
        std::vector<uint8_t> bytes(58, 0);
        std::memcpy(bytes.data(), *h, size_t(c.size));
        const DropoutParams p = FromBytes<DropoutParams>(bytes.data());
        EXPECT_EQ(+p.version, c.version);
        EXPECT_EQ(+p.whiteSens, 40);
        EXPECT_EQ(+p.blackSens, 10);
        // The view fields are compared only when the block reached full size. Within that,
        // splitPos is expected to survive only where the old block was stored whole.
        if (c.size == 58) {
            if (c.storedSize == 58) {
                EXPECT_EQ(+p.view.splitPos, 0x8000);
            }
            EXPECT_EQ(+p.view.previewFloating, 0);
            EXPECT_EQ(+p.view.previewRect.left, c.rectLeft);
            EXPECT_EQ(+p.view.levelsWhite, c.levelsWhite);
            EXPECT_EQ(+p.view.levelsBlack, 0);
            EXPECT_EQ(+p.view.levelsBlackIre, 0);
        }
        mem.disposeHandle(h);
    }
    // A current record is only resized and stamped: its view fields stay.
    DropoutParams current = old;
    // The version is already 0x101, so stamping changes no byte and the comparison of all 58 fails
    // if a view field is reset.
    current.version = 0x101;
    MemHandle h = mem.newHandle(58);
    std::memcpy(*h, &current, 58);
    dropout::UpgradeParams(mem, h, true);
    EXPECT_EQ(std::memcmp(*h, &current, 58), 0);
    mem.disposeHandle(h);
}

// A render reads a stored 0x100 record as it stands: its own sensitivities and view fields, its
// version left alone.
TEST(DropoutUpgrade, RenderCopyOfAnOldRecord)
{
    const DropoutParams old = OldDropoutRecord();
    std::vector<uint8_t> record(58, 0xEE);
    dropout::ReadStored(reinterpret_cast<const uint8_t*>(&old), 58, record.data());
    const DropoutParams p = FromBytes<DropoutParams>(record.data());
    EXPECT_EQ(+p.version, 0x100);
    EXPECT_EQ(+p.whiteSens, 40);
    EXPECT_EQ(+p.blackSens, 10);
    EXPECT_EQ(+p.view.levelsWhite, 235);
    // whiteSens 40: limit 102, so a luma-109 pixel between two darker ones is repaired.
    TestPixelMap src(1, {{Px(50, 50, 50, 1)}, {Px(100, 110, 120)}, {Px(50, 50, 50, 2)}});
    // The outer pixels differ only in alpha, 1 and 2, so the expected result shows that the
    // repaired pixel is the first row's, alpha included.
    TestPixelMap dst(1, 3, 0);
    dropout::RenderHook(record.data(), src.View(), dst.View(), false);
    EXPECT_EQ(dst.At(0, 1), Px(50, 50, 50, 1));
}

TEST(NoiseRecord, StoredBytesAndMissingNeighbours)
{
    // Only the record's 58 bytes are read from a longer block; a shorter block leaves zeros.
    std::vector<uint8_t> stored(70, 0x11), record(58, 0xEE);
    noise::ReadStored(stored.data(), 70, record.data());
    EXPECT_EQ(record, std::vector<uint8_t>(58, 0x11));
    // The buffer still holds 0x11 from the call before, so zeros from byte 10 on prove that the
    // tail is cleared and not just left alone.
    noise::ReadStored(stored.data(), 10, record.data());
    EXPECT_EQ(record[9], 0x11);
    EXPECT_EQ(record[10], 0);
    EXPECT_EQ(record[57], 0);

    // A neighbour world that could not be made is replaced by the source: (75-luma pixel, itself,
    // next) averages as (0, 80 + 80 + 55, 245 * 3) / 3.
    const NoiseReductionParams p = NewRecord<NoiseReductionParams>(kNoiseReductionLayout);
    // Green tells a replaced neighbour from one left out: 215 / 3 = 71 with the source in its
    // place, but 135 / 2 = 67 from the two remaining pixels.
    TestPixelMap src(1, 1, Px(0, 80, 245)), next(1, 1, Px(0, 55, 245)), dst(1, 1, 0);
    noise::RenderFrame(reinterpret_cast<const uint8_t*>(&p), src.View(), PixelMap{}, next.View(), dst.View());
    EXPECT_EQ(dst.At(0, 0), Px(0, 71, 245));
}

}  // namespace
