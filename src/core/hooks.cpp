/*
 * Keeps a list of living hooks and one of living scopes, which objects enter when constructed and
 * leave when destroyed. The check walks the hooks in order of creation, asks each whether it has a
 * step installed, and uses the scopes to leave out hooks of other sessions. It has to run after
 * the steps are installed, or it reports hooks that are merely not set yet.
 */
#include "core/hooks.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Every living hook; window thread only, like the hooks themselves.
std::vector<const HookSlot*>& LivingHooks() {
    // Built at first use, so a hook constructed during static initialisation finds the list ready,
    // and the list outlives that hook.
    static std::vector<const HookSlot*> hooks;
    return hooks;
}
// Every living session's memory.
std::vector<const HookScope*>& LivingScopes() {
    static std::vector<const HookScope*> scopes;
    return scopes;
}
}  // namespace

HookScope::HookScope(const void* begin, std::size_t size)
    : begin_(static_cast<const char*>(begin)), size_(size) {
    LivingScopes().push_back(this);
}

HookScope::~HookScope() {
    auto& scopes = LivingScopes();
    scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
}

bool HookScope::Holds(const HookSlot* hook) const {
    const auto* at = reinterpret_cast<const char*>(hook);
    // The range includes begin_ and excludes begin_ + size_. std::less orders pointers into
    // unrelated objects too, where the built-in "<" promises no result.
    return std::less_equal<const char*>()(begin_, at) && std::less<const char*>()(at, begin_ + size_);
}

HookSlot::HookSlot(const char* name) : name_(name) {
    LivingHooks().push_back(this);
}

HookSlot::~HookSlot() {
    auto& hooks = LivingHooks();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

QStringList UnownedHooks(const HookScope* scope) {
    QStringList names;
    for (const HookSlot* hook : LivingHooks()) {
        if (hook->HasOwner()) continue;
        const bool inScope = scope && scope->Holds(hook);
        const auto& scopes = LivingScopes();
        const bool inAnyScope =
            std::any_of(scopes.begin(), scopes.end(), [hook](const HookScope* s) { return s->Holds(hook); });
        // A hook inside some other scope is left out; with a null scope, only hooks outside every
        // scope remain.
        if (inScope || !inAnyScope) names << QString::fromLatin1(hook->Name());
    }
    return names;
}

QStringList CheckHookOwners(const HookScope* scope) {
    const QStringList unowned = UnownedHooks(scope);
    if (unowned.isEmpty()) return unowned;
    const QByteArray text = unowned.join(QStringLiteral(", ")).toLocal8Bit();
#ifndef NDEBUG
    qFatal("VELORIN: steps without an owner: %s", text.constData());
#else
    std::fprintf(stderr, "VELORIN: steps without an owner: %s\n", text.constData());
#endif
    return unowned;
}
