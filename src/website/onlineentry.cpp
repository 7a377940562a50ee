/*
 * Turns appointments and sent entries into text and back, in the formats the web pages and the
 * desktop share. An appointment becomes one line of twelve fields joined by "|"; its texts are
 * escaped before joining and decoded after the split. Entry files become a list of name and value
 * pairs. The field orders kept here feed the change form and the receiver's tables, and the
 * file-name checks decide which names count as entries.
 */
#include "website/onlineentry.h"

#include <QRegularExpression>

#include "core/textcut.h"

QString EntryActionValue(EntryAction action) {
    switch (action) {
        case EntryAction::New:
            return QStringLiteral("N  Neu");
        case EntryAction::Change:
            return QStringLiteral("A  Ändern");
        case EntryAction::Delete:
            return QStringLiteral("L  Löschen");
    }
    return {};
}

QString EntryActionMarkup(EntryAction action) {
    switch (action) {
        case EntryAction::New:
            return QStringLiteral("N  Neu");
        case EntryAction::Change:
            return QStringLiteral("A  &Auml;ndern");
        case EntryAction::Delete:
            return QStringLiteral("L  L&ouml;schen");
    }
    return {};
}

namespace {
// Record fields 5 to 11 in the same order, which the pages rely on when they pair names with field
// numbers.
QStringList TimesAndTexts() {
    using namespace EntryField;
    return {FromHour, FromMinute, ToHour, ToMinute, Description, Place, Detail};
}
}  // namespace

QStringList OldValueFields() {
    using namespace EntryField;
    QStringList fields;
    for (const QString& f : QStringList{Employee, Date, Kind, AllDay} + TimesAndTexts())
        fields << OldValuePrefix + f;
    return fields;
}

QStringList EntryFieldOrder(EntryAction action) {
    using namespace EntryField;
    switch (action) {
        case EntryAction::New:
            return QStringList{Capture, Action, Employee, Pin, Date, Kind, AllDay} + TimesAndTexts();
        case EntryAction::Delete:
            return QStringList{Capture, Action, Employee, Date, Kind, AllDay} + TimesAndTexts() +
                   QStringList{Pin};
        case EntryAction::Change:
            return QStringList{Capture, Action, Pin, Separator0, Employee, Date, Kind, AllDay} +
                   TimesAndTexts() + QStringList{Separator1} + OldValueFields() + QStringList{Separator2};
    }
    return {};
}

namespace {
// Cut at whole characters, then escaped so that a "|" stays in its field.
QString RecordText(const QString& text, int limit) {
    QString t = LeftCharacters(text, limit);
    // The "%" goes first, or the "%" of a fresh "%7C" would be escaped again. "5%|x" becomes
    // "5%25%7Cx"; the limit counts the text before escaping, so the field can be longer.
    t.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('|'), QLatin1String("%7C"));
    return t;
}

// One pass, so that "%257C" gives back "%7C".
QString PlainRecordText(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Near the end the view is shorter than three characters and matches neither code, so a
        // lone "%" is copied as it stands.
        const QStringView next = QStringView(field).mid(i, 3);
        if (next == u"%7C") {
            out += QLatin1Char('|');
            i += 2;
        } else if (next == u"%25") {
            out += QLatin1Char('%');
            i += 2;
        } else {
            out += field[i];
        }
    }
    return out;
}
QString TwoChars(const QString& s) {
    return s.left(2).rightJustified(2, QLatin1Char(' '));
}
}  // namespace

QString BuildAppointmentRecord(const AppointmentRecord& r) {
    const QStringList fields{
        RecordText(r.employee, 10),
        RecordText(r.weekday, 10),
        QString::asprintf("%4.4i-%2.2i-%2.2i", r.date.year(), r.date.month(), r.date.day()),
        QString(r.kindLetter) + QStringLiteral("  ") + RecordText(r.kindName, 60),
        r.allDay ? QStringLiteral("1") : QStringLiteral("0"),
        TwoChars(r.fromHour),
        TwoChars(r.fromMinute),
        TwoChars(r.toHour),
        TwoChars(r.toMinute),
        RecordText(r.description, 60),
        RecordText(r.place, 60),
        RecordText(r.detail, 180)};
    return fields.join(QLatin1Char('|'));
}

QStringList SplitAppointmentRecord(const QString& record) {
    QStringList fields;
    int start = 0;
    for (int i = 0; i < kRecordFieldCount - 1; ++i) {
        const int bar = record.indexOf(QLatin1Char('|'), start);
        if (bar < 0) return {};
        // Decoding comes after the split, so a "%7C" inside a text cannot act as a separator.
        fields << PlainRecordText(record.mid(start, bar - start));
        start = bar + 1;
    }
    fields << PlainRecordText(record.mid(start));
    return fields;
}

bool OnlineEntryFile::Has(const QString& name) const {
    for (const auto& f : fields)
        if (f.first == name) return true;
    return false;
}

// The first field of that name counts. A missing field and an empty one both give an empty string;
// Has tells them apart.
QString OnlineEntryFile::Value(const QString& name) const {
    for (const auto& f : fields)
        if (f.first == name) return f.second;
    return {};
}

QChar OnlineEntryFile::ActionLetter() const {
    const QString v = Value(EntryField::Action);
    return v.isEmpty() ? QChar() : v.at(0);
}

OnlineEntryFile ReadOnlineEntryFile(const QByteArray& bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    QString text = QString::fromUtf8(data);
    // Without this the split would end in an empty piece, which has no "=" and would add a line
    // break to the last value.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    OnlineEntryFile file;
    if (text.isEmpty()) return file;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 && !file.fields.isEmpty()) {
            file.fields.last().second += QLatin1Char('\n') + line;
            continue;
        }
        // Cut at the first "=", so "x=a=b" has the value "a=b". A first line without "=" becomes a
        // name with no value.
        file.fields.append({line.left(eq < 0 ? line.size() : eq), eq < 0 ? QString() : line.mid(eq + 1)});
    }
    return file;
}

EntryFileName ParseEntryFileName(const QString& fileName) {
    const QRegularExpression pattern(QStringLiteral(
        "^otermin_(\\d{4})(\\d{2})(\\d{2})_(\\d{2})(\\d{2})(\\d{2})_(.*)_[0-9a-f]{32}\\.vld$"));
    EntryFileName name;
    const auto m = pattern.match(fileName);
    if (!m.hasMatch()) return name;
    name.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    name.hour = m.captured(4).toInt();
    name.minute = m.captured(5).toInt();
    name.second = m.captured(6).toInt();
    name.employeeName = m.captured(7);
    // Date, time and name can be filled although valid is false, as with 30 February, so callers
    // must look at valid first.
    name.valid = name.date.isValid() && name.hour < 24 && name.minute < 60 && name.second < 60;
    return name;
}

bool IsEntryFileName(const QString& fileName) {
    return ParseEntryFileName(fileName).valid;
}

// Looser than ParseEntryFileName: the hash may be absent and the digits need not form a real date.
bool IsFetchableEntryFileName(const QString& fileName) {
    const QRegularExpression pattern(QStringLiteral("^otermin_\\d{8}_\\d{6}_(.+?)(_[0-9a-f]{32})?\\.vld$"));
    const auto m = pattern.match(fileName);
    // As the receiver names its files: a ".." inside a name leaves no folder.
    if (!m.hasMatch()) return false;
    // The "." in the pattern also matches slashes, so they are looked for one character at a time.
    for (const QChar c : fileName)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    return true;
}
