#include "exchange/icalendarimport.h"

#include <QFile>
#include <algorithm>
#include <optional>

#include "appointments/dayeditgates.h"
#include "appointments/dayeditorsave.h"
#include "appointments/daystore.h"
#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "exchange/exchangesession.h"
#include "exchange/icalendarevents.h"
#include "exchange/icalendarwriter.h"
#include "planner/navigation.h"
#include "recurring/recurrencematch.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"

namespace {

const QString kKindLetters = QStringLiteral("EISGUKOFTPARLMNXYZVW");
const QString kSeparator = QStringLiteral("$§");

// "#" and control characters become blanks, as typed descriptions allow.
QString Storable(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c == u'#' || c.category() == QChar::Other_Control) c = u' ';
    return out;
}

QString WithoutSeparator(const QString& text) {
    QString out = text;
    out.replace(kSeparator, QStringLiteral(" §"));
    return out;
}

QString TwoDigits(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? QString::asprintf("%2.2i", n) : QString();
}

int WeekdayDigitOf(const QString& text) {
    static const QStringList days{QStringLiteral(" Montag"),   QStringLiteral(" Dienstag"),
                                  QStringLiteral(" Mittwoch"), QStringLiteral(" Donnerstag"),
                                  QStringLiteral(" Freitag"),  QStringLiteral(" Samstag"),
                                  QStringLiteral(" Sonntag")};
    return int(days.indexOf(text)) + 1;
}

int PositionDigitOf(const QString& text) {
    if (text == u" letzter i.Mon.") return 5;
    for (int i = 1; i <= 4; ++i)
        if (text == QStringLiteral(" %1. im Monat").arg(i)) return i;
    return 0;
}

QString RuleDate(const QString& dotted, bool capYear) {
    QString d = dotted.trimmed();
    d.remove(u'.');
    d.remove(u' ');
    if (d.size() != 8) return QString();
    if (capYear && d.mid(4).toInt() > 2030) d = d.left(4) + QStringLiteral("2030");
    return d;
}

QStringList EntriesOf(const QString& value) {
    QStringList entries = value.split(u'#');
    entries.removeLast();
    for (QString& e : entries) e += u'#';
    return entries;
}

IcsImportResult Found(const QString& text) {
    IcsImportResult r;
    r.outcome = IcsImportOutcome::AlreadyStored;
    r.verdictText = text;
    r.verdictColour = VerdictGreen();
    r.buttonEnabled = false;
    return r;
}

IcsImportResult Failed(IcsImportOutcome outcome, const QString& error = QString()) {
    IcsImportResult r;
    r.outcome = outcome;
    r.errorText = error;
    // What a lock or a file refused is no word on the event: the user may
    // try again once the other workstation is done.
    if (outcome == IcsImportOutcome::Refused) r.buttonEnabled.reset();
    return r;
}

// The day a one-time event goes into, and its entry as the day line holds it.
struct OneTimeDay {
    int year, month;
    QString key, newEntry;
};

OneTimeDay DayOf(const IcsImportRequest& req, const IcsAppointmentParts& parts) {
    const QString& date = req.detail.startDate;  // DD.MM.YYYY
    const int year = date.mid(6, 4).toInt(), month = date.mid(3, 2).toInt(), day = date.left(2).toInt();
    return {year, month, DayKey(year, month, day, req.employeeKey), parts.item + u'#'};
}

// The probe reads the month from its file; it moves no window.
IcsImportResult ProbeOneTime(ExchangeLayer& session, const IcsImportRequest& req,
                             const IcsAppointmentParts& parts) {
    const OneTimeDay d = DayOf(req, parts);
    StringList entries;
    const QString path = MonthFilePath(session, d.year, d.month);
    if (QFile::exists(path))
        if (Refusal refusal = LoadData(session, path, entries)) {
            IcsImportResult r = Failed(IcsImportOutcome::Refused);
            r.refusals.push_back(refusal);
            return r;
        }
    const int i = entries.IndexOfName(d.key);
    const QStringList existing = i < 0 ? QStringList() : EntriesOf(entries.ValueFromIndex(i));
    if (existing.contains(d.newEntry)) return Found(req.style.found);
    return Failed(IcsImportOutcome::New);
}

