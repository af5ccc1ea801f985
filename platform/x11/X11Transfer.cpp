/*
 * Moves data between this program and others through X selections: the CLIPBOARD selection for the
 * clipboard and XdndSelection with the Xdnd messages for drag and drop. A hidden window, util_,
 * owns our selections, receives the conversions we ask for and gets the Xdnd answers to our drags.
 * Convert reads foreign data by asking the owner to write it into util_'s property and waiting in
 * WaitFor, which takes only transfer events off the queue and hands each to HandleEvent, so
 * requests to us keep being served during the wait. Serve answers requests with ServeTarget and
 * sends large data in INCR steps tracked in incr_; Outgoing drives our drags, and OnClientMessage
 * runs other programs' drags through IncomingDrag from the message loop.
 */
#include "platform/x11/X11Transfer.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "platform/x11/X11ErrorTrap.h"

namespace pel {
namespace {

// How long a conversion, and each INCR step of it, may take before the fetch fails.
constexpr int kClipboardTimeoutMs = 3000;
// How long Drop waits for the target's XdndFinished before it reports no effect.
constexpr int kDropTimeoutMs = 5000;
// How long Drop waits for the status of a position still in flight.
constexpr int kStatusWaitMs = 1000;
// The highest Xdnd version spoken: written into XdndAware and capped against the peer's version in
// both directions.
constexpr int kXdndVersion = 5;
// An INCR transfer whose requestor stopped taking its steps is dropped.
constexpr long long kIncrGiveUpMs = 30000;
// What another program sends is taken up to this size; more is refused.
constexpr size_t kMaxIncoming = size_t(256) << 20;

// A steady clock, so the deadlines and the INCR idle limit do not jump when the wall clock is set.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Interned once, when the transfer is built; passing False to XInternAtom creates any atom not yet
// known to the server.
struct X11Transfer::Atoms {
    Atom clipboard, targets, timestamp, incr, utf8, string, plainUtf8, text, plain, own, uriList, property;
    Atom aware, selection, enter, position, status, leave, drop, finished, copy, move, link, typeList;
    explicit Atoms(Display* d) {
        auto a = [d](const char* n) { return XInternAtom(d, n, False); };
        clipboard = a("CLIPBOARD");
        targets = a("TARGETS");
        timestamp = a("TIMESTAMP");
        incr = a("INCR");
        utf8 = a("UTF8_STRING");
        string = XA_STRING;
        plainUtf8 = a("text/plain;charset=utf-8");
        text = a("TEXT");
        plain = a("text/plain");
        own = a(kOwnFormatTarget);
        uriList = a("text/uri-list");
        // The property on util_ where every conversion lands; ServerTime also appends to it to
        // learn the server time.
        property = a("PELMARET_TRANSFER");
        aware = a("XdndAware");
        selection = a("XdndSelection");
        enter = a("XdndEnter");
        position = a("XdndPosition");
        status = a("XdndStatus");
        leave = a("XdndLeave");
        drop = a("XdndDrop");
        finished = a("XdndFinished");
        copy = a("XdndActionCopy");
        move = a("XdndActionMove");
        link = a("XdndActionLink");
        typeList = a("XdndTypeList");
    }
};

// An INCR transfer this program serves: the requestor deletes the property,
// the next step goes in, an empty one ends it.
struct X11Transfer::IncrOut {
    Window requestor;
    Atom property;
    Atom type;
    std::vector<u8> data;
    // Bytes of data already written; the step size is chunk_.
    size_t offset = 0;
    // Set at the start and at each step; HandleEvent drops the transfer once more than
    // kIncrGiveUpMs have passed since.
    long long lastStepMs = 0;
    // Set after the empty closing step, or when a step fails; HandleEvent then removes the
    // transfer.
    bool done = false;
};

// The data another program offers through a selection: the clipboard, or
// the data of its drag. Fetching converts the selection then and there.
class X11Transfer::SelectionData final : public ForeignData {
public:
    // targets is the list the owner advertised (its TARGETS answer or the drag's type list); time
    // goes with every conversion made from this data.
    SelectionData(X11Transfer& t, Atom selection, std::vector<Atom> targets, Time time)
        : t_(t), selection_(selection), targets_(std::move(targets)), time(time) {}

