/*
 * Checks the exact bytes of the plug-in resources the host code builds, then the consistency of
 * the plug-in catalog. The resource tests compare whole vectors or walk one list with an offset
 * that advances property by property, so each step depends on the ones before it. The catalog
 * tests loop over what AllPlugins returns, have makeNew fill a zeroed buffer of the record's size,
 * and compare that buffer and the field tables with the sizes, ranges and defaults the catalog
 * declares.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/Pipl.h"
#include "tools/PluginCatalog.h"

namespace {

// Reads little-endian whatever the machine's byte order. The top byte is widened to unsigned
// first, because 0x80 or more shifted by 24 would not fit an int. The caller must leave four bytes
// from `at`.
int32_t Int32At(const std::vector<uint8_t>& v, size_t at)
{
    return int32_t(v[at] | v[at + 1] << 8 | v[at + 2] << 16 | uint32_t(v[at + 3]) << 24);
}

std::string Chars(const std::vector<uint8_t>& v, size_t at, size_t n)
{
    return std::string(reinterpret_cast<const char*>(&v[at]), n);
}

TEST(HostResources, TypeTextAndFlvsBytes)
{
    EXPECT_EQ(BuildTypeResource(), (std::vector<uint8_t>{0, 0, 't', 'l', 'F', 'V'}));
    EXPECT_EQ(BuildTextResource("TW Soften"),
              (std::vector<uint8_t>{0, 0, 'T', 'W', ' ', 'S', 'o', 'f', 't', 'e', 'n', 0}));
    EXPECT_EQ(BuildFlvsResource(), (std::vector<uint8_t>{0, 0, 2, 0}));
}

// A two-entry list walked property by property, with the offsets worked out by hand.
TEST(Pipl, FormWithAList)
{
    // An id of -1 comes out as property id 0 below, while 5 is written as given.
    const PiplEntry entries[] = {
        {"", 4, kParamKindInt32, 0, -1},
        {"Radius", 2, kParamKindBytes, kParamFlagAdjustable, 5},
    };
    const std::vector<uint8_t> p = BuildPipl("TW Dropout", entries, 2);
    // Header: int16 1, int32 0, int32 7 + 2.
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(Int32At(p, 2), 0);
    EXPECT_EQ(Int32At(p, 6), 9);
    size_t at = 10;
    // Checks one 16-byte property head, returns where its data starts and moves `at` past the
    // data, rounded up to four bytes. It steps by the expected length, so the calls must follow
    // the list's order. The first one starts at 10, has its data at 26 and leaves `at` at 30.
    auto expectProperty = [&](const char* key, int32_t id, int32_t length) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Chars(p, at, 4), "MIB8");
        EXPECT_EQ(Chars(p, at + 4, 4), std::string(key));
        EXPECT_EQ(Int32At(p, at + 8), id);
        EXPECT_EQ(Int32At(p, at + 12), length);
        const size_t data = at + 16;
        at = data + size_t((length + 3) / 4 * 4);
        return data;
    };
    size_t d = expectProperty("dnik", 0, 4);
    EXPECT_EQ(Chars(p, d, 4), "tlFV");
    // "TW Dropout" is 10 characters: 1 length byte + 10 = 11, padded to 12; the length counts the pad.
    d = expectProperty("eman", 0, 12);
    EXPECT_EQ(p[d], 10);
    EXPECT_EQ(Chars(p, d + 1, 10), "TW Dropout");
    EXPECT_EQ(p[d + 11], 0);
    d = expectProperty("ANMe", 0, 12);
    EXPECT_EQ(p[d], 10);
    d = expectProperty("RVPe", 0, 4);
    EXPECT_EQ((std::vector<uint8_t>(p.begin() + long(d), p.begin() + long(d) + 4)), (std::vector<uint8_t>{2, 0, 1, 0}));
    d = expectProperty("RVSe", 0, 4);
    EXPECT_EQ(Int32At(p, d), 3);
    d = expectProperty("REVe", 0, 4);
    EXPECT_EQ(Int32At(p, d), 0);
    // Five int32 values take 20 bytes and the name field 48, together 68.
    d = expectProperty("TLFa", 0, 68);
    EXPECT_EQ(Int32At(p, d), 1);
    EXPECT_EQ(Int32At(p, d + 4), 0);
    EXPECT_EQ(Int32At(p, d + 8), 0);
    EXPECT_EQ(Int32At(p, d + 12), 12);
    EXPECT_EQ(Int32At(p, d + 16), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[d + 20])), "TW Dropout");
    EXPECT_EQ(p[d + 20 + 47], 0);
    // In each 100-byte entry the name starts at 0, the position counted from 1 is at 32, the kind
    // at 36, the flags at 76 and the size at 80.
    d = expectProperty("RAPa", 0, 100);
    EXPECT_EQ(p[d], 0);
    EXPECT_EQ(Int32At(p, d + 32), 1);
    EXPECT_EQ(Int32At(p, d + 36), 3);
    EXPECT_EQ(Int32At(p, d + 76), 0);
    EXPECT_EQ(Int32At(p, d + 80), 4);
    d = expectProperty("RAPa", 5, 100);  // an explicit id
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[d])), "Radius");
    EXPECT_EQ(Int32At(p, d + 32), 2);
    EXPECT_EQ(Int32At(p, d + 36), 1);
    EXPECT_EQ(Int32At(p, d + 76), 8);
    EXPECT_EQ(Int32At(p, d + 80), 2);
    for (size_t z = 40; z < 76; ++z)
        EXPECT_EQ(p[d + z], 0) << z;
    // The walk must end exactly at the vector's end, here 462, so nothing trails the last entry.
    EXPECT_EQ(at, p.size());
}

// Every record the catalog knows: its aPAR sizes add up to the record size and its fields lie
// inside the record.
TEST(Catalog, RecordDescriptionsAreConsistent)
{
    int n = 0;
    const PluginInfo* const* all = AllPlugins(&n);
    ASSERT_EQ(n, 9);
    for (int i = 0; i < n; ++i) {
        const PluginInfo& p = *all[i];
        SCOPED_TRACE(p.fileName);
        // Compares addresses, so two plug-ins sharing a key would fail here.
        EXPECT_EQ(FindPlugin(p.key), &p);
        if (p.record == nullptr)
            continue;
        const RecordLayout& r = *p.record;
        if (r.pipl != nullptr) {
            int32_t sum = 0;
            for (int32_t k = 0; k < r.piplCount; ++k)
                sum += r.pipl[k].size;
            // Padding inside a record has to be covered by an entry too, or the sum falls short.
            EXPECT_EQ(sum, r.size);
        }
        for (int32_t k = 0; k < r.fieldCount; ++k) {
            EXPECT_GE(r.fields[k].offset, 0) << r.fields[k].name;
            EXPECT_LE(r.fields[k].offset + r.fields[k].size, r.size) << r.fields[k].name;
        }
        std::vector<uint8_t> rec(size_t(r.size), 0);
        r.makeNew(rec.data());
        int32_t version;
        std::memcpy(&version, rec.data(), 4);
        EXPECT_EQ(version, r.version);
    }
}

// The field table's controls: a new record holds each control's default, which lies in the
// slider's and the typed entry's ranges, and the parameter tool's range is the typed one (the integer's own range
// for a field without a control).
TEST(Catalog, FieldControlsMatchTheNewRecord)
{
    int n = 0;
    const PluginInfo* const* all = AllPlugins(&n);
    int controls = 0;
    for (int i = 0; i < n; ++i) {
        const RecordLayout* r = all[i]->record;
        if (r == nullptr)
            continue;
        SCOPED_TRACE(all[i]->fileName);
        std::vector<uint8_t> rec(size_t(r->size), 0);
        r->makeNew(rec.data());
        for (int32_t k = 0; k < r->fieldCount; ++k) {
            const RecordField& f = r->fields[k];
            SCOPED_TRACE(f.name);
            int64_t lo = 0, hi = 0;
            FieldValueRange(f, lo, hi);
            if (f.control == nullptr) {
                if (f.size == 1 && !f.isSigned) {
                    EXPECT_EQ(lo, 0);
                    EXPECT_EQ(hi, 255);
                }
                continue;
            }
            ++controls;
            const FieldControl& c = *f.control;
            EXPECT_EQ(ReadFieldValue(f, rec.data()), c.defaultValue);
            EXPECT_LE(c.sliderMinimum, c.defaultValue);
            EXPECT_LE(c.defaultValue, c.sliderMaximum);
            EXPECT_LE(c.typedMinimum, c.defaultValue);
            EXPECT_LE(c.defaultValue, c.typedMaximum);
            EXPECT_EQ(lo, c.typedMinimum);
            EXPECT_EQ(hi, c.typedMaximum);
        }
    }
    // Keeps the test from passing emptily if the field tables lost their controls.
    EXPECT_GT(controls, 50);
}

// A signed 1-byte value and a 4-byte one read back sign-extended; unsigned ones do not.
TEST(Catalog, FieldValuesReadLittleEndian)
{
    const uint8_t bytes[] = {0xFE, 0x34, 0x12, 0xFF, 0xFF};
    EXPECT_EQ(ReadFieldValue(RecordField{"a", 0, 1, true}, bytes), -2);
    EXPECT_EQ(ReadFieldValue(RecordField{"b", 0, 1, false}, bytes), 254);
    // Bytes 34 12 FF FF from the odd offset 1 make 0xFFFF1234, which is -60876 signed and
    // 4294906420 unsigned.
    EXPECT_EQ(ReadFieldValue(RecordField{"c", 1, 4, true}, bytes), int32_t(0xFFFF1234u));
    EXPECT_EQ(ReadFieldValue(RecordField{"d", 1, 4, false}, bytes), int64_t(0xFFFF1234u));
    // A size the reader does not handle gives 0; eight bytes would also run past this five-byte
    // array.
    EXPECT_EQ(ReadFieldValue(RecordField{"e", 0, 8, false}, bytes), 0);
}

}  // namespace
