#pragma once
// What passes between the site's entry pages, the scripts on the web server
// and the desktop intake: form field names and the order they are stored in,
// the appointment record that a choice page hands to the change and delete
// pages, and the entry files that the receiver writes.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace EntryField {
inline const QString Capture = QStringLiteral("VelWebTerminErfassung");
inline const QString Action = QStringLiteral("VelWebTerminAktion");
inline const QString Pin = QStringLiteral("VelWebTerminOnlineCode");
inline const QString Employee = QStringLiteral("VelWebTerminMitarbeiter");
inline const QString Date = QStringLiteral("VelWebTerminDatum");
inline const QString Kind = QStringLiteral("VelWebTerminTerminart");
inline const QString AllDay = QStringLiteral("VelWebTerminGanztags");
inline const QString FromHour = QStringLiteral("VelWebTerminUzVonStd");
inline const QString FromMinute = QStringLiteral("VelWebTerminUzVonMin");
inline const QString ToHour = QStringLiteral("VelWebTerminUzBisStd");
inline const QString ToMinute = QStringLiteral("VelWebTerminUzBisMin");
inline const QString Description = QStringLiteral("VelWebTerminBeschreibung");
inline const QString Place = QStringLiteral("VelWebTerminErwBeschreibung");
inline const QString Detail = QStringLiteral("VelWebTerminErwBeschreibung2");
inline const QString Separator0 = QStringLiteral("T0");
inline const QString Separator1 = QStringLiteral("T1");
inline const QString Separator2 = QStringLiteral("T2");
// An old value of a change carries the name of its field behind this letter.
inline const QString OldValuePrefix = QStringLiteral("L");
}  // namespace EntryField

// The value of the capture field, of the separators, and the action values
// as the browser sends them.
inline const QString kOnlineCapture = QStringLiteral("Online");
inline const QString kEntrySeparator = QString(46, QLatin1Char('-'));
inline const QString kKindLetters = QStringLiteral("EISGUKOFTPARLMNXYZVW");
constexpr int kOnlineKindCount = 12;

enum class EntryAction { New, Change, Delete };
// "N  Neu", "A  Ändern", "L  Löschen".
[[nodiscard]] QString EntryActionValue(EntryAction action);
// The same with the entities the pages write into their hidden fields.
[[nodiscard]] QString EntryActionMarkup(EntryAction action);

// The fields of an action in the order they are stored, the all-day box
// included (it is left out when not ticked, except for a delete, which
// always carries it).
[[nodiscard]] QStringList EntryFieldOrder(EntryAction action);
// The old-value fields of a change: record fields 0, 2 .. 11.
[[nodiscard]] QStringList OldValueFields();

// The appointment record of a choice page: twelve fields joined by "|".
struct AppointmentRecord {
    QString employee;  // at most 10
    QString weekday;   // "Di,"
    QDate date;
    QChar kindLetter;
    QString kindName;
    bool allDay = false;
    QString fromHour, fromMinute, toHour, toMinute;  // two characters each
    QString description;                             // at most 60
    QString place;                                   // at most 60
    QString detail;                                  // at most 180
};
constexpr int kRecordFieldCount = 12;
// Texts are cut at whole characters; in them "%" is written "%25" and "|"
// "%7C", so that every text comes back whole (the scripts decode the same).
[[nodiscard]] QString BuildAppointmentRecord(const AppointmentRecord& record);
// The twelve fields, decoded: split at the first eleven "|"; fewer give an empty list.
[[nodiscard]] QStringList SplitAppointmentRecord(const QString& record);

// One entry file as stored on the server: its fields in stored order. A line
// without "=" continues the value above it (a line break in the detail).
struct OnlineEntryFile {
    QList<QPair<QString, QString>> fields;
    [[nodiscard]] bool Has(const QString& name) const;
    [[nodiscard]] QString Value(const QString& name) const;
    // 'N', 'A', 'L' from the action field; a null character when missing.
    [[nodiscard]] QChar ActionLetter() const;
    [[nodiscard]] int LineCount() const { return static_cast<int>(fields.size()); }
};
[[nodiscard]] OnlineEntryFile ReadOnlineEntryFile(const QByteArray& bytes);

// otermin_YYYYMMDD_HHMMSS_NAME_<32 hex>.vld
struct EntryFileName {
    bool valid = false;
    QDate date;
    int hour = 0, minute = 0, second = 0;
    QString employeeName;  // the file-name form of the key
};
[[nodiscard]] EntryFileName ParseEntryFileName(const QString& fileName);
[[nodiscard]] bool IsEntryFileName(const QString& fileName);
// otermin_YYYYMMDD_HHMMSS_NAME[_<32 hex>].vld holding no "/", "\" or control
// character: the only names the intake fetches or takes in, and every name
// the receiver writes.
[[nodiscard]] bool IsFetchableEntryFileName(const QString& fileName);
