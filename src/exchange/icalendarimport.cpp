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
    for (int i = 1; i <= 5; ++i)
        if (text == MonthPositionText(i)) return i;
    return 0;
}

// A series' last day past the month files' last year becomes that year's
// last day: the stored series keeps every day it has up to then.
QString RuleDate(const QString& dotted, bool capYear) {
    QString d = dotted.trimmed();
    d.remove(u'.');
    d.remove(u' ');
    if (d.size() != 8) return QString();
    if (capYear && d.mid(4).toInt() > 2030) d = QStringLiteral("31122030");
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
    // The right first, as the button asks it: a refused password is no word
    // on the day being edited elsewhere.
    const PasswordPromptMode right = PasswordModeForKind(session, kind);
    if (const EditGate granted = TestAppointmentEditRight(session, EditRightFor::ShownEmployee, right);
        !granted.open) {
        lock.Note(granted.refusal);
        return Failed(IcsImportOutcome::Refused);
    }
    if (!lock.Take(DayWriter::Paste, right)) {
        IcsImportResult r = Failed(IcsImportOutcome::Refused);
        r.refusals.push_back(Refusal::Stated(req.style.dayLocked, ShownAs::Notice));
        return r;
    }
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

// The stored rule's rhythm (its first three characters) of the series'
// texts; empty when no stored rule holds them.
QString StoredRhythmOf(const IcsEventDetail& d) {
    if (d.recurType == u" Täglich") {
        if (d.dayOfWeek == u" außer So") return QStringLiteral("T02");
        if (d.dayOfWeek == u" außer Sa") return QStringLiteral("T03");
        return d.dayOfWeek == u" auch Sa+So" ? QStringLiteral("T01") : QStringLiteral("T00");
    }
    if (d.recurType == u" Wöchentlich" && d.interval == u" jede Woche" && WeekdayDigitOf(d.dayOfWeek) > 0)
        return QStringLiteral("W%1").arg(WeekdayDigitOf(d.dayOfWeek)) + u'0';
    if (d.recurType == u" Monatlich" && d.interval == u" jeden Monat" && WeekdayDigitOf(d.dayOfWeek) > 0 &&
        PositionDigitOf(d.dayOfWeekMonth) > 0)
        return QStringLiteral("M%1%2")
            .arg(WeekdayDigitOf(d.dayOfWeek))
            .arg(PositionDigitOf(d.dayOfWeekMonth));
    if (d.recurType == u" Jährlich" && d.interval == u" jedes Jahr") return QStringLiteral("J00");
    return QString();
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
        const QString rhythm = StoredRhythmOf(d);
        const QString first = RuleDate(d.seriesStart, false), last = RuleDate(d.seriesEnd, true);
        if (!rhythm.isEmpty() && first.size() == 8 && last.size() == 8) p.rule = rhythm + first + last;
    }
    return p;
}

