// Finding a resource by type and name in .res bytes.
#include "platform/resources/res_file.h"

#include <cctype>
#include <cstdlib>

#include "platform/resources/byte_reader.h"

namespace platform::res {
namespace {

// Walks the entries of a .res buffer in order and hands out spans that point into it, so nothing
// is copied and a span lasts only as long as the buffer. walkEntries does the bounds checks and
// stepping; findResource and findProgramResources pass it a visitor that filters with matches and
// decides when to stop. Names must first go through resourceName, since matches folds only the
// file's side to upper case.
constexpr uint16_t kLanguageEnglishUs = 0x0409;
constexpr uint32_t kMinimumHeaderSize = 32;

// A number never matches a string, even one with the same digits. Only a to z are folded in the
// file's text; other units are compared by value.
bool matches(const NameOrOrdinal& field, const ResourceName& name)
{
    if (!field.present)
        return false;
    if (field.isOrdinal || name.isOrdinal)
        return field.isOrdinal && name.isOrdinal && field.ordinal == name.ordinal;
    if (field.text.size() != name.text.size())
        return false;
    for (size_t i = 0; i < name.text.size(); ++i) {
        char16_t c = field.text[i];
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        if (c != char16_t(static_cast<unsigned char>(name.text[i])))
            return false;
    }
    return true;
}

}  // namespace

// "#123" becomes the number 123, while "#12x" and "#70000" fail the checks and stay text. Null
// counts as ordinal 0, so callers that treat null as an error test for it first.
ResourceName resourceName(LPCSTR name)
{
    ResourceName result;
    if (IS_INTRESOURCE(name)) {
        result.isOrdinal = true;
        result.ordinal = LOWORD(name);
        return result;
    }
    if (name[0] == '#') {
        char* end = nullptr;
        unsigned long number = std::strtoul(name + 1, &end, 10);
        if (end != name + 1 && *end == '\0' && number <= 0xFFFF) {
            result.isOrdinal = true;
            result.ordinal = uint16_t(number);
            return result;
        }
    }
    for (const char* p = name; *p; ++p)
        result.text.push_back(char(std::toupper(static_cast<unsigned char>(*p))));
    return result;
}

namespace {

// Calls `visit` with each entry's type, name, language and data, in file
// order, until it returns true or the file ends or turns out malformed.
template <typename Visit> void walkEntries(ResourceBytes file, Visit visit)
{
    size_t pos = 0;
    // `pos` never exceeds file.size, because the end of the loop checks `next`, so this
    // subtraction cannot wrap.
    while (file.data && file.size - pos >= kMinimumHeaderSize) {
        ByteReader header{file.data + pos, file.size - pos};
        uint32_t dataSize = header.u32();
        uint32_t headerSize = header.u32();
        // headerSize is compared with the remaining bytes first, so the subtraction that limits
        // dataSize cannot wrap either.
        if (headerSize < kMinimumHeaderSize || headerSize > header.size ||
            dataSize > header.size - headerSize)
            break;
        // Narrows the reader to this header, so an unterminated name fails instead of running on
        // into the data.
        header.size = headerSize;
        NameOrOrdinal entryType = readNameOrOrdinal(header);
        NameOrOrdinal entryName = readNameOrOrdinal(header);
        header.alignTo4();
        header.u32();  // data version
        header.u16();  // memory flags
        uint16_t language = header.u16();
        if (!header.ok)
            break;
        if (visit(entryType, entryName, language,
                  ResourceSpan{file.data + pos + headerSize, dataSize}))
            return;
        // A 32-byte header with 5 data bytes at position 0 ends at 37, and the next entry starts
        // at 40. A last entry without its padding has already been visited when the check below
        // stops the walk.
        size_t next = pos + headerSize + dataSize;
        next = (next + 3) & ~size_t(3);
        if (next <= pos || next > file.size)
            break;
        pos = next;
    }
}

ResourceName ordinal(uint16_t number)
{
    ResourceName name;
    name.isOrdinal = true;
    name.ordinal = number;
    return name;
}

}  // namespace

bool findResource(ResourceBytes file, uint16_t type, const ResourceName& name, ResourceSpan* out)
{
    const ResourceName typeName = ordinal(type);
    bool found = false;
    // A match in another language is kept but the walk goes on, so US English wins wherever it
    // stands; without it, the last match in file order is returned.
    walkEntries(file, [&](const NameOrOrdinal& entryType, const NameOrOrdinal& entryName,
                          uint16_t language, ResourceSpan span) {
        if (!matches(entryType, typeName) || !matches(entryName, name))
            return false;
        *out = span;
        found = true;
        return language == kLanguageEnglishUs;
    });
    return found;
}

std::vector<ResourceSpan> findProgramResources(uint16_t type)
{
    const ResourceName typeName = ordinal(type);
    std::vector<ResourceSpan> spans;
    walkEntries(currentResourceBytes(), [&](const NameOrOrdinal& entryType, const NameOrOrdinal&,
                                            uint16_t, ResourceSpan span) {
        if (matches(entryType, typeName))
            spans.push_back(span);
        // Never stops early, so a resource stored in several languages yields one span for each.
        return false;
    });
    return spans;
}

bool findProgramResource(uint16_t type, const ResourceName& name, ResourceSpan* out)
{
    return findResource(currentResourceBytes(), type, name, out);
}

}  // namespace platform::res
