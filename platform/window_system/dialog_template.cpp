// Decodes dialog templates, extended and plain, from their binary form.
#include "window_system/dialog_template.h"

#include <iterator>

#include "window_system/resources.h"
#include "window_system/win_messages.h"

namespace {

// A menu, class or title field: 0x0000 for none, 0xFFFF and a number, or a NUL-terminated name.
std::string NameOrNumber(ResourceReader& reader, bool classAtom) {
    if (reader.PeekWord() == 0) {
        reader.Word();
        return {};
    }
    if (reader.PeekWord() != 0xFFFF) return reader.Utf16String();
    reader.Word();
    const WORD number = reader.Word();
    static const char* const predefinedClasses[] = {"BUTTON",  "EDIT",      "STATIC",
                                                    "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    if (classAtom && number >= 0x80 && number < 0x80 + std::size(predefinedClasses))
        return predefinedClasses[number - 0x80];
    return "#" + std::to_string(number);
}

// The styles, then the geometry in dialog units: the extended form leads with a help id, the
// plain form has none and gives the extended style second.
template <class Part>
void ReadStylesAndGeometry(ResourceReader& reader, bool extended, Part& part, WORD* count = nullptr) {
    if (extended) {
        part.helpId = reader.Dword();
        part.exStyle = reader.Dword();
        part.style = reader.Dword();
    } else {
        part.style = reader.Dword();
        part.exStyle = reader.Dword();
    }
    if (count) *count = reader.Word();  // the header's number of items sits between
    part.x = reader.Short();
    part.y = reader.Short();
    part.cx = reader.Short();
    part.cy = reader.Short();
}

// The fields after the geometry, alike in both forms but for the font's weight and style.
void ReadHeaderTail(ResourceReader& reader, bool extended, DialogTemplate& out) {
    out.menu = NameOrNumber(reader, false);
    out.windowClass = NameOrNumber(reader, true);
    out.caption = reader.Utf16String();
    if (out.style & DS_SETFONT) {
        out.pointSize = reader.Word();
        if (extended) {
            out.weight = reader.Word();
            out.italic = reader.Byte();
            out.charset = reader.Byte();
        }
        out.typeface = reader.Utf16String();
    }
}

bool ReadItem(ResourceReader& reader, bool extended, DialogItemTemplate& item) {
    reader.AlignTo4();
    ReadStylesAndGeometry(reader, extended, item);
    item.id = extended ? reader.Dword() : reader.Word();
    item.windowClass = NameOrNumber(reader, true);
    item.text = NameOrNumber(reader, false);
    std::size_t extra = reader.Word();
    // The plain form's count includes its own word.
    if (!extended && extra != 0) {
        if (extra < 2) return false;
        extra -= 2;
    }
    const std::span<const BYTE> data = reader.Bytes(extra);
    item.creationData.assign(data.begin(), data.end());
    return reader.Ok() && !item.windowClass.empty();
}

}  // namespace

bool DecodeDialogTemplate(std::span<const BYTE> bytes, DialogTemplate& out) {
    out = DialogTemplate{};
    ResourceReader reader(bytes);
    const bool extended = reader.PeekWord() == 1 && bytes.size() >= 4 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    if (extended) reader.Dword();  // dlgVer 1, signature 0xFFFF
    WORD count = 0;
    ReadStylesAndGeometry(reader, extended, out, &count);
    ReadHeaderTail(reader, extended, out);
    if (!reader.Ok()) return false;
    // Every item takes bytes of its own, so the list grows no larger than the input allows.
    for (WORD i = 0; i < count; ++i) {
        DialogItemTemplate item;
        if (!ReadItem(reader, extended, item)) return false;
        out.items.push_back(std::move(item));
    }
    return true;
}
