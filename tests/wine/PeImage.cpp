/*
 * Lists the imports and exports of a 32-bit PE file straight from its bytes, without loading it.
 * ReadPeImage reads the file into an Image, checks the DOS header, then walks the import
 * descriptors and the export directory. The tables refer to each other by relative virtual
 * address, so At and String go through Offset to find a place in the buffer. A null or empty
 * answer from them ends a walk or leaves an entry out.
 */
#include "tests/wine/PeImage.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {

// nt and sections point into bytes, so the buffer must not change once they are set.
struct Image {
    std::vector<uint8_t> bytes;
    const IMAGE_NT_HEADERS32* nt = nullptr;
    const IMAGE_SECTION_HEADER* sections = nullptr;

    // File offset of a relative virtual address, or 0 when it lies in no section.
    size_t Offset(uint32_t rva) const
    {
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            // With VirtualAddress 0x2000 and PointerToRawData 0x600, rva 0x2010 is at file offset
            // 0x610.
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    }
    template <typename T> const T* At(uint32_t rva) const
    {
        size_t o = Offset(rva);
        // Null also when a T would run past the end of the file.
        return o != 0 && o + sizeof(T) <= bytes.size() ? reinterpret_cast<const T*>(&bytes[o]) : nullptr;
    }
    std::string String(uint32_t rva) const
    {
        size_t o = Offset(rva);
        std::string s;
        while (o != 0 && o < bytes.size() && bytes[o] != 0)
            s.push_back(char(bytes[o++]));
        return s;
    }
};

}  // namespace

PeImage ReadPeImage(const std::string& path)
{
    PeImage result;
    Image img;
    std::ifstream f(path, std::ios::binary);
    img.bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (img.bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return result;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(img.bytes.data());
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || size_t(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > img.bytes.size())
        return result;
    img.nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(&img.bytes[size_t(dos->e_lfanew)]);
    img.sections = IMAGE_FIRST_SECTION(img.nt);

    const IMAGE_DATA_DIRECTORY& imp = img.nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The import table carries no count: a descriptor without a name ends it.
    for (uint32_t at = imp.VirtualAddress; imp.VirtualAddress != 0; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* d = img.At<IMAGE_IMPORT_DESCRIPTOR>(at);
        if (d == nullptr || d->Name == 0)
            break;
        PeImport entry;
        entry.dll = img.String(d->Name);
        // Some linkers leave OriginalFirstThunk zero; on disk FirstThunk then holds the same
        // entries.
        uint32_t thunk = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        for (;; thunk += 4) {
            const auto* t = img.At<uint32_t>(thunk);
            if (t == nullptr || *t == 0)
                break;
            // With the top bit set the low 16 bits are the ordinal (0x80000005 is 5). Otherwise
            // the entry is the address of a two-byte hint followed by the name, hence the + 2.
            if (*t & IMAGE_ORDINAL_FLAG32)
                entry.ordinals.push_back(int32_t(*t & 0xFFFF));
            else
                entry.names.push_back(img.String(*t + 2));
        }
        result.imports.push_back(entry);
    }

    const IMAGE_DATA_DIRECTORY& exp = img.nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (exp.VirtualAddress != 0) {
        const auto* e = img.At<IMAGE_EXPORT_DIRECTORY>(exp.VirtualAddress);
        if (e != nullptr) {
            result.exportCount = int32_t(e->NumberOfFunctions);
            for (uint32_t i = 0; i < e->NumberOfNames; ++i) {
                const auto* name = img.At<uint32_t>(e->AddressOfNames + 4 * i);
                if (name != nullptr)
                    result.exportNames.push_back(img.String(*name));
            }
        }
    }
    // A file without an import or export directory is still ok, with empty lists.
    result.ok = true;
    return result;
}