    // Both text formats come from any single text target, since Fetch makes either from the same
    // bytes: an owner offering only STRING still yields CF_UNICODETEXT and CF_TEXT.
    std::vector<CLIPFORMAT> Formats() override {
        std::vector<CLIPFORMAT> out;
        if (Has(t_.atoms().own))
            out.push_back(kOwnClipFormat);
        if (TextTarget()) {
            out.push_back(CF_UNICODETEXT);
            out.push_back(CF_TEXT);
        }
        return out;
    }
    // The own format is handed over as the raw bytes of the conversion; text is converted into a
    // block of the asked format.
    bool Fetch(CLIPFORMAT format, std::vector<u8>& block) override {
        Atom type;
        if (format == kOwnClipFormat)
            return Has(t_.atoms().own) && t_.Convert(selection_, t_.atoms().own, time, block, &type);
        if (format != CF_UNICODETEXT && format != CF_TEXT)
            return false;
        Atom target = TextTarget();
        std::vector<u8> bytes;
        if (!target || !t_.Convert(selection_, target, time, bytes, &type))
            return false;
        // TEXT comes in the owner's choice of encoding, told by the type;
        // text/plain without a charset is taken as UTF-8 (ASCII is too).
        TextKind kind = target == t_.atoms().string || type == XA_STRING ? TextKind::Latin1 : TextKind::Utf8;
        // The type of the answer can differ from the target asked for, which is why TEXT is judged
        // by the returned type.
        block = TextToBlock(format, kind, bytes.data(), bytes.size());
        return true;
    }
    bool HasFiles() override { return Has(t_.atoms().uriList); }
    bool FetchFiles(std::vector<std::string>& paths) override {
        std::vector<u8> bytes;
        Atom type;
        if (!Has(t_.atoms().uriList) || !t_.Convert(selection_, t_.atoms().uriList, time, bytes, &type))
            return false;
        // The bytes are the text of a URI list; PathsOfUriList turns it into paths.
        paths = PathsOfUriList(std::string(bytes.begin(), bytes.end()));
        return true;
    }

private:
    // A linear search; the target lists are short.
    bool Has(Atom a) const { return std::find(targets_.begin(), targets_.end(), a) != targets_.end(); }
    // Returns None when the owner offers no text at all, which makes Formats report no text and
    // Fetch fail.
    Atom TextTarget() const {
        // Unicode first; STRING holds Latin-1 only; TEXT and text/plain for
        // the owners that offer nothing else.
        for (Atom a : {t_.atoms().utf8, t_.atoms().plainUtf8, t_.atoms().string, t_.atoms().text, t_.atoms().plain})
            if (Has(a))
                return a;
        return None;
    }

    X11Transfer& t_;
    Atom selection_;
    std::vector<Atom> targets_;

public:
    // Public so that the position and drop messages of an incoming drag can replace the time
    // conversions use.
    Time time;
};

// ---- this program dragging over other programs' windows

class X11Transfer::Outgoing final : public OutgoingDrag {
public:
    // Registers itself as outgoing_, so OnClientMessage routes XdndStatus and XdndFinished here,
    // and holds a reference to the data in dragData_, so Serve can answer the target's conversions
    // of XdndSelection. The type list goes on util_ before util_ takes XdndSelection at time_, the
    // time later sent with each position and the drop.
    Outgoing(X11Transfer& t, IDataObject* data) : t_(t) {
        t_.outgoing_ = this;
        data->AddRef();
        t_.dragData_ = data;
        time_ = t_.ServerTime();
        const Atoms& a = t_.atoms();
        if (Offers(data, kOwnClipFormat))
            types_.push_back(a.own);
        // Text is offered as the same three targets ServeTarget lists for TARGETS.
        if (Offers(data, CF_UNICODETEXT) || Offers(data, CF_TEXT)) {
            types_.push_back(a.utf8);
            types_.push_back(a.plainUtf8);
            types_.push_back(a.string);
        }
        // Always written, though targets read it only when XdndEnter says there are more than
        // three types.
        XChangeProperty(t_.dpy_, t_.util_, a.typeList, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(types_.data()), static_cast<int>(types_.size()));
        XSetSelectionOwner(t_.dpy_, a.selection, t_.util_, time_);
        XFlush(t_.dpy_);
    }
    // Leave sends XdndLeave if a target was entered; only then is the reference to the data given
    // back.
    ~Outgoing() override {
        Leave();
        t_.outgoing_ = nullptr;
        IDataObject* d = t_.dragData_;
        t_.dragData_ = nullptr;
        d->Release();
    }

    // Walks down from the root through the windows under the point, at most 16 levels, and stops
    // at the first window of ours or the first with XdndAware version 3 or more. For example root,
    // then a frame without XdndAware, then a client window with XdndAware 5: the client window
    // becomes the target, speaking version 5.
    bool Locate(POINT p, HWND* ours) override {
        *ours = nullptr;
        Window target = 0;
        int version = 0;
        {
            XErrorTrap trap(t_.dpy_);  // windows come and go while we look
            Window w = t_.root_;
            for (int depth = 0; depth < 16; ++depth) {
                Window child = 0;
                int x, y;
                // A child of 0 means the deepest window at the point has been reached.
                if (!XTranslateCoordinates(t_.dpy_, t_.root_, w, p.x, p.y, &x, &y, &child) || !child)
                    break;
                w = child;
                if (HWND h = t_.host_.windowOf(w)) {
                    *ours = h;
                    break;
                }
                // A window without XdndAware (version 0) or below version 3 is passed through and
                // the search goes on into its child.
                if ((version = AwareVersion(w)) >= 3) {
                    target = w;
                    break;
                }
            }
        }
        // A window of ours is never an Xdnd target: it is reported through ours alone.
        if (*ours)
            target = 0;
        // A new target ends the session with the old one (XdndLeave) before any XdndEnter to the
        // new; staying over the same target keeps the entered state.
        if (target != target_) {
            Leave();
            target_ = target;
            version_ = std::min(version, kXdndVersion);
        }
        return target_ != 0;
    }

