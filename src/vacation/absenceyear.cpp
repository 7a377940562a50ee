#include "vacation/absenceyear.h"

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/viewdate.h"
#include "staff/employees.h"
#include "vacation/vacationaccounts.h"
#include "vacation/vacationsession.h"

AbsenceYearState& AbsenceYear() {
    return ActiveVacationSession().absenceYear;
}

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

void CollectAbsenceEntries() {
    AbsenceYearState& u = AbsenceYear();
    u.EntryLetter = LetterOfKind(u.kind);
    QStringList collected;
    StringList monthLines;
    for (int month = 1; month <= 12; ++month) {
        RemainingVacation().ProgressBar1.Step();
        LoadDataFile(MonthFilePath(View().shownYear, month), monthLines);
        for (const QString& line : monthLines.Lines()) {
            if (line.size() <= 4) continue;
            // One copy per entry of the kind: the counting reads each copy.
            for (int i = 0; i + 1 < line.size(); ++i)
                if ((line[i] == u'=' || line[i] == u'#') && line[i + 1] == u.EntryLetter) collected << line;
        }
    }
    u.overviewLines = StringList(SortedAlphabetically(collected));
}