namespace {

// The frame a series' wall times are written in: DTSTART's zone, UTC, or
// floating (this computer's zone). Its rule's days are days of that frame.
struct SeriesFrame {
    QString tzid;  // empty for UTC and floating
    bool utc = false;
    IcsZone zone;
};

SeriesFrame FrameOfSeries(const IcsStores& stores, const QString& eventPrefix, const IcsZone& pc) {
    const QString start = stores.properties.Value(eventPrefix + QStringLiteral("DTSTART")).trimmed();
    SeriesFrame f;
    f.zone = pc;
    if (start.size() < 15 || start[8] != u'T') return f;
    if (start.endsWith(u'Z')) {
        f.utc = true;
        f.zone = IcsZone::Fixed(0);
    } else if (const QString tzid = stores.properties.Value(eventPrefix + QStringLiteral("DTSTART_TZID"));
               !tzid.isEmpty()) {
        f.tzid = tzid;
        f.zone = ZoneOfTzid(stores, tzid);
    }
    return f;
}

// The wall minutes in the frame of the stamp value of property key; a DATE
// value stands for its whole day, dateOnly set. A value of the frame's own
// zone keeps its wall time, also one its zone skipped: it names that day.
qint64 WallInFrame(const IcsStores& stores, const QString& key, const QString& rawValue,
                   const SeriesFrame& frame, const IcsZone& pc, bool& dateOnly) {
    const QString value = rawValue.trimmed();
    dateOnly = value.size() < 15 || value[8] != u'T';
    const qint64 wall = StampMinutes(dateOnly ? ParseStamp(value.left(8)) : ParseStamp(value));
    if (dateOnly) return wall;
    if (value.endsWith(u'Z')) return frame.utc ? wall : frame.zone.UtcToLocal(wall);
    const QString tzid = stores.properties.Value(key + QStringLiteral("_TZID"));
    if (tzid.isEmpty())
        return frame.tzid.isEmpty() && !frame.utc ? wall : frame.zone.UtcToLocal(pc.LocalToUtc(wall));
    if (tzid == frame.tzid) return wall;
    return frame.zone.UtcToLocal(ZoneOfTzid(stores, tzid).LocalToUtc(wall));
}

QDate DateOfWall(qint64 wall) {
    const Stamp s = StampOfMinutes(wall);
    return QDate(s.year, s.month, s.day);
}

// The days a rule's rhythm names from first on, in order, up to last and at most limit of them.
QList<QDate> RhythmDays(const QString& rhythm, const QDate& first, const QDate& last, qsizetype limit) {
    QList<QDate> days;
    const RecurrenceRule rule = ParseRecurrenceRule(rhythm + first.toString(QStringLiteral("ddMMyyyy")) +
                                                    last.toString(QStringLiteral("ddMMyyyy")));
    for (QDate d = first; d.isValid() && d <= last && days.size() < limit; d = d.addDays(1))
        if (RuleFallsOn(rule, DescribeRecurrenceDay(d))) days << d;
    return days;
}

// The first of days that others lacks.
std::optional<QDate> FirstDayMissing(const QList<QDate>& days, const QList<QDate>& others) {
    for (const QDate& d : days)
        if (!others.contains(d)) return d;
    return std::nullopt;
}

}  // namespace

