#pragma once
// Calls from a lower unit to a unit above it (a repaint of the views, a step
// of the poll, a window to open). The lower unit declares a small interface
// per implementer and the session holds a slot for it; the program connects
// every slot to its implementer in one place at start-up (app/wiring.h) and
// then checks that none is left unconnected: a call without an implementer
// would otherwise just do nothing, unnoticed.
//
// An unconnected slot hands out its interface's idle implementation, which
// does what the call does while nobody implements it (nothing, or the
// documented default), so a test that builds one window alone runs without
// the rest of the program.
#include <QStringList>
#include <cstddef>
#include <utility>

class UpwardSlotBase {
  public:
    explicit UpwardSlotBase(const char* name);
    ~UpwardSlotBase();
    // A slot is one place: it is never copied, only assigned.
    UpwardSlotBase(const UpwardSlotBase&) = delete;
    UpwardSlotBase& operator=(const UpwardSlotBase&) { return *this; }

    const char* Name() const { return name_; }
    virtual bool HasOwner() const = 0;

  private:
    const char* name_;
};

// The session's place for the one implementer of Interface. Idle is the
// interface's do-nothing implementation, used while nothing is connected.
template <typename Interface, typename Idle>
class UpwardSlot : public UpwardSlotBase {
  public:
    explicit UpwardSlot(const char* name) : UpwardSlotBase(name) {}
    // Assigning one slot to another (a fresh session) takes the implementer, not the name.
    UpwardSlot& operator=(const UpwardSlot& other) {
        target_ = other.target_;
        return *this;
    }
    void Connect(Interface& target) { target_ = &target; }
    void Disconnect() { target_ = nullptr; }
    // An implementer that goes away before the program's wiring is undone lets go of its slot.
    void Release(const Interface& target) {
        if (target_ == &target) target_ = nullptr;
    }
    bool HasOwner() const override { return target_ != nullptr; }
    Interface* operator->() const { return target_ ? target_ : &IdleTarget(); }
    Interface& operator*() const { return *operator->(); }

  private:
    static Interface& IdleTarget() {
        static Idle idle;
        return idle;
    }
    Interface* target_ = nullptr;
};

// The memory of one session. Its slots are checked together and apart from
// those of any other session alive at the same time (a second workstation in a
// test, the fresh session of a folder change while it is filled).
class UpwardScope {
  public:
    UpwardScope(const void* begin, std::size_t size);
    ~UpwardScope();
    UpwardScope(const UpwardScope&) = delete;
    // A scope stays with the object it covers.
    UpwardScope& operator=(const UpwardScope&) { return *this; }
    bool Holds(const UpwardSlotBase* slot) const;

  private:
    const char* begin_;
    std::size_t size_;
};

// The names of the living slots that have no implementer, in the order they
// were created: those inside scope and those outside every scope.
QStringList UnconnectedCalls(const UpwardScope* scope = nullptr);
// The start-up's check after every implementer was connected: a debug build
// stops and names the unconnected slots; a release build names them on stderr
// and runs on (an unconnected call does its idle thing). Returns the names.
QStringList CheckUpwardCalls(const UpwardScope* scope = nullptr);
