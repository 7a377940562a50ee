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

namespace {

std::function<void(const QString&, const QString&)>& Hook() {
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}

void BeforeMove(const QString& from, const QString& to) {
    if (Hook()) Hook()(from, to);
}

int RenameNoReplace(const char* from, const char* to) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#endif
}

// ENOENT names a missing source or a missing folder of the target.
NoReplaceMove Refused(int code, const char* from) {
    if (code == EEXIST) return NoReplaceMove::NameTaken;
    struct stat st {};
    if (code == ENOENT && ::lstat(from, &st) != 0 && errno == ENOENT) return NoReplaceMove::SourceGone;
    return NoReplaceMove::Failed;
}

NoReplaceMove ByLink(const QByteArray& from, const QByteArray& to) {
    int linked;
    do linked = ::link(from.constData(), to.constData());
    while (linked != 0 && errno == EINTR);
    if (linked != 0) return Refused(errno, from.constData());
    if (::unlink(from.constData()) == 0 || errno == ENOENT) return NoReplaceMove::Moved;
    // Both names would hold the file: the move did not happen.
    ::unlink(to.constData());
    return NoReplaceMove::Failed;
}

}  // namespace

NoReplaceMove MoveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    BeforeMove(from, to);
    int moved;
    do moved = RenameNoReplace(source.constData(), target.constData());
    while (moved != 0 && errno == EINTR);
    if (moved == 0) return NoReplaceMove::Moved;
    // A file system (a share, an older kernel) that does not know the flag.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return ByLink(source, target);
    return Refused(errno, source.constData());
}

NoReplaceMove MoveWithoutReplacingByLink(const QString& from, const QString& to) {
    BeforeMove(from, to);
    return ByLink(QFile::encodeName(from), QFile::encodeName(to));
}

void SetNoReplaceMoveHook(std::function<void(const QString& from, const QString& to)> hook) {
    Hook() = std::move(hook);
}