    // The first call for a target sends XdndEnter: the version in the top byte of l1, bit 0 set
    // when there are more than three types, and the first three types in l2 to l4. Only one
    // XdndPosition is in flight at a time; a newer point overwrites pendingPoint_ and goes out
    // when the status comes back.
    DWORD Over(POINT p, DWORD keys, DWORD ok) override {
        if (!target_)
            return DROPEFFECT_NONE;
        const Atoms& a = t_.atoms();
        if (!entered_) {
            long l1 = static_cast<long>(version_) << 24;
            if (types_.size() > 3)
                l1 |= 1;
            auto type = [this](size_t i) { return i < types_.size() ? static_cast<long>(types_[i]) : 0L; };
            t_.SendToWindow(target_, a.enter, static_cast<long>(t_.util_), l1, type(0), type(1), type(2));
            entered_ = true;
            accepted_ = false;
            waiting_ = false;
        }
        pendingPoint_ = p;
        // Ctrl, or a source that does not allow moving, asks for a copy; otherwise a move. With
        // MK_CONTROL held and ok including DROPEFFECT_MOVE, the action is still copy.
        pendingAction_ = (keys & MK_CONTROL) || !(ok & DROPEFFECT_MOVE) ? a.copy : a.move;
        pending_ = true;
        if (!waiting_)
            SendPosition();
        // The effect follows the latest status, so it may lag behind the point just sent.
        return Effect();
    }

    // A target accepting with an action other than move or link counts as a copy.
    DWORD Effect() override {
        if (!target_ || !accepted_)
            return DROPEFFECT_NONE;
        const Atoms& a = t_.atoms();
        if (action_ == a.move)
            return DROPEFFECT_MOVE;
        if (action_ == a.link)
            return DROPEFFECT_LINK;
        return DROPEFFECT_COPY;
    }

    void Leave() override {
        if (target_ && entered_)
            t_.SendToWindow(target_, t_.atoms().leave, static_cast<long>(t_.util_), 0, 0, 0, 0);
        target_ = 0;
        entered_ = accepted_ = waiting_ = pending_ = false;
    }

    // With no status yet for the last position the drop waits for it; then the XdndDrop carries
    // time_ and the target has kDropTimeoutMs to answer with XdndFinished. From version 5 the
    // finished message's accept bit and action replace those of the last status; before that the
    // status decides. With no answer the effect is none.
    DWORD Drop() override {
        if (!target_ || !entered_)
            return DROPEFFECT_NONE;
        XEvent e;
        // The answer to the last position decides whether the drop goes in.
        if (waiting_ || pending_)
            t_.WaitFor([this](const XEvent&) { return !waiting_ && !pending_; }, e, NowMs() + kStatusWaitMs);
        if (!accepted_) {
            Leave();
            return DROPEFFECT_NONE;
        }
        const Atoms& a = t_.atoms();
        t_.SendToWindow(target_, a.drop, static_cast<long>(t_.util_), 0, static_cast<long>(time_), 0, 0);
        finished_ = false;
        // The flag is set through WaitFor, HandleEvent, OnClientMessage and Answer.
        bool answered = t_.WaitFor([this](const XEvent&) { return finished_; }, e, NowMs() + kDropTimeoutMs);
        DWORD effect = DROPEFFECT_NONE;
        if (answered) {
            if (version_ >= 5) {
                accepted_ = finishedAccepted_;
                action_ = finishedAction_;
            }
            effect = Effect();
        }
        // The session ends without XdndLeave, since the drop already closed it.
        target_ = 0;
        entered_ = accepted_ = false;
        return effect;
    }

