#pragma once
// Which file a path named when it was looked at: another file renamed over
// it, or a write into it, gives another identity.
#include <sys/stat.h>

#include <QString>
#include <optional>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileIdentity& o) const;
};

// Of an open file; none when it cannot be asked.
std::optional<FileIdentity> IdentityOfFile(int handle);
// Of the file path names now; none when there is none.
std::optional<FileIdentity> IdentityOfPath(const QString& path);