// The store: right, day lock and month re-read first, as the quick entries do.
IcsImportResult StoreOneTime(ExchangeLayer& session, const IcsImportRequest& req,
                             const IcsAppointmentParts& parts, DayLockHold& lock) {
    const OneTimeDay d = DayOf(req, parts);
    const int year = d.year, month = d.month;
    const QString& key = d.key;
    const QString& newEntry = d.newEntry;
    const QChar kind = parts.item[0];
    session.view.currentEmployeeKey = req.employeeKey;
    if (session.view.shownYear != year || session.view.shownMonth != month) ShowMonthAt(session, year, month);
    session.appointments.dayStore.dayEntryKey = key;
    if (!lock.Take(DayWriter::Paste, PasswordModeForKind(session, kind)))
        return Failed(IcsImportOutcome::Refused);
    if (Refusal r = RereadMonth(session, true)) {
        lock.Note(r);
        return Failed(IcsImportOutcome::Refused);
    }

    const StringList& month_ = session.shownMonth.monthEntries;
    const int i = month_.IndexOfName(key);
    const QStringList existing = i < 0 ? QStringList() : EntriesOf(month_.ValueFromIndex(i));
    if (existing.size() >= MaxItemsPerDay) {
        IcsImportResult r = Failed(IcsImportOutcome::DayFull);
        r.refusals.push_back(Refusal::Stated(req.style.dayFull, ShownAs::Notice));
        return r;
    }
    if (existing.contains(newEntry)) return Found(req.style.found);
    QStringList all{newEntry};
    all += existing;
    std::stable_sort(all.begin(), all.end(),
                     [](const QString& a, const QString& b) { return a.mid(1, 4) < b.mid(1, 4); });

    DayChange change;
    change.key = key;
    change.writer = DayWriter::Paste;
    change.newLine = key + u'=' + all.join(QString());
    change.itemCount = int(all.size());
    const DayItem item{kind, parts.item.mid(1, 4), parts.item.mid(5, 4), parts.item.mid(9)};
    if (!parts.extendedText.isEmpty()) {
        const QString descKey = DescriptionKey(key, item);
        change.removedDescriptionKeys << descKey;
        change.addedDescriptions << descKey + u'=' + parts.extendedText;
    }
    change.changeRecords << DayChangeRecord(
        session, key, kRecordNew, req.style.source,
        LeftCharacters(KindNameOfLetterInUse(session.folderSettings, kind), 16), item.from, item.to,
        item.description);
    const DaySaveOutcome save = StoreDay(session, change);
    for (const Refusal& r : FinishDaySave(session, save)) lock.Note(r);
    if (!save.Stored()) return Failed(IcsImportOutcome::Refused);
    IcsImportResult r;
    r.outcome = IcsImportOutcome::Stored;
    r.verdictText = req.style.stored;
    r.verdictColour = VerdictGreen();
    r.buttonEnabled = false;
    r.year = year;
    r.month = month;
    return r;
}

IcsImportResult ImportOneTime(ExchangeLayer& session, const IcsImportRequest& req,
                              const IcsAppointmentParts& parts, IcsImportMode mode) {
    if (mode == IcsImportMode::Probe) return ProbeOneTime(session, req, parts);
    std::vector<Refusal> refused;
    IcsImportResult r;
    {
        DayLockHold lock(session, refused);
        r = StoreOneTime(session, req, parts, lock);
    }
    // The result's own notice comes after what the store met.
    refused.insert(refused.end(), r.refusals.begin(), r.refusals.end());
    r.refusals = std::move(refused);
    return r;
}

QString ValueOfLine(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const int eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return QString();
}

