#pragma once
// The one way data files are read and written: UTF-8 with BOM and CR LF on
// writing, any line end on reading, three tries 1 s apart, and the optional
// enciphering of appointment files. Each returns the refusal that stands for
// its failure; the caller tells it (windows may use the telling forms of
// core/forms/storetelling.h).
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "platform/fileidentity.h"

struct CoreSession;
struct DataFilesReadAhead;
struct MonthJudgeMemory;
struct WholeFileForms;

struct FileStoreState {
    // The code number the workstation used before a container of the older
    // generation switched it; its own files stay readable after the switch.
    int codeNumberBeforeSwitch = -1;
    // Files being read on other threads (ReadDataFilesAhead).
    std::shared_ptr<DataFilesReadAhead> readAhead;
    // By path, the form each file had when this workstation last read or
    // wrote it whole: what a writer's re-read under the lock is measured by.
    std::shared_ptr<WholeFileForms> wholeFiles;
    // The month locks ("~dvYYYYMM.vld", full paths) this workstation holds
    // now: a month read under one of them is no other writer's half-done save.
    QSet<QString> monthLocksHeld;
};

// Holds the month lock at lockPath as this workstation's while it lasts
// (FileStoreState::monthLocksHeld); the lock file itself is its taker's.
class HeldMonthLock {
  public:
    HeldMonthLock(CoreSession& session, QString lockPath);
    ~HeldMonthLock();
    HeldMonthLock(const HeldMonthLock&) = delete;
    HeldMonthLock& operator=(const HeldMonthLock&) = delete;

  private:
    CoreSession& session_;
    QString lockPath_;
};

// Reads path into list; a missing file gives an empty list (and 1). The
// byte-order mark names the encoding (UTF-8, UTF-16 LE/BE; none: UTF-8).
// Only files whose kind the system enciphers (DataFileKindOf) are taken for
// a container, and only when they are one line ending with the trailer. A
// text not valid in its encoding, or a month file that is neither plain nor
// a whole container, is not taken: 0 after the damaged-file notice, the list
// as it was, so no writer can store it back.
[[nodiscard]] Refusal LoadData(CoreSession& session, const QString& path, StringList& list);
// Reads and decodes each of paths on a thread of its own. The next LoadData
// of such a path takes those lines, after waiting for them, when the file is
// still the one read (same file, size and times) and its text needed nothing
// of the session (a valid plain text); otherwise that load reads the file as
// ever. For the large month files of a start, read while
// the windows are made; a later call forgets what an earlier one read.
void ReadDataFilesAhead(CoreSession& session, const QStringList& paths);
// Writes lines as the whole file; never enciphers.
[[nodiscard]] Refusal SaveList(const QString& path, const StringList& lines);
// Writes an appointment file, enciphered (in place in list) while enciphering is on.
[[nodiscard]] Refusal SaveData(CoreSession& session, const QString& path, StringList& list);
// -1 when text begins with "-", 1 when every character is a digit (empty too), else 0.
int IsDigitString(const QString& text);

// Enciphering of appointment files. The values are workstation settings
// (crypt_alphabet, crypt_code, crypt_code_old); every workstation of a data
// folder must hold the same.
QString DefaultCipherAlphabet();
constexpr int kDefaultCipherCodeNumber = 37;
constexpr int kDefaultOlderCipherCodeNumber = 23;
struct CipherSettings {
    QString alphabet = DefaultCipherAlphabet();
    int codeNumber = kDefaultCipherCodeNumber;
    int olderCodeNumber = kDefaultOlderCipherCodeNumber;
};
// Takes the three values from this workstation's settings; a missing or empty
// value keeps its default.
void ReadCipherSettings(CipherSettings& cipher);

// The cipher on a whole text (every unit, lone surrogates included), without I/O
// and without the trailer.
QString EncipherText(const CipherSettings& cipher, const QString& plain, int codeNumber);
QString DecipherText(const CipherSettings& settings, const QString& cipher, int codeNumber);

// One plain read for the files that are polled or merged: no retries, no
// deciphering, decoded by the rule of LoadData. A missing file gives an
// empty list and 1; a failed read or a text not valid in its encoding keeps
// the list and gives 0 without a notice: the caller reports it.
int LoadTextFileOnce(const QString& path, StringList& list);
// Creates path with lines (UTF-8 with BOM, CR LF) only when no file of that
// name exists: one try, no notice. The file appears under its name only
// whole (written under a hidden temporary name and moved there without
// replacing), and no partial file is left behind.
enum class NewFile { Created, Exists, Failed };
NewFile TryCreateDataFile(const QString& path, const StringList& lines);
// The same with the bytes of a whole file (DataFileBytes).
NewFile TryCreateWholeDataFile(const QString& path, const QByteArray& bytes);
// The bytes of a data file holding list (UTF-8 with BOM, CR LF); of an
// appointment file (appointmentFile true) as SaveData writes it, enciphered
// in place in list while enciphering is on. The refusal of SaveData when it
// cannot be enciphered.
[[nodiscard]] Refusal DataFileBytes(CoreSession& session, StringList& list, bool appointmentFile,
                                    QByteArray& bytes);
// The same; 1 when created or already there, 0 when it could not be created.
int CreateDataFile(const QString& path, const StringList& lines);

// Bytes written to a temporary file beside path that replaces path only when
// complete; false leaves an older file as it was.
[[nodiscard]] bool WriteFileWhole(const QString& path, const QByteArray& bytes);

// Looks for a missing path again over about a second, often: a sync tool
// that moves a file away puts it back within moments, again and again. True
// once it is there.
[[nodiscard]] bool ReappearsSoon(const QString& path);

// One read of a data file deciphered as LoadData takes it, with nothing
// checked or remembered; false when it is missing (missing set), cannot be
// read or is no text it can take. bytes: what was read; file: the file read,
// none when it changed meanwhile.
[[nodiscard]] bool ReadDataOnce(CoreSession& session, const QString& path, StringList& list, bool& missing,
                                QByteArray* bytes = nullptr, std::optional<FileIdentity>* file = nullptr);
// The lines path holds beyond what it held when it was from bytes long: a
// change history or journal grows by lines added at its end (an enciphered
// history is one line whose trailer moves on). All its lines when it was
// rewritten otherwise meanwhile; none when it is missing or cannot be read.
[[nodiscard]] QStringList LinesAddedSince(CoreSession& session, const QString& path, qint64 from);
// The same of the file as read now: its bytes and all its lines.
[[nodiscard]] QStringList LinesAddedAfter(CoreSession& session, const QString& path, const QByteArray& bytes,
                                          const QStringList& all, qint64 from);

// The refusal of a write that met the file changed or gone since its read.
[[nodiscard]] Refusal ChangedSinceRead(const QString& path);
[[nodiscard]] bool IsChangedSinceRead(const Refusal& refusal);

// Room for what the month judge keeps of a session (core/monthjudge.h), kept
// and forgotten with the store's memory of the files read whole.
std::shared_ptr<MonthJudgeMemory>& JudgeMemorySlot(CoreSession& session);
