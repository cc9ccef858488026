// Invalidation, paint contexts, the frame the window system draws, the caret, and presenting
// what was repainted. Only invalidated areas are painted, and only painted areas presented.
#include <algorithm>
#include <memory>

#include "platform_assert.h"
#include "system_state.h"

namespace {

struct PaintContext {
    HWND window = nullptr;
    paint::Point origin;   // the window's client origin on the screen
    paint::Rect clip;      // on the screen
    HFONT font = nullptr;  // the window's when the painting began
};

std::vector<std::unique_ptr<PaintContext>>& Contexts() {
    static std::vector<std::unique_ptr<PaintContext>> contexts;
    return contexts;
}

paint::Rect ScreenExtent() {
    Backend* backend = System().backend.get();
    if (backend == nullptr) return {-32768, -32768, 32767, 32767};
    const paint::Size size = backend->Screen().Extent();
    return {0, 0, size.width, size.height};
}

// Where a window's client area lies on the screen, and how much of it its ancestors leave
// visible; carried down the tree so nobody walks up it again.
struct Placement {
    paint::Point origin;
    paint::Rect visible;
};

Placement PlacementOf(const Window& window, const Placement& parent) {
    const paint::Point origin{parent.origin.x + window.rect.left + window.nonClient.left,
                              parent.origin.y + window.rect.top + window.nonClient.top};
    return {origin, ClientRectOf(window).Offset(origin.x, origin.y).Intersect(parent.visible)};
}

// The whole window on the screen, its non-client border included.
paint::Rect OuterOnScreen(const Window& window, const Placement& placement) {
    return window.rect.Offset(placement.origin.x - window.rect.left - window.nonClient.left,
                              placement.origin.y - window.rect.top - window.nonClient.top);
}

// The window's placement, from its top-level window down.
Placement PlacementOnScreen(const Window& window) {
    if (window.parent) return PlacementOf(window, PlacementOnScreen(WindowOf(window.parent)));
    const paint::Point origin = ClientOrigin(window);
    return {origin, ClientRectOf(window).Offset(origin.x, origin.y)};
}

void InvalidateChild(Window& child, HWND invalidated, const paint::Rect& area, bool erase,
                     const Placement& parent);

// A child whose whole rectangle misses the area is passed over before it is placed: a dialog
// has many, and most miss a control's area. Inline in the loops over children, which it ends
// for most of them without a call.
inline bool Misses(const Window& child, const Placement& parent, const paint::Rect& area) {
    return child.rect.Offset(parent.origin.x, parent.origin.y).Intersect(area).IsEmpty();
}

// Marks the window and everything in it that the area meets. A window that misses the area
// holds nothing that meets it: its children lie inside it.
void InvalidateTree(Window& window, HWND invalidated, const paint::Rect& area, bool erase,
                    const Placement& placement) {
    // A child's border lies outside its client area, in its parent's: what repaints the parent
    // there covers the border, which is drawn again.
    if (window.parent && HasNonClient(window) && (window.style & WS_VISIBLE) &&
        !OuterOnScreen(window, placement).Intersect(area).IsEmpty())
        window.frameDirty = true;
    const paint::Rect hit = placement.visible.Intersect(area);
    if (hit.IsEmpty()) return;
    if (window.style & WS_VISIBLE) {
        window.update = window.update.Union(hit.Offset(-placement.origin.x, -placement.origin.y));
        window.erase = window.erase || window.handle != invalidated || erase;
    }
    for (HWND each : window.children) {
        Window& child = WindowOf(each);
        if (!Misses(child, placement, area)) InvalidateChild(child, invalidated, area, erase, placement);
    }
}

void InvalidateChild(Window& child, HWND invalidated, const paint::Rect& area, bool erase,
                     const Placement& parent) {
    InvalidateTree(child, invalidated, area, erase, PlacementOf(child, parent));
}

}  // namespace

