#include "platform/wholefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "platform/guardedreplace.h"
#include "platform/noreplacemove.h"

namespace {

bool Fail(QString* error, const QString& what, int code) {
    if (error) *error = what + ": " + QString::fromLocal8Bit(std::strerror(code));
    return false;
}

bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Removes the temporary files that stopped writers left of target: those
// older than the stale age by the folder's clock, whose "now" is the time
// the file system gave this write's own temporary file. hidden: every hidden
// temporary of the folder ("." <file> ".~" <hex>), since the files written
// that way (change files) get a new name each and are never written again.
void RemoveStaleTemporaries(const QByteArray& target, const struct timespec& now, bool hidden) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(slash + 1);
    const QString pattern =
        hidden ? QStringLiteral("^\\..+\\.~[0-9a-f]{1,16}$")
               : QStringLiteral("^%1\\.~[0-9a-f]{1,16}$")
                     .arg(QRegularExpression::escape(QFile::decodeName(target.mid(slash + 1))));
    const QRegularExpression temporary(pattern);
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!temporary.match(QFile::decodeName(entry->d_name)).hasMatch()) continue;
        const QByteArray path = folder + entry->d_name;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            now.tv_sec - st.st_mtim.tv_sec > kWholeFileTemporaryStaleSeconds)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

enum class Access { AsBefore, OwnerOnly };

// stillAsRead: asked just before the move, which is left undone (changed set)
// when it says no. noReplace: the move never replaces a file of that name,
// also not a link. hidden: the temporary file has a hidden name.
bool WriteWhole(const QString& path, QByteArrayView bytes, DiskSync sync, QString* error, Access access,
                const std::function<bool()>* stillAsRead = nullptr, bool* changed = nullptr,
                bool noReplace = false, bool hidden = false) {
    // A link is followed, so the file it names is replaced and the link stays.
    const QFileInfo info(path);
    const QString target = !noReplace && info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray targetName = QFile::encodeName(target);
    const qsizetype slash = targetName.lastIndexOf('/');
    const QByteArray temp =
        (hidden ? targetName.left(slash + 1) + '.' + targetName.mid(slash + 1) : targetName) + ".~" +
        QByteArray::number(QRandomGenerator::system()->generate64(), 16);

    // 0666 under the umask, as any new file; an existing file keeps its mode.
    const bool ownerOnly = access == Access::OwnerOnly;
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0) return Fail(error, target, errno);
    struct stat old {};
    if (!ownerOnly && ::stat(targetName.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    const auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temp.constData());
        return Fail(error, target, code);
    };
    if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon(errno);
    struct stat written {};
    if (::fstat(fd, &written) != 0) return abandon(errno);
    if (written.st_size != bytes.size()) return abandon(ENOSPC);
    if (sync == DiskSync::Sync && ::fdatasync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return Fail(error, target, code);
    }
    if (stillAsRead && !(*stillAsRead)()) {
        ::unlink(temp.constData());
        *changed = true;
        return false;
    }
    if (noReplace) {
        const NoReplaceMove moved = MoveWithoutReplacing(QFile::decodeName(temp), target);
        if (moved != NoReplaceMove::Moved) {
            ::unlink(temp.constData());
            if (moved == NoReplaceMove::NameTaken && changed) *changed = true;
            return moved == NoReplaceMove::NameTaken ? false : Fail(error, target, EIO);
        }
    } else {
        // A file read under its name is replaced only while it is there: one
        // a sync tool moved away at this moment is not made anew beside the
        // one it puts back.
        const ExistingReplace exchanged =
            stillAsRead ? ReplaceOnlyExisting(QFile::decodeName(temp), target) : ExistingReplace::Unsupported;
        if (exchanged == ExistingReplace::TargetGone || exchanged == ExistingReplace::Failed) {
            const int code = errno;
            ::unlink(temp.constData());
            if (exchanged == ExistingReplace::Failed) return Fail(error, target, code);
            if (changed) *changed = true;
            return false;
        }
        if (exchanged == ExistingReplace::Unsupported &&
            ::rename(temp.constData(), targetName.constData()) != 0) {
            const int code = errno;
            ::unlink(temp.constData());
            return Fail(error, target, code);
        }
    }
    // Shared data files only: generated output fills folders of thousands of
    // files, written one after the other.
    if (sync == DiskSync::Sync) RemoveStaleTemporaries(targetName, written.st_mtim, hidden);
    return true;
}

}  // namespace

bool WriteWholeFile(const QString& path, QByteArrayView bytes, DiskSync sync, QString* error) {
    return WriteWhole(path, bytes, sync, error, Access::AsBefore);
}

Replaced ReplaceWholeFileIf(const QString& path, QByteArrayView bytes,
                            const std::function<bool()>& stillAsRead) {
    bool changed = false;
    if (WriteWhole(path, bytes, DiskSync::Sync, nullptr, Access::AsBefore, &stillAsRead, &changed))
        return Replaced::Yes;
    return changed ? Replaced::Changed : Replaced::Failed;
}

Replaced CreateWholeFileIfMissing(const QString& path, QByteArrayView bytes, WholeFileTemporary temporary) {
    bool changed = false;
    const std::function<bool()> stillMissing = [&path] { return !QFileInfo::exists(path); };
    if (WriteWhole(path, bytes, DiskSync::Sync, nullptr, Access::AsBefore, &stillMissing, &changed, true,
                   temporary == WholeFileTemporary::Hidden))
        return Replaced::Yes;
    return changed ? Replaced::Changed : Replaced::Failed;
}

bool WriteOwnerOnlyFile(const QString& path, QByteArrayView bytes, QString* error) {
    return WriteWhole(path, bytes, DiskSync::Sync, error, Access::OwnerOnly);
}

bool CopyWholeFile(const QString& source, const QString& target, DiskSync sync, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = source + QStringLiteral(": ") + in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (error) *error = source + QStringLiteral(": ") + in.errorString();
        return false;
    }
    return WriteWholeFile(target, bytes, sync, error);
}

bool SameFileBytes(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() != bytes.size() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray held = file.readAll();
    return file.error() == QFileDevice::NoError && held == bytes;
}

bool EndsAsWholeZip(const QString& path) {
    // The end-of-central-directory record closes every zip file (without a comment).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22 || !file.seek(file.size() - 22)) return false;
    return file.read(4) == QByteArrayLiteral("PK\x05\x06");
}
