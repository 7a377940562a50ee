/*
 * Moves or swaps files by single system calls, so that no gap opens between checking a name and
 * using it. Each public move encodes its names, runs the hook and then makes the call; the errno
 * left behind selects the result. Where the rename flag is not supported, the plain move falls
 * back to a link and an unlink, while the swap only reports it.
 */
#include "platform/noreplacemove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace {

std::function<void(const QString&, const QString&)>& Hook() {
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}

void BeforeMove(const QString& from, const QString& to) {
    if (Hook()) Hook()(from, to);
}

// Returns 0 or -1 with errno set, as the callers read errno next. The raw system call serves C
// libraries without the wrapper, such as glibc 2.27; an interrupted call is repeated.
int Rename2(const char* from, const char* to, unsigned flags) {
    int moved;
    do {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
        moved = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
#else
        moved = int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, flags));
#endif
    } while (moved != 0 && errno == EINTR);
    return moved;
}

bool Unsupported(int code) {
    return code == EINVAL || code == ENOSYS || code == ENOTSUP;
}

// ENOENT names a missing source or a missing folder of the target.
NoReplaceMove Refused(int code, const char* from) {
    // link and the no-replace rename both report a taken target as EEXIST.
    if (code == EEXIST) return NoReplaceMove::NameTaken;
    struct stat st {};
    // lstat does not follow links, so a dangling link at the source still counts as present. If
    // the source is there, the target's folder was missing and the result is Failed.
    if (code == ENOENT && ::lstat(from, &st) != 0 && errno == ENOENT) return NoReplaceMove::SourceGone;
    return NoReplaceMove::Failed;
}

// link fails when the target name exists, which gives the same guarantee as the no-replace rename.
NoReplaceMove ByLink(const QByteArray& from, const QByteArray& to) {
    int linked;
    do linked = ::link(from.constData(), to.constData());
    while (linked != 0 && errno == EINTR);
    if (linked != 0) return Refused(errno, from.constData());
    // ENOENT means the source name vanished after the link was made; the target already holds the
    // file, so the move is complete.
    if (::unlink(from.constData()) == 0 || errno == ENOENT) return NoReplaceMove::Moved;
    // Both names would hold the file: the move did not happen.
    ::unlink(to.constData());
    return NoReplaceMove::Failed;
}

}  // namespace

NoReplaceMove MoveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    BeforeMove(from, to);
    if (Rename2(source.constData(), target.constData(), RENAME_NOREPLACE) == 0) return NoReplaceMove::Moved;
    // A file system (a share, an older kernel) that does not know the flag.
    if (Unsupported(errno)) return ByLink(source, target);
    return Refused(errno, source.constData());
}

ExistingReplace ReplaceOnlyExisting(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    BeforeMove(from, to);
    // The exchange needs both names to exist, so it cannot create the target anew.
    if (Rename2(source.constData(), target.constData(), RENAME_EXCHANGE) != 0) {
        // Saved because the lstat below may overwrite errno; it is put back before Failed is
        // returned, so the caller sees the rename's own error.
        const int code = errno;
        if (Unsupported(code)) return ExistingReplace::Unsupported;
        struct stat st {};
        if (code == ENOENT && ::lstat(target.constData(), &st) != 0 && errno == ENOENT)
            return ExistingReplace::TargetGone;
        errno = code;
        return ExistingReplace::Failed;
    }
    // The source name now holds the file replaced.
    ::unlink(source.constData());
    return ExistingReplace::Replaced;
}

NoReplaceMove MoveWithoutReplacingByLink(const QString& from, const QString& to) {
    BeforeMove(from, to);
    return ByLink(QFile::encodeName(from), QFile::encodeName(to));
}

void SetNoReplaceMoveHook(std::function<void(const QString& from, const QString& to)> hook) {
    Hook() = std::move(hook);
}
