/*
 * Reduces a stat result to device, inode, size and two times, so that two looks at a file can be
 * compared.
 */
#include "platform/fileidentity.h"

#include <QFile>

namespace {

FileIdentity IdentityOf(const struct stat& s) {
    return {s.st_dev, s.st_ino, s.st_size, s.st_mtim, s.st_ctim};
}

bool Same(const timespec& a, const timespec& b) {
    // Nanoseconds count too, so two writes within one second can still be told apart.
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && Same(modified, o.modified) &&
           Same(changed, o.changed);
}

std::optional<FileIdentity> IdentityOfFile(int handle) {
    struct stat s {};
    if (fstat(handle, &s) != 0) return std::nullopt;
    return IdentityOf(s);
}

std::optional<FileIdentity> IdentityOfPath(const QString& path) {
    struct stat s {};
    // stat follows symbolic links: a link yields its target's identity, a dangling one none.
    if (stat(QFile::encodeName(path).constData(), &s) != 0) return std::nullopt;
    return IdentityOf(s);
}
