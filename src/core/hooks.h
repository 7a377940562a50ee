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

// The names of the living hooks that have no owner, in the order they were created.
QStringList UnownedHooks();
// The start-up's check after every unit installed its steps: a debug build
// stops and names the unowned steps; a release build names them on stderr and
// runs on (an unowned step does nothing). Returns the names.
QStringList CheckHookOwners();
