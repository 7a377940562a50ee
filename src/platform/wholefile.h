#pragma once
// The one way the program replaces a whole file: the new bytes go to a
// temporary file beside it, every write and the close are checked, and only
// then is it renamed over the old one. A full disk or a read-only folder thus
// leaves the old content in place and reports failure. (Qt 6.4's QSaveFile
// can report success after its buffer failed to reach the disk.)
#include <QByteArrayView>
#include <QString>

enum class DiskSync {
    // Shared data files: on the disk before the rename, so a crash leaves the
    // old or the new file, never an empty one.
    Sync,
    // Generated output that can be made again (web pages, pictures).
    NoSync,
};

// A temporary file ("<file>.~<hex>", or hidden ".<file>.~<hex>") is written
// and renamed within moments; one this old on the folder's clock was left by a
// writer that was stopped, and the next write of its file (a shared data file,
// DiskSync::Sync) removes it; the next write through a hidden temporary
// removes every such hidden one of the folder.
inline constexpr int kWholeFileTemporaryStaleSeconds = 10 * 60;

[[nodiscard]] bool WriteWholeFile(const QString& path, QByteArrayView bytes, DiskSync sync = DiskSync::Sync,
                                  QString* error = nullptr);
// The same for a file only its owner may read (mode 0600, whatever it had).
[[nodiscard]] bool WriteOwnerOnlyFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// True when path is a file that holds exactly bytes; a writer of output that
// is made again and again leaves such a file alone, so its time stays.
[[nodiscard]] bool SameFileBytes(const QString& path, QByteArrayView bytes);

// Replaces target with a whole copy of source, as WriteWholeFile.
[[nodiscard]] bool CopyWholeFile(const QString& source, const QString& target, DiskSync sync = DiskSync::Sync,
                                 QString* error = nullptr);

// For writers that stream a zip container (workbooks) through a library: true
// when the file ends with the record that closes a complete zip.
[[nodiscard]] bool EndsAsWholeZip(const QString& path);