// What a window repaints covers everything painted after it that overlaps (its children and
// later siblings lie on top, and so do its ancestors' later siblings and the top-level windows
// made after its own), so those repaint too.
// What was painted before it stays as it is.
BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return FALSE;
    const Window* parent = window->parent ? &WindowOf(window->parent) : nullptr;
    const Placement parentPlacement = parent ? PlacementOnScreen(*parent) : Placement{};
    const Placement placement = parent ? PlacementOf(*window, parentPlacement) : PlacementOnScreen(*window);
    const paint::Rect local = rect ? ToPaintRect(*rect) : ClientRectOf(*window);
    const paint::Rect area =
        local.Offset(placement.origin.x, placement.origin.y).Intersect(placement.visible);
    if (!window->parent && rect == nullptr) window->erase = true;
    if (area.IsEmpty()) return TRUE;
    InvalidateTree(*window, handle, area, erase != FALSE, placement);
    const Window* each = window;
    for (; each->parent; each = &WindowOf(each->parent)) {
        const Window& above = WindowOf(each->parent);
        const Placement abovePlacement = &above == parent ? parentPlacement : PlacementOnScreen(above);
        const auto& siblings = above.children;
        auto later = std::find(siblings.begin(), siblings.end(), each->handle);
        if (later != siblings.end()) ++later;
        for (; later != siblings.end(); ++later) {
            Window& sibling = WindowOf(*later);
            if (!Misses(sibling, abovePlacement, area))
                InvalidateChild(sibling, handle, area, erase != FALSE, abovePlacement);
        }
    }
    // Top-level windows made later (those a window owns among them) lie above its own.
    const auto& tops = System().topLevels;
    auto later = std::find(tops.begin(), tops.end(), each->handle);
    if (later != tops.end()) ++later;
    for (; later != tops.end(); ++later) {
        Window& top = WindowOf(*later);
        InvalidateTree(top, handle, area, erase != FALSE, PlacementOnScreen(top));
    }
    return TRUE;
}

void InvalidateBeneath(const Window& topLevel) {
    if (topLevel.parent || !(topLevel.style & WS_VISIBLE)) return;
    for (HWND other : std::vector<HWND>(System().topLevels)) {
        if (other == topLevel.handle || !IsWindow(other)) continue;
        const paint::Point origin = ClientOrigin(WindowOf(other));
        const RECT covered = ToRECT(topLevel.rect.Offset(-origin.x, -origin.y));
        InvalidateRect(other, &covered, TRUE);
    }
}

BOOL ValidateRect(HWND handle, const RECT*) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return FALSE;
    window->update = {};
    return TRUE;
}

BOOL UpdateWindow(HWND handle) {
    Window* window = FindWindow(handle);
    if (window == nullptr) return FALSE;
    if (!window->update.IsEmpty()) SendMessage(handle, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    Window& window = WindowOf(handle);
    auto context = std::make_unique<PaintContext>();
    context->window = handle;
    context->origin = ClientOrigin(window);
    context->font = window.font;
    context->clip = window.update.Offset(context->origin.x, context->origin.y)
                        .Intersect(VisibleClientOnScreen(window))
                        .Intersect(ScreenExtent());
    const bool erase = window.erase;
    const paint::Rect painted = window.update;
    window.update = {};
    window.erase = false;
    if ((!window.parent && erase) || window.frameDirty) PaintNonClient(window);
    System().presentDirty = System().presentDirty.Union(context->clip);
    const HDC dc = reinterpret_cast<HDC>(context.get());
    Contexts().push_back(std::move(context));
    if (paint) {
        paint->hdc = dc;
        paint->fErase = erase;
        paint->rcPaint = ToRECT(painted);
    }
    if (erase) SendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    return dc;
}

static PaintContext* FindContext(HDC dc) {
    for (const auto& context : Contexts())
        if (reinterpret_cast<HDC>(context.get()) == dc) return context.get();
    return nullptr;
}

paint::Device* DeviceOf(HDC dc) {
    PaintContext* context = FindContext(dc);
    Backend* backend = System().backend.get();
    if (context == nullptr || backend == nullptr) return nullptr;
    paint::Device& device = backend->Screen();
    device.SetViewport(context->origin, context->clip);
    SelectFont(device, context->font);
    return &device;
}

paint::Device* MeasuringDevice(HWND handle) {
    Backend* backend = System().backend.get();
    if (backend == nullptr) return nullptr;
    paint::Device& device = backend->Screen();
    const Window* window = FindWindow(handle);
    SelectFont(device, window ? window->font : nullptr);
    return &device;
}

// The caret is drawn over its owner after the owner painted, while it is in its on phase.
static void DrawCaretOver(const PaintContext& context) {
    const WindowSystem& system = System();
    const Caret& caret = system.caret;
    if (caret.owner != context.window || caret.hideCount != 0 || !caret.phaseOn || !system.applicationActive)
        return;
    if (paint::Device* device = DeviceOf(reinterpret_cast<HDC>(const_cast<PaintContext*>(&context))))
        device->DrawCaret(caret.rect);
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint == nullptr) return FALSE;
    auto& contexts = Contexts();
    for (auto it = contexts.begin(); it != contexts.end(); ++it) {
        if (reinterpret_cast<HDC>(it->get()) != paint->hdc) continue;
        if (IsWindow((*it)->window)) DrawCaretOver(**it);
        contexts.erase(it);
        return TRUE;
    }
    return FALSE;
}

