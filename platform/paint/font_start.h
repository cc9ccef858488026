// The fonts' part of a program's start, owned by one object that the program's entry makes and
// keeps for the run. Fontconfig's configuration is most of a start's work before the first text;
// this object overlaps it with opening the window, or skips it while the matches remembered from
// the last run still hold. Its steps, in the order they come, each taken by whoever can:
//
//   who, when                          what happens
//   the entry: FontStart               nothing yet; while it lives, fonts are matched through it
//                                      (one at a time: the one made last is in charge)
//   the entry, while the display       the remembered matches are read (font_match_memory.h); while
//     connects: Begin                  they hold, the font the program opened first last time is
//                                      opened now, and fontconfig is never loaded. Else its
//                                      configuration loads on a thread of its own, off this
//                                      processor and below this thread's priority
//   the dialog manager: PrepareFace    the template's face: the thread matches it as soon as the
//                                      configuration is loaded; a face the memory lacks starts
//                                      the thread now
//   the entry, while the display       the glyphs remembered from the last run are read
//     connects: Begin                  (font_glyph_memory.h): a face they hold opens with them,
//                                      and FreeType and the font's file only at a glyph they lack
//   the fonts (Font::Get)              the program's first font is remembered. A face is matched
//                                      from the memory, else by the thread (its regular weight
//                                      as soon as it has it), else by a configuration loaded
//                                      then, and remembered; a remembered match that does not
//                                      open voids the memory and is matched again
//   before setlocale, or a second      AwaitPreparedFonts: the thread has ended
//     configuration's load
//   the fonts, as they render          each face measured and glyph rendered from a face's own
//                                      file is remembered: written a little after the last new
//                                      one, off this thread
//   the entry, at its end: ~FontStart  the thread has ended; what is not written yet is
//
// Without a FontStart, or before its Begin (tests, tools, the terminal), each new face is matched
// by a configuration loaded for it, and nothing is remembered.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace paint {

// Of paint/font.h, which stays the library's own: what the friends below name.
struct ResolvedFont;
class Font;
struct FontMetrics;
struct GlyphImage;
struct RememberedFace;
class FontGlyphMemory;

// The fonts' start, in the steps drawn above. A program's entry makes one before it opens its
// window and calls Begin while the display connects (OpenX11Backend's whileConnecting).
class FontStart {
public:
    // Remembers the matches in the user's cache, $XDG_CACHE_HOME/velmorin/font-matches, and the
    // glyphs beside them in font-glyphs.
    FontStart();
    // Remembers them in rememberedMatches and font-glyphs in its folder, or nowhere when it is
    // empty.
    explicit FontStart(std::string rememberedMatches);
    ~FontStart();
    FontStart(const FontStart&) = delete;
    FontStart& operator=(const FontStart&) = delete;

    // The start's first step; once only, later calls do nothing. Until it, the fonts are matched
    // as without a start.
    void Begin();

private:
    struct State;
    friend void PrepareFace(std::string_view face);
    friend void AwaitPreparedFonts();
    friend ResolvedFont ResolveFont(std::string_view face, bool bold);
    friend class Font;

    // For Font::Get: the fonts it opens, of which the first after Begin is remembered, and a
    // remembered match of the face that did not open (true when that voided the memory).
    static void NoteFontOpened(std::string_view face, int points, bool bold, int dotsPerInch);
    static bool ForgetRememberedFace(std::string_view face);
    // For the fonts' glyphs: a face at a pixel size as remembered (false when it is not), and
    // what FreeType measured and rendered of a face's own file, to remember.
    static bool RecallGlyphs(const std::string& file, int index, int pixelSize, RememberedFace& face);
    static void NoteFace(const std::string& file, int index, int pixelSize, const FontMetrics& metrics);
    static void NoteGlyph(const std::string& file, int index, int pixelSize, char32_t codePoint,
                          const std::shared_ptr<const GlyphImage>& glyph);
    static FontGlyphMemory* Glyphs();  // the start in charge's, if it has one

    std::unique_ptr<State> state_;
};

// The face the first dialog asks for, told by the dialog manager before it lays the dialog out.
void PrepareFace(std::string_view face);
// Returns once the font thread has ended: call it before anything the loading must not race
// with (setlocale, another configuration's load). Both do nothing without a FontStart.
void AwaitPreparedFonts();

}  // namespace paint
