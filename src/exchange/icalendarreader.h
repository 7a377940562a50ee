#pragma once
// Reading one iCalendar file into two line stores: the raw store (component
// lines and "<prefix>NAME=<rest>" property lines, file order) and the property
// store (diagnostics, the path, counts and the decoded properties the import
// uses under fixed keys such as vev00002_DTSTART). Everything after reading
// looks only at the property store. An event's EXDATE lines stand there
// joined (vev00002_EXDATE) and one by one with their own parameters
// (vev00002_EXDATE1, vev00002_EXDATE1_TZID, vev00002_EXDATE2, …); RDATE
// lines alike, where the event has them.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "core/stringlist.h"

// A name compared and hashed without regard to case, without making a copy.
struct CaseFreeName {
    QString text;
    // Names found mostly match exactly, which a plain comparison settles quickly.
    bool operator==(const CaseFreeName& o) const {
        return text == o.text || text.compare(o.text, Qt::CaseInsensitive) == 0;
    }
};
size_t qHash(const CaseFreeName& name, size_t seed = 0);

// The first line of each name (ignoring case) among lines "NAME=…" or
// "NAME_PARAM=…". Names under a component prefix ("vev00002_", "vtz00001_")
// are kept per component, found by the prefix's number and a short scan, so
// that a file of many thousand events needs no hashing of its keys.
class IcsNameIndex {
  public:
    // Indexes lines[number], whose name ends at nameEnd.
    void Insert(const StringList& lines, int number, int nameEnd);
    // The number of the first line named name, -1 when none.
    int Find(QStringView name, const StringList& lines) const;
    void Clear();

  private:
    struct Entry {
        int line;
        int nameStart;  // after the component prefix
        int nameLength;
        char16_t initial;  // the name's first character, ASCII upper-cased
        char16_t final;    // and its last: many names share their length and initial
    };
    std::vector<std::vector<Entry>> events_, zones_;
    QHash<CaseFreeName, int> other_;
    std::vector<Entry> noNames_;
    // The component list of a prefixed name and where the rest begins; null when unprefixed.
    const std::vector<Entry>* Component(QStringView name, int& restStart) const;
};

// The property store with a lookup by name (ignoring case, first line wins)
// that stays fast for files of many thousand events.
class IcsProperties {
  public:
    void Add(const QString& line);
    // A line whose first "=" is known to be at eq.
    void Add(const QString& line, qsizetype eq);
    void Clear();
    const StringList& Lines() const { return lines_; }
    bool Has(QStringView name) const;
    QString Value(QStringView name) const;
    // The value of the line named name, seen in place; false when there is none.
    bool Find(QStringView name, QStringView& value) const;
    // The number of the line named name in Lines(); -1 when there is none.
    int LineOf(QStringView name) const;

  private:
    StringList lines_;
    IcsNameIndex index_;
};

struct IcsStores {
    StringList raw;
    IcsProperties properties;
    int eventCount = 0;
    int zoneCount = 0;
};

enum class IcsReadStatus {
    Read,
    Unreadable,  // the file could not be opened or read
    NotUtf8,     // not valid UTF-8, or holds NUL
};

// Reads the bytes of the file at path into fresh stores; the stores stay
// empty when the status is not Read.
[[nodiscard]] IcsReadStatus ReadIcsBytes(const QByteArray& bytes, const QString& path, IcsStores& out);
[[nodiscard]] IcsReadStatus ReadIcsFile(const QString& path, IcsStores& out);
// The notice of a refused file; empty for Read.
QString IcsReadMessage(IcsReadStatus status);

// " Kein Termin in Datei vorhanden", " 1 Termin in Datei vorhanden", " %i Termine in Datei vorhanden".
QString IcsEventCountText(int events);

// What a drop of files onto the import page may read.
enum class IcsDrop { Accepted, Several, NotIcs, Nothing };
IcsDrop CheckDroppedFiles(const QStringList& localPaths);
// The notice of a refused drop; empty for Accepted and Nothing.
QString IcsDropMessage(IcsDrop drop);

// Decodes one raw rest (beginning with ";" or ":") into property-store lines
// under key: mode 1 rule parts, 2 value parts, 3 whole text.
enum class IcsDecodeMode { RuleParts = 1, ValueParts = 2, WholeText = 3 };
void StoreIcsProperty(const QString& key, QStringView rest, IcsDecodeMode mode, IcsProperties& out);

// A parameter value as compared: without its double quotes.
QString UnquotedParameter(const QString& value);
// A TEXT value of the store as a user reads it: "\\" a backslash, "\n" the
// given line break.
QString UnescapedText(const QString& stored, const QString& lineBreak);
