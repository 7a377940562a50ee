#pragma once
// The file store's parts that the reading and writing of data files
// (core/datareading.cpp) puts together with the month judge: one read taken
// as lines, the form a file had when this workstation last read or wrote it
// whole, the looks again, and the write that goes only over the file read.
// The store keeps forms and identities; what a month must hold is the
// judge's. Only core's reading and writing of data files include this.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/changesmark.h"
#include "core/refusal.h"
#include "core/stringlist.h"
#include "platform/fileidentity.h"

struct CoreSession;
enum class DataFileKind;

namespace storeparts {

// How often a read that found a text it could not take is tried, 1 s apart.
inline constexpr int kReadTries = 3;

enum class Taken {
    Lines,        // the list holds the file's lines
    Damaged,      // neither a valid plain text nor a whole container: nothing taken
    Refused,      // a container this workstation cannot decipher (told)
    NoContainer,  // ends like a trailer but deciphers to no lines: plain
};

// The form a file had when this workstation last read or wrote it whole: what
// a later re-read under the file's lock is measured against.
struct WholeFileForm {
    qint64 size = 0;
    bool content = false;  // text after the byte-order mark
    bool marked = false;   // begins with a byte-order mark
    bool lineEnd = false;  // no text, or its last line ends with a line break
    // Ends as an enciphered container does: its size says nothing of a
    // plain file's with the same lines, nor the other way round.
    bool container = false;
    // A month's lines (shared with the list that holds them): a month that
    // ends early, short of lines read here before, is told by them.
    QStringList lines;
    ChangesMark changes;  // a month's: taken just before it was read or written
    // A month's day lines were judged whole (not only read as met).
    bool judged = false;
    // The file read or written, where known: a writer replaces only that one.
    std::optional<FileIdentity> file;
    // Read by a writer under its lock: its write goes only over that file.
    bool forWriting = false;
    // A month a writer read: its bytes (shared with the read, so free to
    // keep), which a rewrite in place with the same bytes keeps.
    std::optional<QByteArray> bytesRead;
};

WholeFileForm FormOf(QByteArrayView bytes);
WholeFileForm FormOf(QByteArrayView bytes, const std::optional<FileIdentity>& file, bool judged = true);

enum class Cut { None, Emptied, NoMark, LineCut };
// Whether a file now of form now lost what this workstation saw of it (seen;
// none: the file's own form only).
Cut CutOf(const WholeFileForm& now, const WholeFileForm* seen);
// Much shorter than seen, as no save of a month makes it.
bool Shrunk(const WholeFileForm& now, const WholeFileForm* seen, DataFileKind kind);

// The form this workstation last read or wrote path whole in; none.
const WholeFileForm* SeenForm(CoreSession& session, const QString& path);
QHash<QString, WholeFileForm>& WholeFiles(CoreSession& session);
// The form taken as this workstation's whole read or write of path, with the
// mark of the changes taken before it.
void RememberWhole(CoreSession& session, const QString& path, WholeFileForm form, const QStringList& lines,
                   const ChangesMark& mark);

// Calls readWhole, which reads the file and says whether it is whole, again a
// few times with short waits while it is not; false when it stays so.
bool LookAgainWhileNotWhole(const std::function<bool()>& readWhole);
// A month another program changed since this workstation saw it may still be
// being written: waited for until it holds still, about a second at most.
void WaitWhileWritten(CoreSession& session, const QString& path);

// One read of a data file, taken by what its kind may hold.
struct DataRead {
    bool read = false;                 // read, or missing (which reads as empty)
    bool missing = false;              // no file of that name when it was read
    std::optional<FileIdentity> file;  // none: it changed while it was read
    QByteArray bytes;
    Taken taken = Taken::Damaged;
    StringList lines;
    Refusal refusal;  // Refused: why
};
[[nodiscard]] DataRead ReadAndTake(CoreSession& session, const QString& path, DataFileKind kind);
// Bytes F5 to FF are part of no character of a UTF-8 text or container.
bool HoldsByteOfNoText(QByteArrayView bytes);

// The lines read ahead for path (ReadDataFilesAhead) with their form and the
// file they were read from (form.file); none when none were.
struct ReadAheadTaken {
    StringList lines;
    WholeFileForm form;
};
std::optional<ReadAheadTaken> TakeReadAheadLines(CoreSession& session, const QString& path);

// What a whole write remembers beside the form written: the mark of the
// changes taken before it, and whether a file its writer read missing is
// written only while it is still missing.
struct WriteMemo {
    ChangesMark mark;
    bool guardedWhileMissing = false;
};
// SaveData and SaveList of the session's store, remembering memo with the form.
[[nodiscard]] Refusal SaveDataRemembering(CoreSession& session, const QString& path, StringList& list,
                                          const WriteMemo& memo);
[[nodiscard]] Refusal SaveListRemembering(CoreSession& session, const QString& path, const StringList& lines,
                                          const WriteMemo& memo);

}  // namespace storeparts