void MatchSourceSeries(IcsImportRequest& request, const IcsStores& stores, const IcsZone& pc) {
    request.exceptionDays.clear();
    request.unansweredExceptions.clear();
    request.exceptionsBeyondSix.clear();
    request.extraDates.clear();
    request.daysNoRhythmHolds.clear();
    IcsEventDetail& d = request.detail;
    const IcsProperties& p = stores.properties;
    const QString e = NumberedPrefix(u"vev", d.eventNumber);
    const SeriesFrame frame = FrameOfSeries(stores, e, pc);
    // A value as the source names it, in its frame; a DATE value without a time.
    const auto shownInFrame = [&](const QString& key, const QString& value, QDate* day = nullptr) {
        bool date = false;
        const qint64 wall = WallInFrame(stores, key, value, frame, pc, date);
        if (day) *day = DateOfWall(wall);
        const QString shown = FormatStamp(StampOfMinutes(wall), StampForm::Display);
        return date ? shown.left(10) : shown.left(16);
    };
    // Each RDATE line in its own zone; a period counts by its start.
    for (int n = 1;; ++n) {
        const QString line = e + QStringLiteral("RDATE") + QString::number(n);
        QStringView values;
        if (!p.Find(line, values)) break;
        for (const QStringView v : values.split(u',', Qt::SkipEmptyParts)) {
            const QString value = v.trimmed().toString().section(u'/', 0, 0);
            if (value.size() < 8) continue;
            const QString shown = shownInFrame(line, value);
            if (!request.extraDates.contains(shown)) request.extraDates << shown;
        }
    }
    QString rhythm = StoredRhythmOf(d);
    const QDate storedFirst = QDate::fromString(RuleDate(d.seriesStart, false), QStringLiteral("ddMMyyyy"));
    const QDate storedLast = QDate::fromString(RuleDate(d.seriesEnd, true), QStringLiteral("ddMMyyyy"));
    if (!d.series || rhythm.isEmpty() || !storedFirst.isValid() || !storedLast.isValid()) return;

    // The source's weekly or monthly rhythm counts its own weekday, which may
    // lie a day before or after the stored one.
    QString sourceRhythm = rhythm;
    static const QStringList kDays{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                   QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                   QStringLiteral("SU")};
    // A calendar server's "2TU" names the weekday after its place in the month.
    QString byDay = p.Value(e + QStringLiteral("RRULE_BYDAY")).trimmed().toUpper();
    while (!byDay.isEmpty() && (byDay[0].isDigit() || byDay[0] == u'-' || byDay[0] == u'+'))
        byDay.remove(0, 1);
    if (const qsizetype w = kDays.indexOf(byDay); (rhythm[0] == u'W' || rhythm[0] == u'M') && w >= 0)
        sourceRhythm[1] = QChar(char16_t(u'1' + w));
    bool dateOnly = false;
    const qint64 startWall = WallInFrame(stores, e + QStringLiteral("DTSTART"),
                                         p.Value(e + QStringLiteral("DTSTART")), frame, pc, dateOnly);
    const QDate sourceFirst = DateOfWall(startWall);
    const qint64 timeOfDay =
        startWall - StampMinutes(Stamp{sourceFirst.year(), sourceFirst.month(), sourceFirst.day(), 0, 0, 0});
    // The exceptions as the source names them: their days in its frame.
    struct Named {
        QDate day;
        QString shown;
    };
    QList<Named> named;
    const auto add = [&](const QString& key, const QString& value) {
        if (value.size() < 8) return;
        QDate day;
        const QString shown = shownInFrame(key, value, &day);
        named.push_back({day, shown});
    };
    // Each EXDATE line in its own zone.
    for (int n = 1;; ++n) {
        const QString line = e + QStringLiteral("EXDATE") + QString::number(n);
        QStringView values;
        if (!p.Find(line, values)) break;
        for (const QStringView v : values.split(u',', Qt::SkipEmptyParts)) add(line, v.trimmed().toString());
    }
    if (const QString uid = p.Value(e + QStringLiteral("UID")); !uid.isEmpty())
        for (int k = 1; k <= stores.eventCount; ++k) {
            const QString o = NumberedPrefix(u"vev", k);
            if (k == d.eventNumber || p.Value(o + QStringLiteral("UID")) != uid) continue;
            if (p.Has(o + QStringLiteral("RECURRENCE-ID")))
                add(o + QStringLiteral("RECURRENCE-ID"), p.Value(o + QStringLiteral("RECURRENCE-ID")));
        }

    // The source's occurrences: its rhythm on the days of its own frame, up
    // to UNTIL (at its time of day) or COUNT, and far enough for every exception.
    constexpr qsizetype kMost = 20000;
    qsizetype count = kMost;
    if (const QString c = p.Value(e + QStringLiteral("RRULE_COUNT")); !c.isEmpty())
        count = std::clamp<qsizetype>(c.toLongLong(), 0, kMost);
    std::optional<qint64> untilWall;
    if (const QString u = p.Value(e + QStringLiteral("RRULE_UNTIL")); !u.isEmpty()) {
        bool date = false;
        untilWall = WallInFrame(stores, e + QStringLiteral("RRULE_UNTIL"), u, frame, pc, date);
        if (date) *untilWall += 1439;
    }
    const bool ends = untilWall || count < kMost;
    QDate sourceLast(2030, 12, 31);
    if (untilWall)
        sourceLast = DateOfWall(*untilWall);
    else
        for (const Named& n : named) sourceLast = std::max(sourceLast, n.day);
    QList<QDate> source = RhythmDays(sourceRhythm, sourceFirst, sourceLast, count);
    if (untilWall && !source.isEmpty() &&
        StampMinutes(Stamp{source.last().year(), source.last().month(), source.last().day(), 0, 0, 0}) +
                timeOfDay >
            *untilWall)
        source.removeLast();

    // The stored series keeps its first occurrence's time of day here, so
    // every occurrence moves by the days the first one moves. Off the source's
    // days the stored rhythm must fall on each moved day and on no other:
    // the n-th weekday of a month moved a day may be another n-th or none.
    if (const qint64 shift = sourceFirst.daysTo(storedFirst); shift != 0 && !source.isEmpty()) {
        QList<QDate> here;
        for (const QDate& day : source) here << day.addDays(shift);
        const QDate end = std::min(ends ? here.last() : storedLast, QDate(2030, 12, 31));
        while (!here.isEmpty() && here.last() > end) here.removeLast();
        QStringList rhythms{rhythm};
        if (rhythm[0] == u'M')
            for (int n = 1; n <= 5; ++n)
                if (n != rhythm[2].digitValue()) rhythms << rhythm.left(2) + QString::number(n);
        std::optional<QDate> deviation;
        QString fitting;
        for (const QString& candidate : rhythms) {
            const QList<QDate> days = RhythmDays(candidate, storedFirst, end, kMost);
            if (days == here) {
                fitting = candidate;
                break;
            }
            if (!deviation) deviation = FirstDayMissing(here, days);
            if (!deviation) deviation = FirstDayMissing(days, here);
        }
        if (fitting.isEmpty()) {
            d.seriesFits = false;
            request.daysNoRhythmHolds =
                deviation.value_or(storedFirst).toString(QStringLiteral("dd.MM.yyyy"));
            return;
        }
        if (fitting != rhythm) d.dayOfWeekMonth = MonthPositionText(fitting[2].digitValue());
        rhythm = fitting;
    }

    // The stored series: its rhythm from its first day; the n-th of the
    // source is its n-th. It ends on the day that answers the source's last
    // occurrence, unless its own last day already holds as many.
    const QList<QDate> stored = RhythmDays(rhythm, storedFirst, QDate(2030, 12, 31), kMost);
    QDate last = storedLast;
    if (ends && !source.isEmpty() && source.size() <= stored.size() &&
        qsizetype(std::count_if(stored.begin(), stored.end(),
                                [&](const QDate& s) { return s <= storedLast; })) != source.size()) {
        last = stored[source.size() - 1];
        d.seriesEnd = u' ' + last.toString(QStringLiteral("dd.MM.yyyy"));
    }
    for (const Named& n : named) {
        const qsizetype i = source.indexOf(n.day);
        if (i < 0 || i >= stored.size() || stored[i] > last) {
            if (!request.unansweredExceptions.contains(n.shown)) request.unansweredExceptions << n.shown;
            continue;
        }
        const QString day = stored[i].toString(QStringLiteral("ddMMyyyy"));
        if (request.exceptionDays.contains(day)) continue;
        if (request.exceptionDays.size() < 6)
            request.exceptionDays << day;
        else if (!request.exceptionsBeyondSix.contains(n.shown))
            request.exceptionsBeyondSix << n.shown;
    }
}