    // An XdndStatus or XdndFinished from the target.
    void Answer(const XClientMessageEvent& m) {
        // l0 names the window that answers; messages of a window no longer the target are ignored.
        if (static_cast<Window>(m.data.l[0]) != target_)
            return;
        const Atoms& a = t_.atoms();
        if (m.message_type == a.status) {
            waiting_ = false;
            // In XdndStatus bit 0 of l1 says the target accepts and l4 names the action it will
            // take.
            accepted_ = (m.data.l[1] & 1) != 0;
            action_ = accepted_ ? static_cast<Atom>(m.data.l[4]) : None;
            // The point that waited behind this status goes out now.
            if (pending_)
                SendPosition();
        } else if (m.message_type == a.finished) {
            finished_ = true;
            finishedAccepted_ = (m.data.l[1] & 1) != 0;
            // In XdndFinished (version 5) bit 0 of l1 says whether the drop went in and l2 names
            // the action done.
            finishedAction_ = finishedAccepted_ ? static_cast<Atom>(m.data.l[2]) : None;
        }
    }

private:
    // Reads one 32-bit item of XdndAware; 0 when the property is missing or has another type or
    // size. Xlib returns format 32 items as longs.
    int AwareVersion(Window w) {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        int version = 0;
        if (XGetWindowProperty(t_.dpy_, w, t_.atoms().aware, 0, 1, False, XA_ATOM, &type, &format, &n, &after,
                               &data) == Success &&
            type == XA_ATOM && format == 32 && n == 1)
            version = static_cast<int>(reinterpret_cast<long*>(data)[0]);
        if (data)
            XFree(data);
        return version;
    }
    void SendPosition() {
        pending_ = false;
        waiting_ = true;
        // x goes in the high 16 bits and y in the low 16, in root coordinates: the point (100,
        // 200) becomes 0x006400C8.
        long xy = (static_cast<long>(pendingPoint_.x & 0xFFFF) << 16) | (pendingPoint_.y & 0xFFFF);
        t_.SendToWindow(target_, t_.atoms().position, static_cast<long>(t_.util_), 0, xy, static_cast<long>(time_),
                        static_cast<long>(pendingAction_));
    }

