/*
 * Turns entries of the recurring-appointments file into change records and finds the employee a
 * line belongs to. RecordsOfRecurringEntries cuts a value at each "#", takes kind, times and
 * description from fixed positions and hands them to RecurringChangeRecord. That one places them
 * in session.changeHistory, overwriting what stood there, before it calls FormatChangeRecord.
 */
#include "core/recurringrecords.h"

#include "core/changehistory.h"
#include "core/coresession.h"
#include "core/foldersettings.h"
#include "core/textcut.h"

namespace {

// Positions in an entry: rule and period (19), kind letter, from and to HHMM, description.
constexpr qsizetype kKindAt = 19, kFromAt = 20, kToAt = 24;
constexpr int kDescriptionAt = 28;
constexpr int kMaxDescription = 60;
const QString kExtendedSuffix = QStringLiteral("_erw");
constexpr qsizetype kExtendedKeyTail = 12;  // from and to HHMM, rule letter and parameters, kind letter

}  // namespace

QString RecurringKindName(CoreSession& session, int kindIndex) {
    const StringList& names = session.folderSettings.RecurringKindNames;
    return kindIndex >= 0 && kindIndex < names.Count() ? names[kindIndex] : QString();
}

QString RecurringChangeRecord(CoreSession& session, const QString& employeeKey, const QString& code,
                              const QString& sourceCode, int kindIndex, const QString& fromHHMM,
                              const QString& toHHMM, const QString& description) {
    ChangeHistoryState& g = session.changeHistory;
    g.ChangeEmployeeDate = CutEmployeeKey(employeeKey) + QStringLiteral("#wdk.Ter");
    g.ChangeKindText = RecurringKindName(session, kindIndex);
    // "0830" and "1000" become "08:30-10:00"; the digits are not checked here.
    g.ChangeTimeText =
        fromHHMM.left(2) + u':' + fromHHMM.mid(2, 2) + u'-' + toHHMM.left(2) + u':' + toHHMM.mid(2, 2);
    g.ChangeDescription = description;
    return FormatChangeRecord(session, code, sourceCode);
}

QStringList RecordsOfRecurringEntries(CoreSession& session, const QString& employeeKey, QStringView value,
                                      const QString& code, const QString& sourceCode) {
    QStringList records;
    // An entry counts once its "#" is found: text after the last one gives no record, and an empty
    // value gives an empty list.
    for (qsizetype start = 0, end = value.indexOf(u'#'); end >= 0;
         start = end + 1, end = value.indexOf(u'#', start)) {
        const QStringView entry = value.mid(start, end - start);
        const QStringView kind = entry.mid(kKindAt, 1);
        // A missing kind letter, or one whose position comes back negative, is recorded as
        // position 0, the first recurring kind.
        records << RecurringChangeRecord(session, employeeKey, code, sourceCode,
                                         kind.isEmpty() ? 0 : qMax(0, RecurringItemOfLetter(kind[0])),
                                         entry.mid(kFromAt, 4).toString(), entry.mid(kToAt, 4).toString(),
                                         MidCharacters(entry, kDescriptionAt, kMaxDescription));
    }
    return records;
}

QString RecurringLineEmployee(const QString& name) {
    if (name.startsWith(u'_')) return name.mid(1);
    // Counted from the end, so "_erw" elsewhere in a key is not taken for the suffix: "M12_erw"
    // plus twelve characters is 19 long, 19 - 12 - 4 = 3, and left(3) gives "M12". A name too
    // short gives 0 or less and is returned whole.
    const qsizetype suffixAt = name.size() - kExtendedKeyTail - kExtendedSuffix.size();
    if (suffixAt > 0 && QStringView(name)
                                .mid(suffixAt, kExtendedSuffix.size())
                                .compare(kExtendedSuffix, Qt::CaseInsensitive) == 0)
        return name.left(suffixAt);
    return name;
}
