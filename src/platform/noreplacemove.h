#pragma once
// Moving a file to a name only while that name is free. A move that finds the
// name taken leaves both files as they are and says so; it never copies over
// the one that appeared meanwhile (as Qt's rename does when the system's
// no-replace rename refuses).
#include <QString>
#include <functional>

enum class NoReplaceMove {
    Moved,
    NameTaken,   // the target name existed at the moment of the move
    SourceGone,  // nothing at the source name (another run moved or removed it)
    Failed,
};

// Moves from to to in one step unless to exists: the system's no-replace
// rename, or where the file system does not know it, a link and an unlink.
NoReplaceMove MoveWithoutReplacing(const QString& from, const QString& to);
// The same by a link and an unlink alone, as on a file system without the
// no-replace rename. A second name stands for a moment; a directory cannot be
// moved this way.
NoReplaceMove MoveWithoutReplacingByLink(const QString& from, const QString& to);

// Replaces the file at to by the one at from only while a file has that
// name: the two are swapped in one step and the replaced one removed. A file
// moved away meanwhile is never made anew under its name (TargetGone).
// Unsupported on a file system without the swap (a share, an older kernel):
// nothing was moved.
enum class ExistingReplace { Replaced, TargetGone, Unsupported, Failed };
ExistingReplace ReplaceOnlyExisting(const QString& from, const QString& to);

// Called just before each move's system call; tests make a name appear there.
// Nothing runs in the program.
void SetNoReplaceMoveHook(std::function<void(const QString& from, const QString& to)> hook);