    X11Transfer& t_;
    std::vector<Atom> types_;
    Time time_;
    Window target_ = 0;
    int version_ = 0;
    bool entered_ = false;
    bool accepted_ = false;
    Atom action_ = None;
    bool waiting_ = false;  // a position sent, its status not yet back
    bool pending_ = false;  // a position to send once the status is back
    POINT pendingPoint_{0, 0};
    Atom pendingAction_ = None;
    bool finished_ = false;
    bool finishedAccepted_ = false;
    Atom finishedAction_ = None;
};

// ---- other programs dragging over this program's windows

struct X11Transfer::Incoming {
    // The drag source's window, named in l0 of every Xdnd message, and where the answers go.
    Window source = 0;
    Window window = 0;  // ours
    HWND top = nullptr;
    int version = 0;
    // Its time starts as CurrentTime and is replaced by the time of each position and the drop.
    std::shared_ptr<SelectionData> data;
    // Made and destroyed only inside RunFromMessageLoop.
    std::unique_ptr<IncomingDrag> drag;
    POINT point{0, 0};
    DWORD keys = 0;
    DWORD ok = DROPEFFECT_COPY;
};

// util_ is a 1x1 InputOnly window off screen and never mapped; PropertyChangeMask lets ServerTime
// and Convert see the changes of its properties.
X11Transfer::X11Transfer(Display* dpy, Window root, Host host)
    : dpy_(dpy), root_(root), host_(std::move(host)), atoms_(std::make_unique<Atoms>(dpy)) {
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    util_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &a);
    // Without BIG-REQUESTS the extended size is 0 and the core limit is used; both count 4-byte
    // units.
    long max = XExtendedMaxRequestSize(dpy_);
    if (max <= 0)
        max = XMaxRequestSize(dpy_);
    // The largest request in bytes less 1024 for the request's own fields, at most 256 KiB: a
    // limit of 65535 units gives 262140 - 1024 = 261116 bytes.
    chunk_ = std::min<size_t>(256 * 1024, static_cast<size_t>(max) * 4 - 1024);
}

X11Transfer::~X11Transfer() { XDestroyWindow(dpy_, util_); }

// Once lastTime_ is known it is returned as it is; otherwise a zero-length append to util_'s
// property makes the server send a PropertyNotify carrying its time. If none comes within a
// second, CurrentTime is returned.
Time X11Transfer::ServerTime() {
    if (lastTime_ != CurrentTime)
        return lastTime_;
    // No input yet: a property change on our own window tells the time.
    XChangeProperty(dpy_, util_, atoms_->property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    if (WaitFor([this](const XEvent& ev) {
            return ev.type == PropertyNotify && ev.xproperty.window == util_ && ev.xproperty.atom == atoms_->property;
        },
                e, NowMs() + 1000))
        lastTime_ = e.xproperty.time;
    return lastTime_;
}

// Events on util_, and property changes on the windows of requestors whose INCR transfers are
// pending.
bool X11Transfer::Concerns(const XEvent& e) const {
    if (e.xany.window == util_)
        return true;
    if (e.type == PropertyNotify)
        for (const auto& t : incr_)
            if (t->requestor == e.xproperty.window)
                return true;
    return false;
}

// The predicate of XCheckIfEvent; Concerns makes no Xlib calls, only reads this transfer's state.
Bool X11Transfer::IsTransferEvent(Display*, XEvent* e, XPointer self) {
    return reinterpret_cast<X11Transfer*>(self)->Concerns(*e) ? True : False;
}

// A nested wait: only transfer events leave the queue, the others stay in order for the main loop.
// Each is handled before want sees it, so serving requests and Xdnd answers keep working
// meanwhile. Between checks it polls the connection for at most 100 ms and reads what arrived;
// false once the deadline passes.
bool X11Transfer::WaitFor(const std::function<bool(const XEvent&)>& want, XEvent& out, long long deadline) {
    XFlush(dpy_);
    for (;;) {
        XEvent e;
        while (XCheckIfEvent(dpy_, &e, IsTransferEvent, reinterpret_cast<XPointer>(this))) {
            // Handled first, so that flags the handling sets (finished_, waiting_) are seen by
            // want.
            HandleEvent(e);
            if (want(e)) {
                out = e;
                return true;
            }
        }
        long long left = deadline - NowMs();
        if (left <= 0)
            return false;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
        XEventsQueued(dpy_, QueuedAfterReading);
    }
}

bool X11Transfer::Convert(Atom selection, Atom target, Time time, std::vector<u8>& out, Atom* type) {
    out.clear();
    *type = None;
    // Cleared first, so a value left by an earlier transfer cannot pass for the answer.
    XDeleteProperty(dpy_, util_, atoms_->property);
    XConvertSelection(dpy_, selection, target, atoms_->property, util_, time);
    XEvent e;
    bool answered = WaitFor(
        [&](const XEvent& ev) {
            return ev.type == SelectionNotify && ev.xselection.requestor == util_ &&
                   ev.xselection.selection == selection && ev.xselection.target == target;
        },
        e, NowMs() + kClipboardTimeoutMs);
    // A property of None in the notice is the owner's refusal.
    if (!answered || e.xselection.property == None)
        return false;
    // Reads and deletes the property: the data, an INCR announcement or one
    // INCR step. kMissing when there is no such property (yet), kRefused
    // when it cannot be read or is too large.
    enum Read { kRead, kMissing, kRefused };
    // Reading with delete set to True removes the property, which is also the sign that lets an
    // INCR owner put in its next step. The length asked for counts 4-byte units, so kMaxIncoming /
    // 4 units is kMaxIncoming bytes; anything left beyond it is refused.
    auto read = [&](std::vector<u8>& bytes, Atom* got) {
        Atom t;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, util_, atoms_->property, 0, long(kMaxIncoming / 4), True, AnyPropertyType, &t,
                               &format, &n, &after, &data) != Success)
            return kRefused;
        Read result = t == None ? kMissing : after > 0 ? kRefused : kRead;
        if (result == kRead && data) {
            if (format == 32) {
                // 32-bit items arrive as longs; they travel as 4 bytes each.
                for (unsigned long i = 0; i < n; ++i) {
                    // Format 32 items arrive as longs, 8 bytes each on 64-bit systems; each is
                    // kept as 4 bytes, low byte first, as ForeignClipboard reads them back.
                    u32 v = static_cast<u32>(reinterpret_cast<long*>(data)[i]);
                    for (int k = 0; k < 4; ++k)
                        bytes.push_back(static_cast<u8>(v >> (8 * k)));
                }
            } else {
                // Formats 8 and 16: n items of format / 8 bytes each.
                bytes.insert(bytes.end(), data, data + n * static_cast<size_t>(format / 8));
            }
        }
        if (data)
            XFree(data);
        *got = t;
        return result;
    };
    std::vector<u8> first;
    if (read(first, type) != kRead)
        return false;
    // The type of the first read is INCR only for an incremental transfer; any other type means
    // the data came whole.
    if (*type != atoms_->incr) {
        out = std::move(first);
        return true;
    }
    // INCR: every step comes as a new value of the property; an empty one ends.
    for (;;) {
        // Only new values count; the deletion read itself makes is a PropertyDelete and does not
        // match.
        bool stepped = WaitFor(
            [&](const XEvent& ev) {
                return ev.type == PropertyNotify && ev.xproperty.window == util_ &&
                       ev.xproperty.atom == atoms_->property && ev.xproperty.state == PropertyNewValue;
            },
            e, NowMs() + kClipboardTimeoutMs);
        if (!stepped)
            return false;
        std::vector<u8> step;
        Atom stepType;
        const Read got = read(step, &stepType);
        if (got == kMissing)
            continue;  // a notice of a value already taken
        if (got == kRefused) {
            out.clear();
            return false;
        }
        // The type reported is the one of the closing empty step.
        if (step.empty()) {
            *type = stepType;
            return true;
        }
        // A transfer growing past kMaxIncoming is dropped as a whole.
        if (out.size() + step.size() > kMaxIncoming) {
            out.clear();
            return false;
        }
        out.insert(out.end(), step.begin(), step.end());
    }
}

// Ownership is taken at a server time, not CurrentTime, so the TIMESTAMP answer and the check of
// SelectionClear in HandleEvent have a real time; the result says whether the server granted it.
// Giving up ownership happens only while util_ still holds it.
bool X11Transfer::OfferClipboard(bool offered) {
    if (offered) {
        clipboardTime_ = ServerTime();
        XSetSelectionOwner(dpy_, atoms_->clipboard, util_, clipboardTime_);
        return XGetSelectionOwner(dpy_, atoms_->clipboard) == util_;
    }
    if (XGetSelectionOwner(dpy_, atoms_->clipboard) == util_)
        XSetSelectionOwner(dpy_, atoms_->clipboard, None, ServerTime());
    XFlush(dpy_);
    return true;
}

