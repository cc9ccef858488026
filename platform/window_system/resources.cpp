// The resource look-ups over the registered tables, the icon group's images and the version block reader.
#include "window_system/resources.h"

#include "text/utf8.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string_view>

namespace {

std::vector<ResourceTable>& RegisteredTables() {
    static std::vector<ResourceTable> tables;
    return tables;
}

// MAKEINTRESOURCE(id) or "#id"; 0 for anything else, which no entry carries.
WORD IntegerName(LPCSTR name) {
    if (name == nullptr) return 0;
    if (IS_INTRESOURCE(name)) return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (name[0] != '#' || name[1] == '\0') return 0;
    unsigned value = 0;
    for (const char* c = name + 1; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > 0xFFFF) return 0;
    }
    return static_cast<WORD>(value);
}

constexpr int ANY_LANGUAGE = -1;

const ResourceEntry* FindEntry(WORD type, WORD id, int language = ANY_LANGUAGE) {
    if (type == 0 || id == 0) return nullptr;
    for (ResourceTable table : RegisteredTables())
        for (const ResourceEntry& entry : table)
            if (entry.type == type && entry.id == id &&
                (language == ANY_LANGUAGE || entry.language == language))
                return &entry;
    return nullptr;
}

HRSRC HandleOf(const ResourceEntry* entry) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

const ResourceEntry* EntryOf(HRSRC resource) { return reinterpret_cast<const ResourceEntry*>(resource); }

}  // namespace

void RegisterResources(ResourceTable table) { RegisteredTables().push_back(table); }

HINSTANCE GetModuleHandle(LPCSTR moduleName) {
    static char program;  // recognisable, and never an address of anything else
    return moduleName == nullptr ? reinterpret_cast<HINSTANCE>(&program) : nullptr;
}

DWORD GetModuleFileName(HINSTANCE module, LPSTR fileName, DWORD size) {
    if ((module != nullptr && module != GetModuleHandle(nullptr)) || fileName == nullptr || size == 0)
        return 0;
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof path)) return 0;
    const DWORD copied = std::min(static_cast<DWORD>(length), size - 1);
    std::memcpy(fileName, path, copied);
    fileName[copied] = '\0';
    return static_cast<DWORD>(length) < size ? copied : size;
}

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type) {
    return HandleOf(FindEntry(IntegerName(type), IntegerName(name)));
}

HRSRC FindResourceEx(HINSTANCE, LPCSTR type, LPCSTR name, WORD language) {
    return HandleOf(FindEntry(IntegerName(type), IntegerName(name), language));
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) { return reinterpret_cast<HGLOBAL>(resource); }

LPVOID LockResource(HGLOBAL loaded) {
    if (loaded == nullptr) return nullptr;
    return const_cast<BYTE*>(reinterpret_cast<const ResourceEntry*>(loaded)->data);
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) { return resource ? EntryOf(resource)->size : 0; }

std::span<const BYTE> ResourceBytes(LPCSTR type, UINT id) {
    if (id > 0xFFFF) return {};
    const ResourceEntry* entry = FindEntry(IntegerName(type), static_cast<WORD>(id));
    if (entry == nullptr) return {};
    return {entry->data, entry->size};
}

// --- Icons ---

namespace {

struct IconImage {
    int width = 0, height = 0;
    std::span<const BYTE> bits;
};

// The group's directory (GRPICONDIR and its 14-byte entries), each entry's image found by id.
std::vector<IconImage> GroupImages(UINT groupId) {
    ResourceReader reader(ResourceBytes(RT_GROUP_ICON, groupId));
    const WORD reserved = reader.Word(), kind = reader.Word(), count = reader.Word();
    if (!reader.Ok() || reserved != 0 || kind != 1 || reader.Remaining() < count * 14u) return {};
    std::vector<IconImage> images;
    for (WORD i = 0; i < count; ++i) {
        IconImage image;
        image.width = reader.Byte();
        image.height = reader.Byte();
        reader.Bytes(2 + 2 + 2 + 4);  // colour count, reserved, planes, bits per pixel, size
        image.bits = ResourceBytes(RT_ICON, reader.Word());
        // A size of 0 in the directory means 256.
        if (image.width == 0) image.width = 256;
        if (image.height == 0) image.height = 256;
        if (!image.bits.empty()) images.push_back(image);
    }
    std::stable_sort(images.begin(), images.end(), [](const IconImage& a, const IconImage& b) {
        return a.width * a.height > b.width * b.height;
    });
    return images;
}

}  // namespace

std::vector<std::span<const BYTE>> IconGroupImages(UINT groupId) {
    std::vector<std::span<const BYTE>> result;
    for (const IconImage& image : GroupImages(groupId)) result.push_back(image.bits);
    return result;
}

std::span<const BYTE> IconGroupImage(UINT groupId, int cxDesired, int cyDesired) {
    const std::vector<IconImage> images = GroupImages(groupId);  // largest first
    if (images.empty()) return {};
    const IconImage* choice = &images.front();
    for (const IconImage& image : images) {
        if (image.width == cxDesired && image.height == cyDesired) return image.bits;
        if (image.width >= cxDesired && image.height >= cyDesired) choice = &image;
    }
    return choice->bits;
}

// --- The version block ---