// A child's one-pixel border, in the frame colour, as far as its parents leave it visible.
static void PaintChildBorder(Window& window, paint::Device& device) {
    const paint::Point origin = ClientOrigin(window);
    const paint::Rect outer = window.rect.Offset(origin.x - window.rect.left - window.nonClient.left,
                                                 origin.y - window.rect.top - window.nonClient.top);
    const paint::Rect visible = VisibleClientOnScreen(WindowOf(window.parent)).Intersect(ScreenExtent());
    device.SetViewport({outer.left, outer.top}, outer.Intersect(visible));
    const paint::Rect ring{0, 0, outer.Width(), outer.Height()},
        inside = ClientRectOf(window).Offset(window.nonClient.left, window.nonClient.top);
    device.Fill({ring.left, ring.top, ring.right, inside.top}, paint::ColorRole::WindowFrame);
    device.Fill({ring.left, inside.bottom, ring.right, ring.bottom}, paint::ColorRole::WindowFrame);
    device.Fill({ring.left, inside.top, inside.left, inside.bottom}, paint::ColorRole::WindowFrame);
    device.Fill({inside.right, inside.top, ring.right, inside.bottom}, paint::ColorRole::WindowFrame);
    System().presentDirty = System().presentDirty.Union(outer.Intersect(visible));
}

void PaintNonClient(Window& window) {
    Backend* backend = System().backend.get();
    window.frameDirty = false;
    if (backend == nullptr || !(window.style & WS_VISIBLE)) return;
    if (window.parent) {
        if (HasNonClient(window)) PaintChildBorder(window, backend->Screen());
        return;
    }
    const paint::Rect insets = window.nonClient;
    if (insets.top == 0) return;
    paint::Device& device = backend->Screen();
    const paint::Rect whole = window.rect.Intersect(ScreenExtent());
    device.SetViewport({window.rect.left, window.rect.top}, whole);
    SelectFont(device, window.font);
    const paint::Rect frame{0, 0, window.rect.Width(), window.rect.Height()};
    device.DrawFrame(frame, paint::Frame::DialogFrame);
    const CaptionLayout caption = CaptionLayoutOf(window);
    device.Fill({caption.bar.left, caption.bar.bottom, caption.bar.right, insets.top},
                paint::ColorRole::Face);
    const bool active = window.captionActive;
    device.Fill(caption.bar, active ? paint::ColorRole::Caption : paint::ColorRole::InactiveCaption);
    const paint::Rect title{caption.bar.left + 3, caption.bar.top, caption.closeBox.left - 2,
                            caption.bar.bottom};
    device.DrawText(title, window.text,
                    active ? paint::ColorRole::CaptionText : paint::ColorRole::InactiveCaptionText,
                    paint::TEXT_VCENTER | paint::TEXT_BOLD);
    device.Fill(caption.closeBox, paint::ColorRole::Face);
    device.DrawFrame(caption.closeBox, paint::Frame::RaisedSmall);
    // The cross's area keeps the classic box's proportions: 3 pixels in at 16 x 14.
    const int inset = (caption.closeBox.Height() * 3 + 7) / 14;
    device.DrawGlyph(caption.closeBox.Inflate(-inset, -inset), paint::Glyph::Close, true);
    System().presentDirty = System().presentDirty.Union(whole);
}

