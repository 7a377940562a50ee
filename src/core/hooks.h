#pragma once
// Steps that a lower unit offers to the units above it (the poll's steps, the
// views, the timer's steps ...). A Hook is a std::function that knows its own
// name and is listed while it lives, so that the start-up can walk every hook
// and name the ones nobody installed: a step without an owner would otherwise
// just do nothing, unnoticed.
//
// A step whose real owner comes later gets an interim owner that does the
// documented interim thing (nothing, or "not yet available"), so that every
// hook can be demanded.
#include <QStringList>
#include <cstddef>
#include <functional>
#include <utility>

class HookSlot {
  public:
    explicit HookSlot(const char* name);
    ~HookSlot();
    // A hook is one place: it is never copied (a copy inside a std::function
    // would hide whether the original is set), only assigned.
    HookSlot(const HookSlot&) = delete;
    HookSlot& operator=(const HookSlot&) { return *this; }

    const char* Name() const { return name_; }
    virtual bool HasOwner() const = 0;

  private:
    const char* name_;
};

template <typename Signature>
class Hook : public std::function<Signature>, public HookSlot {
    using Function = std::function<Signature>;

  public:
    explicit Hook(const char* name) : HookSlot(name) {}
    using Function::operator=;
    // Assigning one hook set to another (a reset) takes the steps, not the names.
    Hook& operator=(const Hook& other) {
        Function::operator=(static_cast<const Function&>(other));
        return *this;
    }
    Hook& operator=(Hook&& other) {
        Function::operator=(std::move(static_cast<Function&>(other)));
        return *this;
    }
    bool HasOwner() const override { return static_cast<bool>(static_cast<const Function&>(*this)); }
};

// The memory of one session. Its hooks are checked together and apart from
// those of any other session alive at the same time (a second workstation in a
// test, the fresh session of a folder change while it is filled).
class HookScope {
  public:
    HookScope(const void* begin, std::size_t size);
    ~HookScope();
    HookScope(const HookScope&) = delete;
    // A scope stays with the object it covers.
    HookScope& operator=(const HookScope&) { return *this; }
    bool Holds(const HookSlot* hook) const;

  private:
    const char* begin_;
    std::size_t size_;
};

// The names of the living hooks that have no owner, in the order they were
// created: those inside scope and those outside every scope.
QStringList UnownedHooks(const HookScope* scope = nullptr);
// The start-up's check after every unit installed its steps: a debug build
// stops and names the unowned steps; a release build names them on stderr and
// runs on (an unowned step does nothing). Returns the names.
QStringList CheckHookOwners(const HookScope* scope = nullptr);
