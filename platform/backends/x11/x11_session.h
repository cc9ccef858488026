// The window backend's X connection and everything it does on it: the window and its
// properties, presenting, the input method, translating events and the clipboard selection.
#pragma once

// Ours first: see x11_input.h.
#include "paint/pixel_device.h"
#include "paint/surface.h"
#include "window_system/backend.h"
#include "x11_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace x11 {

// Every atom we use, interned in one request at start-up.
enum class AtomName {
    WmProtocols,
    WmDeleteWindow,
    NetWmName,
    NetWmIcon,
    NetWmPid,
    NetWmPing,
    NetWmIconName,
    NetWmState,
    NetWmStateHidden,
    NetWmWindowType,
    NetWmWindowTypeDialog,
    MotifWmHints,
    Utf8String,
    Clipboard,
    ClipboardManager,
    SaveTargets,
    Targets,
    Text,
    Incr,
    // Our window's properties that conversions of other clients' selections land on: one at a
    // time, the next once a transfer was given up before its end (its owner may write on).
    Transfer,
    Transfer1,
    Transfer2,
    Transfer3,
    Timestamp,  // our window's property we touch to learn the server's time
    Count
};

// Selections larger than this are not read, whatever the owner offers.
constexpr unsigned long MAX_CLIPBOARD_BYTES = 1 << 20;
constexpr Milliseconds CLIPBOARD_WAIT_MS = 500;
constexpr Milliseconds CLIPBOARD_MANAGER_WAIT_MS = 2000;  // what a manager may take to save ours
// Texts larger than this go out in parts of this size (INCR), a few requestors at a time, each
// given up when it asks for no part for a while.
constexpr std::size_t SELECTION_PART_BYTES = 256 << 10;
constexpr std::size_t MAX_OUTGOING_TRANSFERS = 4;
constexpr Milliseconds OUTGOING_TRANSFER_WAIT_MS = 5000;
constexpr int TRANSFER_PROPERTIES = 4;

// Catches the X errors of the requests made while it lives, instead of letting them reach the
// tolerant handler every session installs; Finish waits for the server's verdict.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    int Finish();  // the first error's code, or Success

private:
    Display* display_;
};