void PresentPainted() {
    WindowSystem& system = System();
    if (system.backend == nullptr || system.presentDirty.IsEmpty()) return;
    if (system.backend->TakeSurfaceLost()) RepaintLostSurface();
    PaintPreedit();
    const paint::Rect dirty = system.presentDirty.Intersect(ScreenExtent());
    system.presentDirty = {};
    if (!dirty.IsEmpty()) system.backend->Present(dirty);
}

// --- The caret. ---

constexpr UINT CARET_BLINK_MS = 530;
UINT GetCaretBlinkTime() { return CARET_BLINK_MS; }

void InvalidateCaret() {
    const Caret& caret = System().caret;
    if (caret.owner == nullptr || !IsWindow(caret.owner)) return;
    const RECT area = ToRECT(caret.rect);
    InvalidateRect(caret.owner, &area, FALSE);
}

// Moving or showing the caret shows it at once and starts its blinking afresh, while the program
// has the focus; without it the caret neither shows nor wakes anyone. A device whose cursor
// blinks by itself is never woken for it.
void RestartCaretBlink() {
    Caret& caret = System().caret;
    caret.phaseOn = true;
    Backend* backend = System().backend.get();
    const bool blinking = caret.owner && caret.hideCount == 0 && System().applicationActive &&
                          !(backend && backend->Screen().CaretBlinksItself());
    caret.nextBlink = NEVER;
    caret.blinkFromNextRead = blinking;
}

void SettleCaretBlink(Milliseconds now) {
    Caret& caret = System().caret;
    if (!caret.blinkFromNextRead) return;
    caret.blinkFromNextRead = false;
    caret.nextBlink = now + CARET_BLINK_MS;
}

BOOL CreateCaret(HWND window, void*, int width, int height) {
    if (!IsWindow(window)) return FALSE;
    DestroyCaret();
    Caret& caret = System().caret;
    caret.owner = window;
    caret.rect = {0, 0, std::max(width, 1), std::max(height, 1)};
    caret.hideCount = 1;
    caret.nextBlink = NEVER;
    caret.blinkFromNextRead = false;
    return TRUE;
}

BOOL DestroyCaret() {
    InvalidateCaret();
    System().caret = Caret{};
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    const Caret& caret = System().caret;
    if (caret.owner == nullptr || point == nullptr) return FALSE;
    *point = {caret.rect.left, caret.rect.top};
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    Caret& caret = System().caret;
    if (caret.owner == nullptr) return FALSE;
    const paint::Rect moved = paint::Rect::FromSize(x, y, caret.rect.Width(), caret.rect.Height());
    // Already there and in its on phase, the caret only starts its blinking afresh: what shows
    // stays as it is, so nothing is repainted (an edit sets it on every change).
    const bool shownThere = moved == caret.rect && caret.phaseOn;
    if (!shownThere) InvalidateCaret();
    caret.rect = moved;
    RestartCaretBlink();
    if (!shownThere) InvalidateCaret();
    return TRUE;
}

BOOL ShowCaret(HWND window) {
    Caret& caret = System().caret;
    if (caret.owner == nullptr || (window && window != caret.owner)) return FALSE;
    if (caret.hideCount > 0) --caret.hideCount;
    RestartCaretBlink();
    InvalidateCaret();
    return TRUE;
}

BOOL HideCaret(HWND window) {
    Caret& caret = System().caret;
    if (caret.owner == nullptr || (window && window != caret.owner)) return FALSE;
    ++caret.hideCount;
    RestartCaretBlink();
    InvalidateCaret();
    return TRUE;
}