// Whether entries hold the new entry; with lastDayFree a weekly Monday or a
// yearly series is compared without its last day (rule characters 12 to 19).
// Periods count from the first day their rule names, where an export starts them.
bool HoldsEntry(const QStringList& entries, const QString& entry, bool lastDayFree) {
    const bool free = lastDayFree && (entry.startsWith(u"W10") || entry.startsWith(u"J00"));
    auto comparable = [free](QString e) {
        if (e.size() < 19) return e;
        if (const QString moved = RuleFromFirstDay(e); !moved.isEmpty()) e = moved;
        return free ? e.replace(11, 8, QString(8, u'x')) : e;
    };
    const QString wanted = comparable(entry);
    for (const QString& e : entries)
        if (comparable(e) == wanted) return true;
    return false;
}

IcsImportResult ImportSeries(ExchangeLayer& session, const IcsImportRequest& req,
                             const IcsAppointmentParts& parts, IcsImportMode mode) {
    const QString key = req.employeeKey;
    const QString entry = parts.rule + parts.item + u'#';
    const bool lastDayFree = req.style.lastDayFreeForMondayAndYearly;
    if (mode == IcsImportMode::Probe) {
        const QStringList existing = EntriesOf(session.recurring.store.RecurringList.Value(key));
        if (HoldsEntry(existing, entry, lastDayFree)) return Found(req.style.foundSeries);
        return Failed(IcsImportOutcome::New);
    }
    const QString exceptionField = req.exceptionDays.mid(0, 6).join(QString()) + u'#';
    const QString extKey =
        QStringLiteral("%1_erw%2%3%4").arg(key, parts.item.mid(1, 8), parts.rule.left(3), parts.item.left(1));
    std::optional<IcsImportResult> early;
    RecurringWriteOutcome written =
        WriteRecurringFileLocked(session, key, [&](const QStringList& lines) -> std::optional<QStringList> {
            const QStringList entries = EntriesOf(ValueOfLine(lines, key));
            if (entries.size() >= MaxRecurringPerEmployee) {
                early = Failed(IcsImportOutcome::RecurringFull);
                early->refusals.push_back(Refusal::Stated(req.style.recurringFull, ShownAs::Notice));
                return std::nullopt;
            }
            if (HoldsEntry(entries, entry, lastDayFree)) {
                early = Found(req.style.foundSeries);
                return std::nullopt;
            }
            // The exception line holds one field per entry: a short or missing
            // line is padded first, so that no entry takes another's days.
            QString exceptions = ValueOfLine(lines, u'_' + key);
            qsizetype fields = exceptions.count(u'#');
            if (fields > entries.size()) {
                QStringList kept = EntriesOf(exceptions).mid(0, entries.size());
                exceptions = kept.join(QString());
                fields = kept.size();
            }
            while (fields++ < entries.size()) exceptions += u'#';
            QStringList result;
            result << key + u'=' + entries.join(QString()) + entry;
            result << u'_' + key + u'=' + exceptions + exceptionField;
            for (const QString& line : lines) {
                const int eq = line.indexOf(u'=');
                const QString name = eq < 0 ? line : line.left(eq);
                if (name.compare(key, Qt::CaseInsensitive) == 0 ||
                    name.compare(u'_' + key, Qt::CaseInsensitive) == 0 ||
                    name.compare(extKey, Qt::CaseInsensitive) == 0)
                    continue;
                result << line;
            }
            result << extKey + u'=' + parts.extendedText;
            return result;
        });
    IcsImportResult r;
    if (early) {
        r = *early;
    } else if (!written.Written()) {
        r = Failed(IcsImportOutcome::Refused);
    } else {
        r.outcome = IcsImportOutcome::Stored;
        r.verdictText = req.style.stored;
        r.verdictColour = VerdictGreen();
        r.buttonEnabled = false;
    }
    // What the write met under its lock comes before the import's own word.
    r.refusals.insert(r.refusals.begin(), written.refusals.begin(), written.refusals.end());
    return r;
}

}  // namespace

QChar IcsKindLetter(int kindIndex) {
    return kindIndex >= 0 && kindIndex < kKindLetters.size() ? kKindLetters[kindIndex] : QChar(u'?');
}

