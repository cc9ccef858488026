// Searching the message-map chain, shared by every class that takes messages.
#include "cmd_target.h"

#include <array>
#include <cstdint>

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

const AFX_MSGMAP_ENTRY* SearchChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
            if (entry->nMessage == message && entry->nCode == code && id >= entry->nID &&
                id <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

// Message maps are tables that never change, so a search's answer holds for good: the last
// answers are kept in a small table in front of the chain, as the class library keeps its own.
struct Search {
    const AFX_MSGMAP* map = nullptr;  // null: an empty slot
    UINT message = 0, code = 0, id = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};
constexpr int SEARCH_BITS = 8;
std::array<Search, std::size_t{1} << SEARCH_BITS> searches;

// A search not kept: out of line, so that the kept answer's path saves no registers for it.
[[gnu::noinline]] const AFX_MSGMAP_ENTRY* SearchAndKeep(Search& kept, const AFX_MSGMAP* map, UINT message,
                                                        UINT code, UINT id) {
    kept = {map, message, code, id, SearchChain(map, message, code, id)};
    return kept.entry;
}

}  // namespace

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    // The four words folded into one, whose top bits a multiplication by the golden ratio mixes
    // from all of them (notification codes differ in their high bits, EN_CHANGE and EN_UPDATE).
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(map) ^ (std::uint64_t{message} << 40) ^
                              (std::uint64_t{id} << 20) ^ code;
    Search& kept = searches[(key * 0x9E3779B97F4A7C15u) >> (64 - SEARCH_BITS)];
    if (kept.map != map || kept.message != message || kept.code != code || kept.id != id)
        return SearchAndKeep(kept, map, message, code, id);
    return kept.entry;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, LRESULT* result) {
    const AFX_MSGMAP_ENTRY* entry =
        AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id);
    if (entry == nullptr) return FALSE;
    LRESULT ignored = 0;
    return entry->pfn(this, 0, 0, result ? result : &ignored);
}