// Null when nobody owns the clipboard. When util_ owns it no TARGETS request goes out, and the
// data returned offers no formats.
std::shared_ptr<ForeignData> X11Transfer::ForeignClipboard() {
    Window owner = XGetSelectionOwner(dpy_, atoms_->clipboard);
    if (owner == None)
        return nullptr;
    Time time = ServerTime();
    std::vector<u8> bytes;
    Atom type;
    std::vector<Atom> targets;
    // TARGETS comes back as format 32 atoms, which read stores as 4 bytes each, low byte first;
    // bytes 1F 01 00 00 give atom 0x11F.
    if (owner != util_ && Convert(atoms_->clipboard, atoms_->targets, time, bytes, &type) && type == XA_ATOM)
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
            targets.push_back(static_cast<Atom>(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) |
                                                (static_cast<u32>(bytes[i + 3]) << 24)));
    // The time is kept so that later fetches convert the clipboard as of this moment.
    return std::make_shared<SelectionData>(*this, atoms_->clipboard, std::move(targets), time);
}

// XdndAware with our version when the window takes drops, otherwise removed, so other programs'
// searches pass the window by.
void X11Transfer::SetDropAware(HWND h) {
    Window w = host_.nativeOf(h);
    if (!w)
        return;
    if (TakesDrops(h)) {
        long version = kXdndVersion;
        XChangeProperty(dpy_, w, atoms_->aware, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&version),
                        1);
    } else {
        XDeleteProperty(dpy_, w, atoms_->aware);
    }
    XFlush(dpy_);
}

std::unique_ptr<OutgoingDrag> X11Transfer::BeginDrag(IDataObject* data) { return std::make_unique<Outgoing>(*this, data); }

// Sent with no event mask and no propagation, so it goes to the client that created the window;
// Xdnd messages are always format 32 with five longs.
void X11Transfer::SendToWindow(Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XErrorTrap trap(dpy_);  // the window may have gone
    XSendEvent(dpy_, to, False, NoEventMask, &e);
}

// Xdnd positions carry no modifiers or buttons, so the pointer's state is queried; buttons 1 and 3
// give the left and right buttons.
DWORD X11Transfer::KeysNow() {
    Window r, c;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(dpy_, root_, &r, &c, &rx, &ry, &wx, &wy, &mask);
    DWORD k = 0;
    if (mask & Button1Mask)
        k |= MK_LBUTTON;
    if (mask & Button3Mask)
        k |= MK_RBUTTON;
    if (mask & ShiftMask)
        k |= MK_SHIFT;
    if (mask & ControlMask)
        k |= MK_CONTROL;
    return k;
}