IcsAppointmentParts PartsOfEvent(ExchangeLayer& session, const IcsImportRequest& req) {
    const IcsEventDetail& d = req.detail;
    IcsAppointmentParts p;
    const QChar kind = IcsKindLetter(req.kindIndex);
    QString from = TwoDigits(d.startTime.left(2)) + TwoDigits(d.startTime.mid(3, 2));
    QString to = TwoDigits(d.endTime.left(2)) + TwoDigits(d.endTime.mid(3, 2));
    if (d.allDay && !d.multiDay) {
        if (IsAbsenceKind(kind)) {
            from = kAllDayFrom;
            to = kAllDayTo;
        } else {
            from = QString::asprintf("%4.4i", session.systemSettings.workHoursFrom);
            to = QString::asprintf("%4.4i", session.systemSettings.workHoursTo);
        }
    }
    if (from.size() != 4 || to.size() != 4) return p;
    QString description = Storable(LeftCharacters(d.summary, MaxDescriptionLength));
    const bool repeated = req.style.clearsOwnDescriptionOnly
                              ? d.body.startsWith(u"vA") && d.category == d.summary
                              : !d.category.isEmpty() && d.category == d.summary;
    if (repeated) description.clear();
    p.item = kind + from + to + description;

    const QString place = WithoutSeparator(Storable(LeftCharacters(d.location, MaxPlaceLength)));
    QString body = LeftCharacters(d.body, MaxDetailLength);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(u'\r', u'\n');
    QStringList detailLines = body.split(u'\n');
    for (QString& l : detailLines) l = WithoutSeparator(Storable(l));
    QString detail = body.isEmpty() ? QString() : detailLines.join(kSeparator);
    if (req.style.marksDetail) {
        // The marker tells an export that the detail came from the server; an
        // item the export wrote keeps its own, turned from "vA" to "vO".
        const QString own = QStringLiteral("vA") + (d.series ? u'W' : u'E');
        detail = detail.startsWith(own) ? QStringLiteral("vO") + detail.mid(2)
                                        : QStringLiteral("vO") + own.back() + u' ' + detail;
    }
    // A detail without place keeps its separator in front, so it is read back as the detail.
    if (!place.isEmpty() && !detail.isEmpty())
        p.extendedText = place + kSeparator + detail;
    else if (!place.isEmpty())
        p.extendedText = place;
    else if (!detail.isEmpty())
        p.extendedText = kSeparator + detail;

    if (d.series) {
        QString rule;
        if (d.recurType == u" Täglich") {
            rule = QStringLiteral("T00");
            if (d.dayOfWeek == u" auch Sa+So")
                rule = QStringLiteral("T01");
            else if (d.dayOfWeek == u" außer So")
                rule = QStringLiteral("T02");
            else if (d.dayOfWeek == u" außer Sa")
                rule = QStringLiteral("T03");
        } else if (d.recurType == u" Wöchentlich" && d.interval == u" jede Woche" &&
                   WeekdayDigitOf(d.dayOfWeek) > 0)
            rule = QStringLiteral("W%1").arg(WeekdayDigitOf(d.dayOfWeek)) + u'0';
        else if (d.recurType == u" Monatlich" && d.interval == u" jeden Monat" &&
                 WeekdayDigitOf(d.dayOfWeek) > 0 && PositionDigitOf(d.dayOfWeekMonth) > 0)
            rule = QStringLiteral("M%1%2")
                       .arg(WeekdayDigitOf(d.dayOfWeek))
                       .arg(PositionDigitOf(d.dayOfWeekMonth));
        else if (d.recurType == u" Jährlich" && d.interval == u" jedes Jahr")
            rule = QStringLiteral("J00");
        const QString first = RuleDate(d.seriesStart, false), last = RuleDate(d.seriesEnd, true);
        if (!rule.isEmpty() && first.size() == 8 && last.size() == 8) p.rule = rule + first + last;
    }
    return p;
}

