/*
 * Keeps two process-wide lists, one of slots and one of scopes, which constructors fill and
 * destructors clear. The check walks the slots, asks each for its owner and sorts the ownerless
 * ones by address: a scope holds a slot that lies inside its memory. Nothing locks the lists.
 */
#include "core/upwardcalls.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Every living slot; window thread only, like the calls through them.
std::vector<const UpwardSlotBase*>& LivingSlots() {
    // Built on first use, inside the first slot's constructor, so it also outlives slots with
    // static lifetime.
    static std::vector<const UpwardSlotBase*> living;
    return living;
}
// Every living session's memory.
std::vector<const UpwardScope*>& LivingScopes() {
    static std::vector<const UpwardScope*> scopes;
    return scopes;
}
}  // namespace

UpwardScope::UpwardScope(const void* begin, std::size_t size)
    : begin_(static_cast<const char*>(begin)), size_(size) {
    LivingScopes().push_back(this);
}

UpwardScope::~UpwardScope() {
    auto& scopes = LivingScopes();
    scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
}

bool UpwardScope::Holds(const UpwardSlotBase* slot) const {
    const auto* at = reinterpret_cast<const char*>(slot);
    // The range is half open. std::less orders pointers into unrelated objects too, which the
    // plain operators do not guarantee.
    return std::less_equal<const char*>()(begin_, at) && std::less<const char*>()(at, begin_ + size_);
}

UpwardSlotBase::UpwardSlotBase(const char* name) : name_(name) {
    // The derived part does not exist yet, so HasOwner() must not be asked before construction
    // ends.
    LivingSlots().push_back(this);
}

UpwardSlotBase::~UpwardSlotBase() {
    auto& living = LivingSlots();
    living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

QStringList UnconnectedCalls(const UpwardScope* scope) {
    QStringList names;
    for (const UpwardSlotBase* slot : LivingSlots()) {
        if (slot->HasOwner()) continue;
        const bool inScope = scope && scope->Holds(slot);
        const auto& scopes = LivingScopes();
        const bool inAnyScope = std::any_of(scopes.begin(), scopes.end(),
                                            [slot](const UpwardScope* s) { return s->Holds(slot); });
        // A slot of another session lies in some scope but not in this one, and is left out.
        if (inScope || !inAnyScope) names << QString::fromLatin1(slot->Name());
    }
    return names;
}

QStringList CheckUpwardCalls(const UpwardScope* scope) {
    const QStringList unowned = UnconnectedCalls(scope);
    if (unowned.isEmpty()) return unowned;
    // Kept in a variable because constData() points into it.
    const QByteArray text = unowned.join(QStringLiteral(", ")).toLocal8Bit();
#ifndef NDEBUG
    qFatal("VELORIN: steps without an owner: %s", text.constData());
#else
    std::fprintf(stderr, "VELORIN: steps without an owner: %s\n", text.constData());
#endif
    return unowned;
}
