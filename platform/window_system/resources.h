// Resources carried by the program, found by type and id with the window system's look-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "window_system/win_types.h"

using LPVOID = void*;  // an untyped pointer, as LockResource gives it

// A resource handle names one entry of a registered table; a loaded resource is the same entry.
struct HRSRC__;
using HRSRC = HRSRC__*;  // a resource found, from FindResource
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;  // a resource loaded, from LoadResource

// An integer resource name or type travels in a string pointer whose high bits are zero.
inline LPCSTR MAKEINTRESOURCE(UINT id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
// Whether the name is such an integer rather than a text.
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

#define RT_ICON MAKEINTRESOURCE(3)         // one image of an icon
#define RT_DIALOG MAKEINTRESOURCE(5)       // a dialog template
#define RT_GROUP_ICON MAKEINTRESOURCE(14)  // an icon: the directory of its images
#define RT_VERSION MAKEINTRESOURCE(16)     // the version block

constexpr WORD LANG_ENGLISH = 0x09;        // a language's primary id
constexpr WORD SUBLANG_ENGLISH_US = 0x01;  // and its sublanguage
// A language id of the two: what FindResourceEx and the version block's translations take.
constexpr WORD MAKELANGID(WORD primary, WORD sub) { return static_cast<WORD>((sub << 10) | primary); }

// One compiled resource. Types and names are integers; the bytes are in the platform's formats.
struct ResourceEntry {
    WORD type = 0;               // RT_ number
    WORD id = 0;                 // the name's number
    WORD language = 0;           // MAKELANGID's
    const BYTE* data = nullptr;  // the bytes, 4-byte aligned
    DWORD size = 0;              // how many
};
using ResourceTable = std::span<const ResourceEntry>;  // a compiled script's entries

// Adds a table to those FindResource searches, in order of registration. The program's own
// table registers itself from a static initialiser of the `resources` library, which every
// executable that links that library pulls in; so the window system knows no program.
// The table must outlive every look-up (compiled tables are static).
void RegisterResources(ResourceTable table);

// There is one module, the program: its handle is what GetModuleHandle(nullptr) gives, and
// any other name finds none.
HINSTANCE GetModuleHandle(LPCSTR moduleName);
// The program's file, its whole path, for the program's module (nullptr or GetModuleHandle's);
// the characters copied, without the terminating zero. A path longer than size - 1 is cut there,
// still terminated, and gives size; another module, or a path that cannot be read, gives 0.
DWORD GetModuleFileName(HINSTANCE module, LPSTR fileName, DWORD size);

// The instance handle is accepted and ignored. A name or type is
// MAKEINTRESOURCE(id) or "#id"; the first entry of any language matches. 0 when absent.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// The same in one language only (note the order: type, then name).
HRSRC FindResourceEx(HINSTANCE instance, LPCSTR type, LPCSTR name, WORD language);
// The found resource, loaded (the same entry: compiled resources are always in memory); 0 for 0.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);                       // read-only bytes, 4-byte aligned; nullptr for 0
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);  // its bytes; 0 for 0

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

constexpr UINT VS_VERSION_INFO = 1;                 // the version block's resource id
constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;      // VS_FIXEDFILEINFO's dwSignature
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;   // its dwStrucVersion
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;  // the flags dwFileFlags may hold
constexpr DWORD VOS__WINDOWS32 = 0x00000004;        // dwFileOS: the 32-bit window system
constexpr DWORD VFT_APP = 0x00000001;               // dwFileType: a program
constexpr DWORD VFT2_UNKNOWN = 0x00000000;          // dwFileSubtype: none

// The version block's fixed part ("\\" in VerQueryValue): the numbers as two DWORDs each,
// the high one the first two parts (MS), the low one the last two (LS).
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;         // VS_FFI_SIGNATURE
    DWORD dwStrucVersion;      // VS_FFI_STRUCVERSION
    DWORD dwFileVersionMS;     // the file's version
    DWORD dwFileVersionLS;     // its last two parts
    DWORD dwProductVersionMS;  // the product's
    DWORD dwProductVersionLS;  // its last two parts
    DWORD dwFileFlagsMask;     // which flags are meaningful
    DWORD dwFileFlags;         // debug, prerelease, ...
    DWORD dwFileOS;            // VOS_
    DWORD dwFileType;          // VFT_
    DWORD dwFileSubtype;       // VFT2_
    DWORD dwFileDateMS;        // a date, 0 in practice
    DWORD dwFileDateLS;        // its low part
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
    // Reads the bytes from their start; they must outlive the reader.
    explicit ResourceReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }                 // no read has gone past the end
    std::size_t Offset() const { return offset_; }  // bytes taken so far
    // Bytes left; 0 once failed.
    std::size_t Remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

    BYTE Byte();                                          // the next byte
    WORD Word();                                          // the next 16 bits
    DWORD Dword();                                        // the next 32 bits
    short Short() { return static_cast<short>(Word()); }  // the next 16 bits, signed
    WORD PeekWord() const;                                // the next Word() without taking it
    // The next count bytes, inside the reader's; empty once failed.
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
