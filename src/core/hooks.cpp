#include "core/hooks.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Every living hook; window thread only, like the hooks themselves.
std::vector<const HookSlot*>& LivingHooks() {
    static std::vector<const HookSlot*> hooks;
    return hooks;
}
}  // namespace

HookSlot::HookSlot(const char* name) : name_(name) { LivingHooks().push_back(this); }

HookSlot::~HookSlot() {
    auto& hooks = LivingHooks();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

QStringList UnownedHooks() {
    QStringList names;
    for (const HookSlot* hook : LivingHooks())
        if (!hook->HasOwner()) names << QString::fromLatin1(hook->Name());
    return names;
}

QStringList CheckHookOwners() {
    const QStringList unowned = UnownedHooks();
    if (unowned.isEmpty()) return unowned;
    const QByteArray text = unowned.join(QStringLiteral(", ")).toLocal8Bit();
#ifndef NDEBUG
    qFatal("VELORIN: steps without an owner: %s", text.constData());
#else
    std::fprintf(stderr, "VELORIN: steps without an owner: %s\n", text.constData());
#endif
    return unowned;
}
