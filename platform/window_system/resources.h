// Resources carried by the program, found by type and id with the window system's look-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "window_system/win_types.h"

using LPVOID = void*;

// A resource handle names one entry of a registered table; a loaded resource is the same entry.
struct HRSRC__;
using HRSRC = HRSRC__*;
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

// An integer resource name or type travels in a string pointer whose high bits are zero.
inline LPCSTR MAKEINTRESOURCE(UINT id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

#define RT_ICON MAKEINTRESOURCE(3)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

constexpr WORD LANG_ENGLISH = 0x09;
constexpr WORD SUBLANG_ENGLISH_US = 0x01;
constexpr WORD MAKELANGID(WORD primary, WORD sub) { return static_cast<WORD>((sub << 10) | primary); }

// One compiled resource. Types and names are integers; the bytes are in the platform's formats.
struct ResourceEntry {
    WORD type = 0;
    WORD id = 0;
    WORD language = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};
using ResourceTable = std::span<const ResourceEntry>;

// Adds a table to those FindResource searches, in order of registration. The program's own
// table registers itself from a static initialiser of the `resources` library, which every
// executable that links that library pulls in; so the window system knows no program.
// The table must outlive every look-up (compiled tables are static).
void RegisterResources(ResourceTable table);

// There is one module, the program: its handle is what GetModuleHandle(nullptr) gives, and
// any other name finds none.
HINSTANCE GetModuleHandle(LPCSTR moduleName);

// The instance handle is accepted and ignored. A name or type is
// MAKEINTRESOURCE(id) or "#id"; the first entry of any language matches. 0 when absent.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// The same in one language only (note the order: type, then name).
HRSRC FindResourceEx(HINSTANCE instance, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);  // read-only bytes, 4-byte aligned; nullptr for 0
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// The bytes of resource `id` of `type`, empty when there is none.
std::span<const BYTE> ResourceBytes(LPCSTR type, UINT id);

// --- Icons ---

// The RT_ICON images (DIBs: header, palette, colour bits, mask) of icon group `groupId`,
// largest first; entries that name a missing image are left out; empty for a bad group.
std::vector<std::span<const BYTE>> IconGroupImages(UINT groupId);

// Of the group's images, the one to show at cxDesired × cyDesired: the exact size, else the
// smallest larger one (scaled down looks better than scaled up), else the largest. Empty when
// the group has none.
std::span<const BYTE> IconGroupImage(UINT groupId, int cxDesired, int cyDesired);

// --- The version block ---

constexpr UINT VS_VERSION_INFO = 1;
constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;
constexpr DWORD VOS__WINDOWS32 = 0x00000004;
constexpr DWORD VFT_APP = 0x00000001;
constexpr DWORD VFT2_UNKNOWN = 0x00000000;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// Reads a VS_VERSIONINFO block of `blockSize` bytes. subBlock is a path of keys, compared
// without regard to case:
//   "\\"                                   the VS_FIXEDFILEINFO, pointing into the block
//   "\\VarFileInfo\\Translation"           the (language, code page) WORD pairs, in the block
//   "\\StringFileInfo\\040904B0\\Name"     a string, as UTF-8
// A string is converted once and kept for the life of the process (equal texts share one copy),
// so the pointer never dangles. Its length counts the bytes and the terminating NUL, as the
// block counts the terminator; a key without a value gives "" and 0. FALSE for a missing key
// or a malformed block.
BOOL VerQueryValue(const void* block, DWORD blockSize, LPCSTR subBlock, void** buffer, UINT* length);
// The same with the size taken from the registered table that holds the block, or else (a block
// from elsewhere) from the block's own leading wLength, as the real system trusts it.
BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* length);

// --- Reading the formats ---

// Little-endian fields of resource bytes. A read past the end fails, yields zeros, and leaves
// the reader failed for good, so a decoder reads on and checks Ok() once.
class ResourceReader {
public:
    explicit ResourceReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

    BYTE Byte();
    WORD Word();
    DWORD Dword();
    short Short() { return static_cast<short>(Word()); }
    WORD PeekWord() const;  // the next Word() without taking it
    std::span<const BYTE> Bytes(std::size_t count);
    // A NUL-terminated UTF-16 string, as UTF-8 (a lone surrogate becomes U+FFFD).
    std::string Utf16String();
    // To the next multiple of 4 from the start of the bytes.
    void AlignTo4();

private:
    bool Take(std::size_t count);

    std::span<const BYTE> bytes_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

// Little-endian UTF-16 code units, up to the first NUL or the end, as UTF-8; a lone surrogate
// becomes U+FFFD, and an odd last byte is dropped.
std::string Utf8FromUtf16(std::span<const BYTE> units);