// TARGETS lists TARGETS, TIMESTAMP and the data targets that Outgoing also advertises; TIMESTAMP
// answers clipboardTime_, whichever selection is asked. Data up to chunk_ bytes goes into the
// property at once, larger data by INCR; a target not named here is refused.
bool X11Transfer::ServeTarget(IDataObject* data, Window requestor, Atom property, Atom target) {
    const Atoms& a = *atoms_;
    if (target == a.targets) {
        std::vector<Atom> list{a.targets, a.timestamp};
        if (Offers(data, kOwnClipFormat))
            list.push_back(a.own);
        if (Offers(data, CF_UNICODETEXT) || Offers(data, CF_TEXT)) {
            list.push_back(a.utf8);
            list.push_back(a.plainUtf8);
            list.push_back(a.string);
        }
        XChangeProperty(dpy_, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
        return true;
    }
    if (target == a.timestamp) {
        long t = static_cast<long>(clipboardTime_);
        XChangeProperty(dpy_, requestor, property, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&t),
                        1);
        return true;
    }
    std::vector<u8> bytes;
    bool ok = false;
    if (target == a.own)
        ok = ExportOwnFormat(data, bytes);
    else if (target == a.utf8 || target == a.plainUtf8)
        ok = ExportText(data, TextKind::Utf8, bytes);
    else if (target == a.string)
        ok = ExportText(data, TextKind::Latin1, bytes);
    if (!ok)
        return false;
    if (bytes.size() <= chunk_) {
        XChangeProperty(dpy_, requestor, property, target, 8, PropModeReplace, bytes.data(),
                        static_cast<int>(bytes.size()));
        return true;
    }
    // Too large for one request: INCR steps, each taken when the requestor
    // deletes the property.
    auto t = std::make_unique<IncrOut>();
    t->requestor = requestor;
    t->property = property;
    t->type = target;
    t->data = std::move(bytes);
    t->lastStepMs = NowMs();
    // The requestor's deletions of the property arrive as PropertyNotify, which HandleEvent turns
    // into steps.
    XSelectInput(dpy_, requestor, PropertyChangeMask);
    // INCR announces a lower bound of the size, clamped here to what a long holds.
    long size = static_cast<long>(std::min<size_t>(t->data.size(), LONG_MAX));
    // No data goes out yet: the first step follows the requestor's deletion of this announcement.
    XChangeProperty(dpy_, requestor, property, a.incr, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
    incr_.push_back(std::move(t));
    return true;
}

// Requests for the clipboard are served from ClipboardContent, requests for XdndSelection from the
// drag's data; any other selection finds no data. A SelectionNotify goes out in every case, with
// property None when nothing was written.
void X11Transfer::Serve(const XSelectionRequestEvent& r) {
    IDataObject* data = nullptr;
    if (r.selection == atoms_->clipboard)
        data = ClipboardContent();
    else if (r.selection == atoms_->selection)
        data = dragData_;
    Atom property = r.property != None ? r.property : r.target;  // an obsolete requestor names none
    bool ok = false;
    {
        XErrorTrap trap(dpy_);
        if (data) {
            data->AddRef();  // serving may run code that lets go of it
            ok = ServeTarget(data, r.requestor, property, r.target);
            data->Release();
        }
        XEvent n{};
        n.xselection.type = SelectionNotify;
        n.xselection.requestor = r.requestor;
        n.xselection.selection = r.selection;
        n.xselection.target = r.target;
        n.xselection.property = ok ? property : None;
        n.xselection.time = r.time;
        XSendEvent(dpy_, r.requestor, False, NoEventMask, &n);
    }
}

// Each call writes up to chunk_ bytes from offset; once everything is out, the next call writes an
// empty step, which ends the transfer. 600000 bytes with chunk_ 261116 go as 261116, 261116 and
// 77768, then 0.
void X11Transfer::SendNextChunk(IncrOut& t) {
    size_t n = std::min(chunk_, t.data.size() - t.offset);
    XErrorTrap trap(dpy_);
    XChangeProperty(dpy_, t.requestor, t.property, t.type, 8, PropModeReplace, t.data.data() + t.offset,
                    static_cast<int>(n));
    t.offset += n;
    t.lastStepMs = NowMs();
    if (n == 0) {
        t.done = true;
        XSelectInput(dpy_, t.requestor, NoEventMask);
    }
    // An error under the trap also marks the transfer done.
    if (!trap.Clean()) {
        t.done = true;  // the requestor went away
    }
}

// Client messages on util_ are answers to our drag; all others must come to one of our windows.
// XdndEnter starts a session, replacing the one before it, with the types taken from XdndTypeList
// when bit 0 of l1 is set and from l2 to l4 otherwise. The IncomingDrag calls and the answers to
// the source run later through RunFromMessageLoop.
void X11Transfer::OnClientMessage(const XClientMessageEvent& m) {
    const Atoms& a = *atoms_;
    if (m.window == util_) {
        if (outgoing_)
            outgoing_->Answer(m);
        return;
    }
    HWND top = host_.windowOf(m.window);
    if (!top)
        return;
    Window source = static_cast<Window>(m.data.l[0]);
    if (m.message_type == a.enter) {
        // The source's version is the top byte of l1.
        int version = static_cast<int>(static_cast<unsigned long>(m.data.l[1]) >> 24);
        if (version < 3 || !TakesDrops(top))
            return;
        std::vector<Atom> types;
        if (m.data.l[1] & 1) {
            Atom type;
            int format;
            unsigned long n, after;
            unsigned char* data = nullptr;
            XErrorTrap trap(dpy_);
            if (XGetWindowProperty(dpy_, source, a.typeList, 0, 4096, False, XA_ATOM, &type, &format, &n, &after,
                                   &data) == Success &&
                data && format == 32)
                for (unsigned long i = 0; i < n; ++i)
                    types.push_back(static_cast<Atom>(reinterpret_cast<long*>(data)[i]));
            if (data)
                XFree(data);
        } else {
            for (int i = 2; i < 5; ++i)
                if (m.data.l[i])
                    types.push_back(static_cast<Atom>(m.data.l[i]));
        }
        auto in = std::make_shared<Incoming>();
        in->source = source;
        in->window = m.window;
        in->top = top;
        in->version = std::min(version, kXdndVersion);
        in->data = std::make_shared<SelectionData>(*this, a.selection, types, CurrentTime);
        // The old session is held until the queued task has reset its drag, right before the new
        // drag is made.
        std::shared_ptr<Incoming> old = incoming_;
        incoming_ = in;
        RunFromMessageLoop([old, in] {
            if (old)
                old->drag.reset();
            in->drag = std::make_unique<IncomingDrag>(in->top, in->data);
        });
        return;
    }
    std::shared_ptr<Incoming> in = incoming_;
    // Messages of another source or window than the current session are ignored.
    if (!in || in->source != source || in->window != m.window)
        return;
    if (m.message_type == a.position) {
        // Unpacks x from the high 16 bits and y from the low 16 bits, the same packing
        // SendPosition uses.
        in->point = POINT{static_cast<LONG>((static_cast<unsigned long>(m.data.l[2]) >> 16) & 0xFFFF),
                          static_cast<LONG>(static_cast<unsigned long>(m.data.l[2]) & 0xFFFF)};
        Time time = static_cast<Time>(m.data.l[3]);
        // A real time replaces the one conversions of the drag use.
        if (time != CurrentTime)
            in->data->time = time;
        Atom action = static_cast<Atom>(m.data.l[4]);
        // A source asking for a move takes a copy too; copy is always allowed.
        in->ok = action == a.move ? (DROPEFFECT_MOVE | DROPEFFECT_COPY) : DROPEFFECT_COPY;
        in->keys = KeysNow();
        // Skipped when a later Enter, Leave or Drop has replaced this session. In the XdndStatus,
        // bit 0 of l1 accepts and bit 1 asks for positions even within one area; the area in l2
        // and l3 is empty.
        RunFromMessageLoop([this, in] {
            if (!in->drag || incoming_ != in)
                return;
            DWORD e = in->drag->Over(in->point, in->keys, in->ok);
            // Move wins over copy when both are set; no effect sends no action.
            long action = e & DROPEFFECT_MOVE ? static_cast<long>(atoms_->move)
                          : e & DROPEFFECT_COPY ? static_cast<long>(atoms_->copy)
                                                : 0;
            SendToWindow(in->source, atoms_->status, static_cast<long>(in->window), (e != DROPEFFECT_NONE ? 1 : 0) | 2,
                         0, 0, action);
        });
    } else if (m.message_type == a.leave) {
        // Cleared at once, so that later messages of this drag are ignored while Leave waits for
        // the loop.
        incoming_.reset();
        RunFromMessageLoop([in] {
            if (in->drag)
                in->drag->Leave();
            in->drag.reset();
        });
    } else if (m.message_type == a.drop) {
        // XdndDrop carries its time in l2.
        Time time = static_cast<Time>(m.data.l[2]);
        if (time != CurrentTime)
            in->data->time = time;
        incoming_.reset();
        RunFromMessageLoop([this, in] {
            DWORD e = in->drag ? in->drag->Drop(in->point, in->keys, in->ok) : DROPEFFECT_NONE;
            in->drag.reset();
            long action = e & DROPEFFECT_MOVE ? static_cast<long>(atoms_->move)
                          : e & DROPEFFECT_COPY ? static_cast<long>(atoms_->copy)
                                                : 0;
            // In XdndFinished, bit 0 of l1 says whether the drop went in and l2 names the action
            // taken.
            SendToWindow(in->source, atoms_->finished, static_cast<long>(in->window), e != DROPEFFECT_NONE ? 1 : 0,
                         action, 0, 0);
        });
    }
}

// True when the event belongs to the transfer; false lets the caller hand it on.
bool X11Transfer::HandleEvent(XEvent& e) {
    switch (e.type) {
    case SelectionRequest:
        // Requests for a selection that util_ does not own are not ours to answer.
        if (e.xselectionrequest.owner != util_)
            return false;
        Serve(e.xselectionrequest);
        return true;
    case SelectionClear:
        if (e.xselectionclear.window != util_)
            return false;
        // A clear older than our last taking of the clipboard is stale.
        if (e.xselectionclear.selection == atoms_->clipboard && e.xselectionclear.time >= clipboardTime_)
            ClipboardLost();
        return true;
    case SelectionNotify:
        // Notices for util_ are taken up by the WaitFor that expects them.
        return e.xselection.requestor == util_;
    case PropertyNotify: {
        // Property changes on util_ are read by Convert and ServerTime through WaitFor.
        if (e.xproperty.window == util_)
            return true;
        bool ours = false;
        // Every pending transfer to that window is checked; a deletion of its property sends its
        // next step.
        for (auto& t : incr_)
            if (t->requestor == e.xproperty.window) {
                ours = true;
                if (e.xproperty.atom == t->property && e.xproperty.state == PropertyDelete && !t->done)
                    SendNextChunk(*t);
            }
        // Finished or idle transfers are removed only here, on property changes of windows other
        // than util_.
        long long now = NowMs();
        incr_.erase(std::remove_if(incr_.begin(), incr_.end(),
                                   [now](const std::unique_ptr<IncrOut>& t) {
                                       return t->done || now - t->lastStepMs > kIncrGiveUpMs;
                                   }),
                    incr_.end());
        return ours;
    }
    case ClientMessage: {
        const Atoms& a = *atoms_;
        Atom t = e.xclient.message_type;
        // Only the six Xdnd messages handled by OnClientMessage are taken.
        if (t != a.enter && t != a.position && t != a.leave && t != a.drop && t != a.status && t != a.finished)
            return false;
        OnClientMessage(e.xclient);
        return true;
    }
    default:
        // Any other event on util_ is used up here.
        return e.xany.window == util_;
    }
}

}  // namespace pel
