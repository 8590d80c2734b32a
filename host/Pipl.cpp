/*
 * Serialises a plug-in's resources into byte vectors: three small fixed-form ones and the property
 * list. BuildPipl writes a header, then passes each payload, built beforehand in its own vector,
 * to Property. The payload has to be complete first because its length precedes it in the output.
 * Writes only append, so the order of the calls is the layout.
 */
#include "host/Pipl.h"

#include <cstring>
#include <string>

namespace {

// Appends to a vector it merely refers to, so that vector must outlive the writer.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Int16(int16_t v) { Raw(&v, 2); }
    void Int32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    // A four-character code as a little-endian number: 'kind' is stored "dnik".
    void Code(const char* c) { Int32(int32_t(uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 |
                                              uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]))); }
    void Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }

private:
    std::vector<uint8_t>& out_;
};

// A property: '8BIM', key, id, data length, data padded to a multiple of 4.
void Property(ByteWriter& w, const char* key, int32_t id, const std::vector<uint8_t>& data)
{
    w.Code("8BIM");
    w.Code(key);
    w.Int32(id);
    w.Int32(static_cast<int32_t>(data.size()));
    w.Raw(data.data(), data.size());
    // The length written above leaves this padding out: 6 bytes of data get 2 zeros, 8 get none,
    // the outer % 4 turning 4 into 0.
    w.Zeros((4 - data.size() % 4) % 4);
}

// A length-prefixed name, zero-padded to a multiple of 4. The padding belongs to the data, so
// the data length counts it.
std::vector<uint8_t> PascalName(const char* name)
{
    size_t n = std::strlen(name);
    // The length must fit its one prefix byte, so longer names are cut.
    if (n > 255)
        n = 255;
    std::vector<uint8_t> d;
    d.push_back(static_cast<uint8_t>(n));
    d.insert(d.end(), name, name + n);
    // "TW Adjust" takes 1 + 9 bytes and grows to 12, after which Property has nothing to pad.
    while (d.size() % 4 != 0)
        d.push_back(0);
    return d;
}

std::vector<uint8_t> Int32Data(int32_t v)
{
    std::vector<uint8_t> d;
    ByteWriter(d).Int32(v);
    return d;
}

}  // namespace

std::vector<uint8_t> BuildTypeResource()
{
    return {0, 0, 't', 'l', 'F', 'V'};
}

std::vector<uint8_t> BuildTextResource(const char* menuName)
{
    std::vector<uint8_t> d = {0, 0};
    d.insert(d.end(), menuName, menuName + std::strlen(menuName));
    d.push_back(0);
    return d;
}

std::vector<uint8_t> BuildFlvsResource()
{
    return {0, 0, 2, 0};
}

std::vector<uint8_t> BuildPipl(const char* menuName, const PiplEntry* entries, int32_t count)
{
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.Int16(1);
    w.Int32(0);
    // The property count: the seven written one by one below, 'aFLT' included, plus one 'aPAR' per
    // entry. Adding or dropping a Property call means changing the 7.
    w.Int32(7 + count);

    Property(w, "kind", 0, {'t', 'l', 'F', 'V'});
    Property(w, "name", 0, PascalName(menuName));
    Property(w, "eMNA", 0, PascalName(menuName));
    Property(w, "ePVR", 0, {2, 0, 1, 0});
    Property(w, "eSVR", 0, Int32Data(3));
    Property(w, "eVER", 0, Int32Data(0));

    std::vector<uint8_t> flt;
    ByteWriter f(flt);
    f.Int32(1);
    f.Int32(0);
    f.Int32(0);
    f.Int32(12);
    f.Int32(count);
    char name48[48] = {};
    // Copying at most 47 bytes into the zeroed buffer keeps a terminating zero.
    std::strncpy(name48, menuName, sizeof name48 - 1);
    f.Raw(name48, sizeof name48);
    Property(w, "aFLT", 0, flt);

    for (int32_t i = 0; i < count; ++i) {
        const PiplEntry& e = entries[i];
        std::vector<uint8_t> par;
        ByteWriter p(par);
        char name32[32] = {};
        std::strncpy(name32, e.hostName ? e.hostName : "", sizeof name32);
        p.Raw(name32, sizeof name32);
        // The number inside the data counts from 1, while the property id below falls back to the
        // 0-based i.
        p.Int32(i + 1);
        p.Int32(e.kind);
        p.Zeros(36);
        p.Int32(e.flags);
        p.Int32(e.size);
        p.Zeros(16);
        Property(w, "aPAR", e.id < 0 ? i : e.id, par);
    }
    return out;
}
