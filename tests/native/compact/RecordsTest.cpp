// The three records: a new record's bytes, the PiPL lists the host reads, and the upgrades in
// the clip's handle (including a resize the host could not do) and their render-side copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/blur/BlurParams.h"
#include "filters/sharpen/SharpenParams.h"
#include "filters/soften/SoftenParams.h"
#include "host/Pipl.h"
#include "standin/core/StandinHeap.h"
#include "tools/PluginCatalog.h"

namespace {

int32_t Int32At(const uint8_t* p) { return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

void PutInt32(std::vector<uint8_t>& r, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        r[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

int64_t FieldValue(const RecordLayout& layout, const uint8_t* record, const char* name)
{
    const RecordField* f = FindRecordField(layout, name);
    EXPECT_NE(f, nullptr) << name;
    if (f == nullptr)
        return -999999;
    if (f->size == 4)
        return Int32At(record + f->offset);
    return record[f->offset];
}

// The fields of a new record as the dialog makes it, before the preferences' levels arrive
// (here at their defaults): the filter's defaults, no split, an unset preview rectangle.
TEST(CompactRecords, NewRecords)
{
    struct Case {
        const PluginInfo* plugin;
        int32_t size, version;
        std::vector<std::pair<const char*, int64_t>> fields;
    };
    const std::vector<std::pair<const char*, int64_t>> view = {
        {"splitPos", 0}, {"splitHorizontal", 0}, {"previewFloating", 0}, {"previewRect.left", -1},
        {"previewRect.top", 0}, {"previewRect.right", 0}, {"previewRect.bottom", 0}, {"levelsWhite", 255},
        {"levelsBlack", 0}, {"levelsBlackIre", 0}, {"channels", 1}, {"horizontal", 1}, {"vertical", 1}};
    const Case cases[] = {
        {&kGaussianBlurPlugin, 60, 0x100, {{"radius", 0}}},
        {&kSharpenPlugin, 64, 0x102, {{"sharpness", 100}, {"threshold", 0}}},
        {&kSoftenPlugin, 64, 0x102, {{"softness", 0}, {"softnessRange", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin->key);
        ASSERT_NE(c.plugin->record, nullptr);
        const RecordLayout& layout = *c.plugin->record;
        EXPECT_EQ(layout.size, c.size);
        EXPECT_EQ(layout.version, c.version);
        std::vector<uint8_t> r(size_t(layout.size), 0);
        layout.makeNew(r.data());
        EXPECT_EQ(Int32At(r.data()), c.version);
        for (const auto& f : c.fields)
            EXPECT_EQ(FieldValue(layout, r.data(), f.first), f.second) << f.first;
        for (const auto& f : view)
            EXPECT_EQ(FieldValue(layout, r.data(), f.first), f.second) << f.first;
        for (int at = 4; at < 12; ++at)
            EXPECT_EQ(r[size_t(at)], 0) << "reserved byte " << at;
    }
}

// The "aPAR" entries as the host reads them from the PiPL bytes: name, kind, flags and size in
// record order; the named entries land on their fields and the sizes add up to the record.
TEST(CompactRecords, PiplLists)
{
    struct Entry {
        const char* name;
        int32_t kind, flags, size;
    };
    struct Case {
        const PluginInfo* plugin;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {&kGaussianBlurPlugin,
         {{"", 3, 0, 4}, {"", 1, 0, 8}, {"radius", 3, 8, 4}, {"", 3, 0, 4}, {"", 3, 0, 4}, {"", 1, 0, 2},
          {"", 1, 0, 16}, {"", 3, 0, 4}, {"", 3, 0, 4}, {"", 3, 0, 4}, {"", 3, 0, 4}, {"", 1, 0, 2}}},
        {&kSharpenPlugin,
         {{"", 3, 0, 4}, {"", 3, 0, 4}, {"", 3, 0, 4}, {"Sharpness", 6, 8, 4}, {"", 3, 0, 4}, {"Threshold", 6, 8, 4},
          {"", 3, 0, 4}, {"", 1, 0, 1}, {"", 1, 0, 1}, {"", 1, 0, 16}, {"", 3, 0, 4}, {"", 3, 0, 4}, {"", 3, 0, 4},
          {"", 3, 0, 4}, {"", 1, 0, 1}, {"", 1, 0, 1}}},
        {&kSoftenPlugin,
         {{"", 3, 0, 4}, {"", 1, 0, 8}, {"softness", 3, 8, 4}, {"", 3, 0, 4}, {"softness range", 3, 0, 4},
          {"", 3, 0, 4}, {"", 1, 0, 1}, {"", 1, 0, 1}, {"", 1, 0, 16}, {"", 3, 0, 4}, {"", 3, 0, 4}, {"", 3, 0, 4},
          {"", 3, 0, 4}, {"", 1, 0, 1}, {"", 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin->key);
        const RecordLayout& layout = *c.plugin->record;
        const std::vector<uint8_t> p = BuildPipl(c.plugin->menuName, layout.pipl, layout.piplCount);
        EXPECT_EQ(Int32At(&p[6]), 7 + int32_t(c.entries.size())) << "property count";
        // Walk the properties to the aPAR ones.
        size_t at = 10;
        std::vector<const uint8_t*> pars;
        while (at + 16 <= p.size()) {
            const std::string key(reinterpret_cast<const char*>(&p[at + 4]), 4);
            const int32_t length = Int32At(&p[at + 12]);
            if (key == "RAPa") {
                EXPECT_EQ(Int32At(&p[at + 8]), int32_t(pars.size())) << "id = position";
                pars.push_back(&p[at + 16]);
            }
            if (key == "TLFa") {
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[at + 36])), c.plugin->menuName);
            }
            at += 16 + size_t((length + 3) / 4 * 4);
        }
        ASSERT_EQ(pars.size(), c.entries.size());
        int32_t offset = 0;
        for (size_t i = 0; i < pars.size(); ++i) {
            SCOPED_TRACE(i);
            const uint8_t* d = pars[i];
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(d)), c.entries[i].name);
            EXPECT_EQ(Int32At(d + 32), int32_t(i + 1));
            EXPECT_EQ(Int32At(d + 36), c.entries[i].kind);
            EXPECT_EQ(Int32At(d + 76), c.entries[i].flags);
            EXPECT_EQ(Int32At(d + 80), c.entries[i].size);
            if (*c.entries[i].name) {
                std::string field = c.entries[i].name;
                field = field == "Sharpness" ? "sharpness" : field == "Threshold" ? "threshold"
                        : field == "softness range" ? "softnessRange" : field;
                const RecordField* f = FindRecordField(layout, field.c_str());
                ASSERT_NE(f, nullptr) << field;
                EXPECT_EQ(f->offset, offset) << field;
            }
            offset += c.entries[i].size;
        }
        EXPECT_EQ(offset, layout.size);
    }
}

// One filter's upgrade seen through its record table.
struct UpgradeOps {
    const RecordLayout* layout;
    int32_t (*upgrade)(const HostMemory&, MemHandle, bool);
    void (*readStored)(const uint8_t*, int32_t, uint8_t*);
    int32_t previousVersion, olderVersion;
    bool clearsSplitHorizontal;
};

const UpgradeOps kUpgrades[] = {
    {&blur::kLayout, blur::UpgradeParams, blur::ReadStored, 0x101, 0x0FF, true},
    {&sharpen::kLayout, sharpen::UpgradeParams, sharpen::ReadStored, 0x101, 0x100, false},
    {&soften::kLayout, soften::UpgradeParams, soften::ReadStored, 0x101, 0x100, true},
};

// A stored record of `version`: every byte 0x5A (so that every field the upgrade sets shows),
// the filter's own first value 0x1234 and splitPos 0x8000, `stored` bytes long.
std::vector<uint8_t> OldRecord(const RecordLayout& layout, int32_t version, int32_t stored)
{
    std::vector<uint8_t> r(size_t(layout.size), 0x5A);
    PutInt32(r, 0, version);
    PutInt32(r, 12, 0x1234);
    PutInt32(r, size_t(FindRecordField(layout, "splitPos")->offset), 0x8000);
    r.resize(size_t(stored));
    return r;
}

MemHandle HandleWith(StandinHeap& heap, const std::vector<uint8_t>& bytes)
{
    MemHandle h = heap.NewHandle(int32_t(bytes.size()), false);
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// The previous layout's record comes back with RGB, both directions, default levels, a docked
// preview and an unset rectangle, its own values and split position kept, stamped when asked;
// an older one is only resized (and stamped).
TEST(CompactUpgrades, FromEachOlderVersion)
{
    StandinHeap heap;
    heap.Install();
    const HostMemory mem = StandinHeap::Services();
    for (const UpgradeOps& u : kUpgrades)
        for (bool stamp : {false, true}) {
            const RecordLayout& l = *u.layout;
            SCOPED_TRACE(std::to_string(l.version) + (stamp ? " stamped" : ""));
            MemHandle h = HandleWith(heap, OldRecord(l, u.previousVersion, l.size - 6));
            EXPECT_EQ(u.upgrade(mem, h, stamp), l.size);
            ASSERT_EQ(heap.HandleSize(h), l.size);
            const uint8_t* r = reinterpret_cast<const uint8_t*>(*h);
            EXPECT_EQ(Int32At(r), stamp ? l.version : u.previousVersion);
            EXPECT_EQ(Int32At(r + 12), 0x1234);
            EXPECT_EQ(FieldValue(l, r, "splitPos"), 0x8000);
            EXPECT_EQ(FieldValue(l, r, "splitHorizontal"), u.clearsSplitHorizontal ? 0 : 0x5A);
            EXPECT_EQ(FieldValue(l, r, "previewFloating"), 0);
            EXPECT_EQ(FieldValue(l, r, "previewRect.left"), -1);
            EXPECT_EQ(FieldValue(l, r, "previewRect.top"), 0x5A5A5A5A);
            EXPECT_EQ(FieldValue(l, r, "levelsWhite"), 255);
            EXPECT_EQ(FieldValue(l, r, "levelsBlack"), 0);
            EXPECT_EQ(FieldValue(l, r, "levelsBlackIre"), 0);
            EXPECT_EQ(FieldValue(l, r, "channels"), 1);
            EXPECT_EQ(FieldValue(l, r, "horizontal"), 1);
            EXPECT_EQ(FieldValue(l, r, "vertical"), 1);

            const std::vector<uint8_t> older = OldRecord(l, u.olderVersion, l.size);
            MemHandle o = HandleWith(heap, older);
            u.upgrade(mem, o, stamp);
            std::vector<uint8_t> expected = older;
            if (stamp)
                PutInt32(expected, 0, l.version);
            EXPECT_EQ(std::vector<uint8_t>(*o, *o + l.size), expected);
        }
}

// A resize the host cannot do: the upgrade reads the size back and writes only within the
// block it has (here the version stamp), nothing past it.
TEST(CompactUpgrades, FailedResizeWritesOnlyWithinTheBlock)
{
    StandinHeap heap;
    heap.Install();
    const HostMemory mem = StandinHeap::Services();
    for (const UpgradeOps& u : kUpgrades) {
        const RecordLayout& l = *u.layout;
        SCOPED_TRACE(l.version);
        MemHandle h = HandleWith(heap, OldRecord(l, u.previousVersion, 20));
        heap.FailNext(StandinFailure::kSetMemHandleSize);
        EXPECT_EQ(u.upgrade(mem, h, true), 20);
        ASSERT_EQ(heap.HandleSize(h), 20);
        std::vector<uint8_t> expected = OldRecord(l, l.version, 20);
        EXPECT_EQ(std::vector<uint8_t>(*h, *h + 20), expected);
    }
}

// What a render reads: a full-length record as stored, whatever its version; a shorter one
// filled as its upgrade fills it, never stamped.
TEST(CompactUpgrades, RenderCopyOfAStoredRecord)
{
    for (const UpgradeOps& u : kUpgrades) {
        const RecordLayout& l = *u.layout;
        SCOPED_TRACE(l.version);
        std::vector<uint8_t> copy(size_t(l.size));
        const std::vector<uint8_t> full = OldRecord(l, u.previousVersion, l.size);
        u.readStored(full.data(), l.size, copy.data());
        EXPECT_EQ(copy, full);

        const std::vector<uint8_t> shorter = OldRecord(l, u.previousVersion, l.size - 10);
        u.readStored(shorter.data(), int32_t(shorter.size()), copy.data());
        EXPECT_EQ(Int32At(copy.data()), u.previousVersion);
        EXPECT_EQ(Int32At(copy.data() + 12), 0x1234);
        EXPECT_EQ(FieldValue(l, copy.data(), "channels"), 1);
        EXPECT_EQ(FieldValue(l, copy.data(), "horizontal"), 1);
        EXPECT_EQ(FieldValue(l, copy.data(), "vertical"), 1);

        // An older layout's short record: its missing bytes are zero (no channels, no
        // directions: the render copies the frame).
        const std::vector<uint8_t> older = OldRecord(l, u.olderVersion, 16);
        u.readStored(older.data(), 16, copy.data());
        EXPECT_EQ(std::vector<uint8_t>(copy.begin(), copy.begin() + 16), older);
        for (int32_t at = 16; at < l.size; ++at)
            EXPECT_EQ(copy[size_t(at)], 0) << at;
    }
}

}  // namespace
