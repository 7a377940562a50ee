#include "vacation/absenceyear.h"

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/viewdate.h"
#include "staff/employees.h"
#include "vacation/vacationaccounts.h"
#include "session/session.h"

namespace {
QChar LetterOfKind(AbsenceYearKind kind) {
    if (kind == AbsenceYearKind::Vacation) return u'U';
    if (kind == AbsenceYearKind::Sick) return u'K';
    return u'-';
}
}  // namespace

bool IsWholeAbsenceDay(const QString& from, const QString& to) {
    return from.mid(1, 3) == QLatin1String("115") || to.toInt() - from.toInt() > 500;
}

AbsenceDayValue ValueAbsenceDay(const QString& line, QChar letter) {
    AbsenceDayValue value;
    const int eq = line.indexOf(u'=');
    if (eq < 0) return value;
    QString halves;
    for (int i = eq; i + 1 < line.size(); ++i) {
        if ((line[i] != u'=' && line[i] != u'#') || line[i + 1] != letter) continue;
        if (IsWholeAbsenceDay(line.mid(i + 2, 4), line.mid(i + 6, 4))) return {1.0, QStringLiteral("2")};
        if (halves.size() < 2) halves += u'1';  // two halves fill the day
    }
    value.days = 0.5 * halves.size();
    value.kinds = halves;
    return value;
}

void CollectAbsenceEntries(Session& session) {
    AbsenceYearState& u = session.vacation.absenceYear;
    u.EntryLetter = LetterOfKind(u.kind);
    QStringList collected;
    StringList monthLines;
    for (int month = 1; month <= 12; ++month) {
        session.vacation.accounts.ProgressBar1.Step();
        LoadDataFile(session, MonthFilePath(session, session.view.shownYear, month), monthLines);
        for (const QString& line : monthLines.Lines()) {
            if (line.size() <= 4) continue;
            // One copy per entry of the kind: the counting reads each copy.
            for (int i = 0; i + 1 < line.size(); ++i)
                if ((line[i] == u'=' || line[i] == u'#') && line[i + 1] == u.EntryLetter) collected << line;
        }
    }
    u.overviewLines = StringList(SortedAlphabetically(collected));
}