QStringList IcsExceptionDays(const IcsStores& stores, int eventNumber, const IcsZone& pc) {
    const IcsProperties& p = stores.properties;
    const QString e = NumberedPrefix(u"vev", eventNumber);
    QStringList days;
    auto add = [&](const QString& key, const QString& value) {
        const QString local = ExceptionToLocalTime(stores, key, value, pc);
        const QString d = local.left(2) + local.mid(3, 2) + local.mid(6, 4);
        if (value.size() >= 8 && !days.contains(d) && days.size() < 6) days << d;
    };
    for (const QString& v : p.Value(e + QStringLiteral("EXDATE")).split(u',', Qt::SkipEmptyParts))
        add(e + QStringLiteral("EXDATE"), v.trimmed());
    const QString uid = p.Value(e + QStringLiteral("UID"));
    if (!uid.isEmpty())
        for (int k = 1; k <= stores.eventCount; ++k) {
            const QString o = NumberedPrefix(u"vev", k);
            if (k == eventNumber || p.Value(o + QStringLiteral("UID")) != uid) continue;
            if (p.Has(o + QStringLiteral("RECURRENCE-ID")))
                add(o + QStringLiteral("RECURRENCE-ID"), p.Value(o + QStringLiteral("RECURRENCE-ID")));
        }
    return days;
}

IcsImportResult ImportIcsEvent(ExchangeLayer& session, const IcsImportRequest& req, IcsImportMode mode) {
    const bool store = mode == IcsImportMode::Store;
    if (req.kindIndex < 0 || req.kindIndex >= 20)
        return Failed(IcsImportOutcome::NoKind,
                      store ? QStringLiteral(" Keine VELORIN-Terminart zugeordnet") : QString());
    const QChar kind = IcsKindLetter(req.kindIndex);
    if (req.detail.series && IsAbsenceKind(kind))
        return Failed(
            IcsImportOutcome::SeriesAbsenceKind,
            QStringLiteral("Die VELORIN-Terminart %1 kann für Serientermine nicht verwendete werden")
                .arg(KindName(session.folderSettings, req.kindIndex)));
    // The verdict is asked again: a kind choice never makes a refused event storable.
    const IcsVerdict verdict = JudgeIcsEvent(req.detail, req.fiveMinuteGrid);
    const IcsAppointmentParts parts = PartsOfEvent(session, req);
    if (!verdict.Importable() || parts.item.isEmpty()) {
        IcsImportResult r = Failed(IcsImportOutcome::Incompatible, verdict.error);
        r.verdictText = req.style.incompatible.isEmpty() ? verdict.text : req.style.incompatible;
        r.verdictColour = verdict.colour;
        r.buttonEnabled = false;
        return r;
    }
    if (req.detail.series) {
        if (parts.rule.size() != 19) {
            const IcsEventDetail& d = req.detail;
            const bool weekly = d.recurType == u" Wöchentlich" && d.interval == u" jede Woche";
            IcsImportResult r;
            if (!req.style.noLastDay.isEmpty() && d.seriesEnd.trimmed().size() < 10) {
                r = Failed(IcsImportOutcome::NoLastDay);
                r.verdictText = req.style.noLastDay;
            } else if (!req.style.noRule.isEmpty() && !(weekly && WeekdayDigitOf(d.dayOfWeek) == 0)) {
                r = Failed(IcsImportOutcome::NoRule);
                r.verdictText = req.style.noRule;
            } else if (WeekdayDigitOf(d.dayOfWeek) == 0) {
                r = Failed(IcsImportOutcome::WeekdayUndefined);
                r.verdictText = req.style.weekdayUndefined;
            } else {
                r = Failed(IcsImportOutcome::PositionUndefined);
                r.verdictText = req.style.positionUndefined;
            }
            r.verdictColour = VerdictRed();
            r.buttonEnabled = false;
            return r;
        }
        return ImportSeries(session, req, parts, mode);
    }
    return ImportOneTime(session, req, parts, mode);
}

IcsKindProbe ProbeStoredKind(ExchangeLayer& session, IcsImportRequest request) {
    for (int k = 0; k < 12; ++k) {
        request.kindIndex = k;
        IcsImportResult r = ImportIcsEvent(session, request, IcsImportMode::Probe);
        if (r.outcome == IcsImportOutcome::AlreadyStored) return {k, r};
    }
    return {};
}