class Session {
public:
    static std::unique_ptr<Session> Open(const char* displayName, std::string& whyNot,
                                         const std::function<void()>& whileConnecting = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Show(const TopLevelWindow& window);
    paint::Device& Screen() { return *device_; }
    paint::Surface& Pixels() { return surface_; }
    void Present(const paint::Rect& dirty);
    bool WaitInput(InputEvent& event, Milliseconds until);
    // The CLIPBOARD, or the PRIMARY selection (XA_PRIMARY).
    std::string SelectionText(::Atom selection);
    void SetSelectionText(::Atom selection, std::string_view text);
    ::Atom ClipboardAtom() const { return AtomOf(AtomName::Clipboard); }
    const Clock& Time() const { return clock_; }
    ::Window WindowId() const { return window_; }
    bool PresentsThroughSharedMemory() const { return shared_.image != nullptr; }
    void WatchDescriptors(std::vector<pollfd>* descriptors) { watched_ = descriptors; }
    paint::Point ScreenOrigin() const;  // the window's corner on the root window: one round trip

private:
    using EventMatch = Bool (*)(Display*, XEvent*, XPointer);

    using AtomTable = std::array<::Atom, static_cast<std::size_t>(AtomName::Count)>;
    Session(Display* display, Visual* visual, int depth, const AtomTable& atoms);

    // x11_session.cpp: the window.
    ::Atom AtomOf(AtomName name) const { return atoms_[static_cast<int>(name)]; }
    void EnsureWindow();
    void SetWindowProperties(const TopLevelWindow& window);
    void OpenInputMethod();
    long MaxPropertyBytes() const;
    // Sleeps until the connection has data or the deadline passes; false on the deadline, and,
    // with alsoWatched, when a watched descriptor is ready.
    bool WaitReadable(Milliseconds until, bool alsoWatched = false) const;
    // Takes the first event that match accepts, serving selection requests meanwhile and
    // leaving every other event queued; false when giveUp comes first.
    bool AwaitEvent(XEvent& event, EventMatch match, Milliseconds giveUp);

    // x11_present.cpp: the images over the surface.
    void CreateImages();
    void DestroyImages();
    bool AttachSharedImage();
    void WaitSharedImageFree();

    // x11_events.cpp: X events become input events on ready_.
    void Translate(XEvent& event);
    void TranslateKeyPress(XKeyEvent& key);
    void TranslateKeyRelease(XKeyEvent& key);
    void TranslateButton(const XButtonEvent& button);
    void TranslateFocus(const XFocusChangeEvent& focus);
    void TranslateCrossing(const XCrossingEvent& crossing);
    void TranslateClientMessage(XClientMessageEvent& message);
    void SetFocused(bool focused);
    void SetMinimized(bool minimized);
    bool ReadHiddenState();
    unsigned VirtualKeyOf(XKeyEvent& key, KeySym lookedUp);

    // x11_clipboard.cpp: the CLIPBOARD and PRIMARY selections, both ways.
    struct OwnedSelection {
        bool owned = false;
        std::string text;
    };
    OwnedSelection* OwnedFor(::Atom selection);
    bool IsSelectionEventForUs(const XEvent& event) const;
    bool ServeSelectionEvent(const XEvent& event);  // false when it is not one of those
    void ServeSelectionRequest(const XSelectionRequestEvent& request);
    void ServeQueuedSelectionEvents();
    bool Convert(::Atom selection, ::Atom target, ::Atom& type, std::string& bytes, bool& answered);
    bool ReadTransfer(bool remove, ::Atom& type, std::string& bytes);
    // x11_selection_parts.cpp: large texts by parts (INCR), both ways.
    ::Atom TransferProperty() const;
    void GiveUpTransfer();  // the owner may still write on this property: the next takes another
    void ReadParts(::Atom& type, std::string& bytes);
    bool AnswerByParts(const XSelectionRequestEvent& request, ::Atom property, ::Atom type,
                       const std::string& text);
    bool IsOutgoingPartEvent(const XEvent& event) const;
    void SendNextPart(const XPropertyEvent& deleted);
    ::Time ServerTime();
    void HandClipboardToManager();
    bool SharedMemoryPossible();
    void AskDetectableRepeat();

    Display* display_;
    Visual* visual_;
    int depth_;
    Colormap colormap_ = 0;
    ::Window window_ = 0;
    bool windowDestroyed_ = false;  // by another client: it is not made again
    GC gc_ = nullptr;
    AtomTable atoms_{};
    bool detectableRepeat_ = false;  // asked for once the first frame is out

    paint::Surface surface_;
    std::unique_ptr<paint::PixelDevice> device_;
    XImage* image_ = nullptr;  // over surface_'s memory, which it never owns
    struct SharedImage {
        bool asked = false;     // whether the server has it: asked when a window is that large
        bool possible = false;  // the server has MIT-SHM and shares our memory
        int completionType = -1;
        XShmSegmentInfo segment{};
        XImage* image = nullptr;
        bool busy = false;  // the server may still be reading the last put
    } shared_;

    bool startupTrimmed_ = false;
    bool inputMethodOpened_ = false;  // tried, that is: it may not exist
    XIM inputMethod_ = nullptr;
    XIC inputContext_ = nullptr;

    SystemClock clock_;
    std::deque<InputEvent> ready_;
    std::vector<pollfd>* watched_ = nullptr;  // the window system's, besides the connection
    ClickCounter clicks_;
    std::bitset<256> keysDown_;
    std::array<unsigned, 256> keyVirtualKeys_{};  // what each held key went down as
    paint::Rect exposed_;
    bool everMapped_ = false, minimized_ = false;
    bool directFocus_ = false, pointerFocus_ = false, focused_ = false;  // focused_: either

    OwnedSelection clipboard_, primary_;
    ::Atom converting_ = 0;  // the selection whose conversion we await
    int transferIndex_ = 0;  // which of the transfer properties conversions land on
    // A text going out by parts: each part follows the requestor's deletion of the last.
    struct OutgoingTransfer {
        ::Window requestor = 0;
        ::Atom property = 0, type = 0;
        std::string text;
        std::size_t sent = 0;
        Milliseconds giveUp = 0;
    };
    std::vector<OutgoingTransfer> outgoing_;

    friend void ForgetInputMethod(XIM, XPointer, XPointer);
};

}  // namespace x11
