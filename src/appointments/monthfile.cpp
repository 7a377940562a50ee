/*
 * Builds and takes apart the texts of the month files: day keys, items, description keys and
 * extended descriptions. It works on strings only and leaves reading and saving to its callers.
 * Private descriptions are masked here too, and ShownDescription is the one function that needs
 * the session, to ask about the employee's password.
 */
#include "appointments/monthfile.h"

#include <QRegularExpression>

#include "appointments/appointmentssession.h"
#include "core/foldersettings.h"
#include "staff/passwords.h"

namespace {
const QString kSeparator = QStringLiteral("$§");
}  // namespace

QString DayKey(int year, int month, int day, const QString& employeeKey) {
    // Month and day are padded to two digits because DayKeyEmployee cuts at a fixed place: 2024,
    // 3, 7 and employee "12" give "2024030712".
    return QString::asprintf("%4i%2.2i%2.2i", year, month, day) + employeeKey;
}

QString FormatDayItem(const DayItem& item) {
    return item.kind + item.from + item.to + item.description + u'#';
}

QString JoinDayValue(const QVector<DayItem>& items) {
    QString value;
    // Items are joined in the given order, so the caller sorts them first; no items give an empty
    // value.
    for (const DayItem& item : items) value += FormatDayItem(item);
    return value;
}

bool IsAbsenceKind(QChar kind) {
    return kind == u'G' || kind == u'U' || kind == u'K';
}

QChar KindLetterOfItem(int item) {
    return item >= 0 && item < kKindSlots ? KindLetter(item + 1) : QChar(u'?');
}

int OneTimeKindItem(QChar letter) {
    const int kind = KindNumberOfLetter(letter);
    // Kind numbers start at 1 and list items at 0. Kinds above kKindsInUse have a letter in
    // KindLetterOfItem but no item here.
    return kind >= 1 && kind <= kKindsInUse ? kind - 1 : -1;
}

QString DescriptionKey(const QString& dayKey, const DayItem& item) {
    // Times and kind are part of the key, so changing either one moves the appointment to another
    // description line. Day key "2024030712", 0800 to 0930 and kind E give
    // "202403071208000930---E".
    return dayKey + item.from + item.to + QStringLiteral("---") + QString(item.kind);
}

ExtendedDescription SplitExtendedDescription(const QString& value) {
    const qsizetype sep = value.indexOf(kSeparator);
    // Without a separator the whole value is the place.
    if (sep < 0) return {value, QString()};
    QString detail = value.mid(sep + kSeparator.size());
    // "Raum 2$§a$§b" becomes the place "Raum 2" and the detail "a", line break, "b".
    detail.replace(kSeparator, QStringLiteral("\n"));
    return {value.left(sep), detail};
}

QString JoinExtendedDescription(const QString& place, const QString& detail) {
    if (place.isEmpty() && detail.isEmpty()) return QString();
    // "\r\n" comes first so that such a pair becomes one separator and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QString stored = detail;
    stored.replace(lineBreak, kSeparator);
    // The separator is written even when one part is empty; a detail without a place starts with
    // it, and splitting gives the empty place back.
    return place + kSeparator + stored;
}

bool IsPrivateDescription(const QString& description) {
    return description.startsWith(u'~');
}

QString MaskedDescription(const QString& description, bool showPrivate) {
    return IsPrivateDescription(description) && !showPrivate ? HiddenDescriptionText() : description;
}

QString HiddenDescriptionText() {
    return QStringLiteral("ausgeblendet");
}

QString ShownDescription(AppointmentsLayer& session, const QString& key, const QString& description) {
    return MaskedDescription(description, EmployeeHasNoPassword(session, key));
}