IcsVerdict JudgeIcsRequest(const IcsImportRequest& request) {
    IcsVerdict v = JudgeIcsEvent(request.detail, request.fiveMinuteGrid);
    if (v.error.isEmpty() && !request.daysNoRhythmHolds.isEmpty())
        v.error = QStringLiteral("Kein Serientyp trifft in dieser Zeitzone alle Tage der Serie (ab %1)")
                      .arg(request.daysNoRhythmHolds);
    return v;
}

namespace {

// The appointment is taken without them: the user learns which exceptions
// and extra dates of the source it does not hold.
IcsImportResult WithLeftOut(IcsImportResult r, const IcsImportRequest& req) {
    if (!r.errorText.isEmpty() || r.outcome == IcsImportOutcome::Refused) return r;
    const QString comma = QStringLiteral(", ");
    QStringList told;
    if (!req.unansweredExceptions.isEmpty())
        told << QStringLiteral("Ausnahme(n) ohne Serientermin nicht übernommen: %1")
                    .arg(req.unansweredExceptions.join(comma));
    if (!req.exceptionsBeyondSix.isEmpty())
        told << QStringLiteral("Ausnahme(n) über sechs nicht übernommen: %1")
                    .arg(req.exceptionsBeyondSix.join(comma));
    if (!req.extraDates.isEmpty())
        told << QStringLiteral("Zusatztermin(e) nicht übernommen: %1").arg(req.extraDates.join(comma));
    r.errorText = told.join(QStringLiteral("; "));
    return r;
}

}  // namespace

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
    const IcsVerdict verdict = JudgeIcsRequest(req);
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
        return WithLeftOut(ImportSeries(session, req, parts, mode), req);
    }
    return WithLeftOut(ImportOneTime(session, req, parts, mode), req);
}

IcsKindProbe ProbeStoredKind(ExchangeLayer& session, IcsImportRequest request) {
    for (int k = 0; k < 12; ++k) {
        request.kindIndex = k;
        IcsImportResult r = ImportIcsEvent(session, request, IcsImportMode::Probe);
        if (r.outcome == IcsImportOutcome::AlreadyStored) return {k, r};
    }
    return {};
}
