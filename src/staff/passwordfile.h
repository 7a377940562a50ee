#pragma once
// Writing dvmapass.vld the way every password dialog does: outside cloud
// mode under ~dvmapass.vld with a fresh read, in cloud mode as one password
// change file laid over the shared file and the own pending changes.
#include <QString>
#include <functional>

#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;
struct ChangeFileName;

enum class PasswordFileWrite { Written, Missing, Locked, Failed };

// How a read or write of dvmapass.vld ended, and why when Locked or Failed;
// Written may carry the refusal of a lock that could not be deleted after.
struct [[nodiscard]] PasswordFileOutcome {
    PasswordFileWrite state = PasswordFileWrite::Written;
    Refusal refusal;
};

// Loads dvmapass.vld into lines, with this user's pending change files laid
// over it in cloud mode. Missing when there is no file, Failed with the file
// store's refusal when it could not be read.
[[nodiscard]] PasswordFileOutcome LoadPasswordLines(StaffLayer& session, StringList& lines);

// In cloud mode: takes the next change-file number and writes lines as the
// password change file name; the counter's or the write's refusal.
[[nodiscard]] Refusal AddPasswordChangeFile(StaffLayer& session, const ChangeFileName& name,
                                            const StringList& lines);

// Applies change to the freshly loaded password lines and stores them: cloud
// mode as a change file of source, otherwise as dvmapass.vld with the change
// marker, under ~dvmapass.vld unless the caller holds it. A refused lock is
// refused as "Passwortdatei kann nicht geöffnet werden !". Nothing is written unless the
// lock, the read and the save all succeed; stored receives what was written.
[[nodiscard]] PasswordFileOutcome ChangePasswordFile(StaffLayer& session, const QString& source,
                                                     const std::function<void(StringList&)>& change,
                                                     bool lockHeldByCaller = false,
                                                     StringList* stored = nullptr);