namespace {

// One node of a VS_VERSIONINFO tree: wLength, wValueLength, wType, key, value, children, each
// part starting on a 4-byte boundary of the block.
struct VersionNode {
    std::size_t end = 0;  // offset just past the node
    bool text = false;    // wType 1: the value is UTF-16 and wValueLength counts units
    std::string key;
    std::size_t valueOffset = 0, valueBytes = 0;
    std::size_t childrenOffset = 0;
};

constexpr std::size_t AlignedTo4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

bool ReadVersionNode(std::span<const BYTE> block, std::size_t start, std::size_t limit, VersionNode& node) {
    ResourceReader header(block.first(limit));
    header.Bytes(start);
    const WORD length = header.Word(), valueLength = header.Word(), type = header.Word();
    if (!header.Ok() || length < 6 || length > limit - start || type > 1) return false;
    node.end = start + length;
    node.text = type == 1;
    ResourceReader reader(block.first(node.end));
    reader.Bytes(header.Offset());
    node.key = reader.Utf16String();
    reader.AlignTo4();
    node.valueOffset = reader.Offset();
    node.valueBytes = node.text ? valueLength * std::size_t{2} : valueLength;
    reader.Bytes(node.valueBytes);
    if (!reader.Ok()) return false;
    node.childrenOffset = AlignedTo4(node.valueOffset + node.valueBytes);
    return true;
}

bool KeysMatch(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool FindChild(std::span<const BYTE> block, const VersionNode& parent, std::string_view key,
               VersionNode& child) {
    for (std::size_t at = parent.childrenOffset; at + 6 <= parent.end; at = AlignedTo4(child.end)) {
        if (!ReadVersionNode(block, at, parent.end, child)) return false;
        if (KeysMatch(child.key, key)) return true;
    }
    return false;
}

// Texts handed out live as long as the process; equal texts share one copy, so the store grows
// only with the number of distinct texts asked for.
const char* InternedText(std::string text) {
    static std::mutex guard;
    static std::set<std::string> texts;
    std::lock_guard lock(guard);
    return texts.insert(std::move(text)).first->c_str();
}

std::size_t RegisteredSizeFrom(const void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    for (ResourceTable table : RegisteredTables())
        for (const ResourceEntry& entry : table) {
            const auto first = reinterpret_cast<std::uintptr_t>(entry.data);
            if (address >= first && address < first + entry.size) return first + entry.size - address;
        }
    return 0;
}

}  // namespace

BOOL VerQueryValue(const void* block, DWORD blockSize, LPCSTR subBlock, void** buffer, UINT* length) {
    if (block == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr) return FALSE;
    const std::span<const BYTE> bytes(static_cast<const BYTE*>(block), blockSize);
    VersionNode node;
    if (!ReadVersionNode(bytes, 0, bytes.size(), node)) return FALSE;
    for (std::string_view path = subBlock; !path.empty();) {
        const std::size_t separator = path.find('\\');
        const std::string_view key = path.substr(0, separator);
        path = separator == std::string_view::npos ? std::string_view{} : path.substr(separator + 1);
        if (key.empty()) continue;
        VersionNode child;
        if (!FindChild(bytes, node, key, child)) return FALSE;
        node = std::move(child);
    }
    const std::span<const BYTE> value = bytes.subspan(node.valueOffset, node.valueBytes);
    if (node.text) {
        std::string text = Utf8FromUtf16(value);
        *length = value.empty() ? 0 : static_cast<UINT>(text.size() + 1);
        *buffer = const_cast<char*>(InternedText(std::move(text)));
    } else {
        *length = static_cast<UINT>(value.size());
        *buffer = const_cast<BYTE*>(value.data());
    }
    return TRUE;
}

BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* length) {
    if (block == nullptr) return FALSE;
    std::size_t size = RegisteredSizeFrom(block);
    if (size == 0) {
        // Not ours: the block's own wLength is all there is to go on, as on the real system.
        const auto* first = static_cast<const BYTE*>(block);
        size = static_cast<std::size_t>(first[0] | (first[1] << 8));
    }
    return VerQueryValue(block, static_cast<DWORD>(size), subBlock, buffer, length);
}

// --- Reading the formats ---

bool ResourceReader::Take(std::size_t count) {
    if (!ok_ || count > bytes_.size() - offset_) {
        ok_ = false;
        return false;
    }
    offset_ += count;
    return true;
}

BYTE ResourceReader::Byte() { return Take(1) ? bytes_[offset_ - 1] : BYTE{0}; }

WORD ResourceReader::Word() {
    if (!Take(2)) return 0;
    return static_cast<WORD>(bytes_[offset_ - 2] | (bytes_[offset_ - 1] << 8));
}

WORD ResourceReader::PeekWord() const {
    if (Remaining() < 2) return 0;
    return static_cast<WORD>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
}

DWORD ResourceReader::Dword() {
    const DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
}

std::span<const BYTE> ResourceReader::Bytes(std::size_t count) {
    const std::size_t start = offset_;
    if (!Take(count)) return {};
    return bytes_.subspan(start, count);
}

std::string ResourceReader::Utf16String() {
    const std::size_t start = offset_;
    while (Word() != 0) {
    }
    if (!ok_) return {};
    return Utf8FromUtf16(bytes_.subspan(start, offset_ - start));
}

void ResourceReader::AlignTo4() { Take(AlignedTo4(offset_) - offset_); }

std::string Utf8FromUtf16(std::span<const BYTE> units) {
    std::string text;
    const std::size_t count = units.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t { return units[2 * i] | (units[2 * i + 1] << 8); };
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t c = unit(i);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            ::text::AppendUtf8(text, 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            ::text::AppendUtf8(text, ::text::REPLACEMENT_CHARACTER);
        } else {
            ::text::AppendUtf8(text, c);
        }
    }
    return text;
}
