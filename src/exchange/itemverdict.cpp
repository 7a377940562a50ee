/*
 * Cuts a fixed-width item line back into the detail the import page shows, words a series' rhythm
 * in German, and sets the texts of verdict and import. DetailOfItemLine reads the fields by column
 * and hands a series' pattern numbers to DescribeSeries, which also decides seriesFits.
 * MatchListedItem completes a request from the item's calendar object, and JudgeListedItem judges
 * it after that. The columns must agree with those ItemLine writes.
 */
#include "exchange/itemverdict.h"

#include "core/textcut.h"
#include "exchange/caldavevent.h"
#include "exchange/icalendarreader.h"

namespace {

// The day of a mask with a single bit (1 Sunday … 64 Saturday); empty otherwise.
QString DayOfMask(int mask) {
    // The index is the bit number, from bit 0 for Sunday to bit 6 for Saturday. The leading blank
    // is part of the text, as in the other series texts.
    static const char* const kDays[] = {" Sonntag",    " Montag",  " Dienstag", " Mittwoch",
                                        " Donnerstag", " Freitag", " Samstag"};
    // Only an exact power of two matches: 16 is bit 4 and gives " Donnerstag", while 62 or 0 ends
    // as an empty text.
    for (int bit = 0; bit < 7; ++bit)
        if (mask == 1 << bit) return QString::fromUtf8(kDays[bit]);
    return QString();
}

// The series texts of type, interval and mask, and whether they fit.
void DescribeSeries(IcsEventDetail& d, int type, int interval, int mask, int weekInstance) {
    const QString daily = QStringLiteral(" Täglich"), weekly = QStringLiteral(" Wöchentlich");
    const QString monthly = QStringLiteral(" Monatlich"), yearly = QStringLiteral(" Jährlich");
    auto set = [&](const QString& rhythm, const QString& every, const QString& days, bool fits) {
        d.recurType = rhythm;
        d.interval = every;
        d.dayOfWeek = days;
        d.seriesFits = fits;
    };
    switch (type) {
        case 0:
            if (interval == 1 && mask == 0)
                set(daily, {}, QStringLiteral(" auch Sa+So"), true);
            else
                set(daily, QStringLiteral(" jeden %1.Tag").arg(interval), {}, false);
            break;
        case 1:
            // The mask adds up the days: 62 is 2+4+8+16+32, Monday to Friday; 63 adds Sunday (1),
            // so Saturday is missing; 126 is Monday to Saturday and 127 the whole week. These
            // series are shown as daily ones.
            if (interval == 1 || interval == 0) {
                const QString single = DayOfMask(mask);
                if (interval == 1 && !single.isEmpty())
                    set(weekly, QStringLiteral(" jede Woche"), single, true);
                else if (mask == 62)
                    set(daily, {}, QStringLiteral(" außer Sa+So"), true);
                else if (interval == 1 && mask == 63)
                    set(daily, {}, QStringLiteral(" außer Sa"), true);
                else if (interval == 1 && mask == 126)
                    set(daily, {}, QStringLiteral(" außer So"), true);
                else if (interval == 1 && mask == 127)
                    set(daily, {}, QStringLiteral(" auch Sa+So"), true);
                else
                    set({}, {}, {}, interval == 0);
            } else {
                // Several days leave no single one to name. Interval 2 with mask 4 reads " jede
                // 2.Woche" and " Dienstag".
                const QString single = DayOfMask(mask);
                set(weekly, QStringLiteral(" jede %1.Woche").arg(interval),
                    single.isEmpty() ? QStringLiteral(" n.definiert") : single, false);
            }
            break;
        case 2:
            set(monthly, QStringLiteral(" jeden %1.Monat").arg(interval), {}, false);
            break;
        case 3:
            if (interval == 1) {
                // The weekday and its place in the month go into the stored rule.
                set(monthly, QStringLiteral(" jeden Monat"), DayOfMask(mask), true);
                d.dayOfWeekMonth = MonthPositionText(weekInstance);
            } else {
                set(monthly, QStringLiteral(" jeden %1.Monat").arg(interval), {}, false);
            }
            break;
        case 5:
            // The interval counts months here: 12 is every year, 24 gives 24 / 12 = 2 and " jedes
            // 2.Jahr".
            if (interval == 12)
                set(yearly, QStringLiteral(" jedes Jahr"), {}, true);
            else
                set(yearly, QStringLiteral(" jedes %1.Jahr").arg(interval / 12), {}, false);
            break;
        case 6:
            set(yearly, QStringLiteral(" jedes %1.Jahr").arg(interval / 12), {}, false);
            break;
        // Also takes the -1 that DetailOfItemLine passes for a type it could not read.
        default:
            set(QStringLiteral(" n.definiert"), QStringLiteral(" n.definiert"), {}, false);
            break;
    }
}

}  // namespace

IcsEventDetail DetailOfItemLine(const QString& itemLine, int weekInstance) {
    // Past the first text field the line's positions count characters.
    const QString line = LeftCharacters(itemLine, 728);
    IcsEventDetail d;
    d.changed = line.mid(13, 16);
    d.startDate = line.mid(30, 10);
    d.startTime = line.mid(41, 5);
    d.endDate = line.mid(47, 10);
    d.endTime = line.mid(58, 5);
    d.series = line.mid(86, 1) == u"s";
    d.oneTime = line.mid(86, 1) == u"e";
    d.allDay = line.mid(87, 1) == u"g";
    d.multiDay = d.startDate != d.endDate;
    // Trimming comes first, so the column's padding does not count towards the 60. All four calls
    // get d.shortened, which later picks the note in JudgeListedItem.
    d.category = Shortened(TrimmedRight(MidCharacters(line, 97, 70)), 60, d.shortened);
    d.summary = Shortened(TrimmedRight(MidCharacters(line, 168, 70)), 60, d.shortened);
    d.location = Shortened(TrimmedRight(MidCharacters(line, 239, 70)), 60, d.shortened);
    d.body = Shortened(TrimmedRight(MidCharacters(line, 310, 190)), 180, d.shortened);
    // A one-time item keeps the defaults in its series fields.
    if (!d.series) return d;
    d.seriesStart = u' ' + line.mid(64, 10);
    d.seriesEnd = u' ' + line.mid(75, 10);
    // A type the calendar has no number for ("-1") is read whole, so that it is no weekly one.
    bool known = false;
    // toInt gives 0 for text it cannot read, and 0 is the daily type; known tells the two apart.
    const int type = line.mid(89, 2).trimmed().toInt(&known);
    DescribeSeries(d, known ? type : -1, line.mid(91, 2).trimmed().toInt(), line.mid(93, 3).trimmed().toInt(),
                   weekInstance);
    return d;
}

void MatchListedItem(IcsImportRequest& request, const QString& calendarText, const IcsZone& pc) {
    // The request stays as it was when there is no calendar object, it cannot be read or it holds
    // no event. Otherwise the event number is set before MatchSourceSeries gets the request.
    IcsStores stores;
    if (calendarText.isEmpty() ||
        ReadIcsBytes(calendarText.toUtf8(), QString(), stores) != IcsReadStatus::Read ||
        stores.eventCount < 1)
        return;
    request.detail.eventNumber = ItemEventNumber(stores);
    MatchSourceSeries(request, stores, pc);
}

// JudgeIcsRequest decides; text and colour are replaced here, whatever it had set. An item with
// shortened fields is still importable and green, with the note as its text.
IcsVerdict JudgeListedItem(const IcsImportRequest& request) {
    IcsVerdict v = JudgeIcsRequest(request);
    if (!v.Importable()) {
        v.text = QStringLiteral(" Termin nicht VELORIN - kompatibel  ");
        v.colour = VerdictRed();
    } else {
        v.text = request.detail.shortened ? QStringLiteral(" Outlook-Feldlängen angepasst ( siehe ~ )  ")
                                          : QString();
        v.colour = VerdictGreen();
    }
    return v;
}

IcsImportStyle ListedItemImportStyle() {
    IcsImportStyle s;
    s.source = QStringLiteral("OD");
    s.marksDetail = true;
    s.clearsOwnDescriptionOnly = true;
    s.lastDayFreeForMondayAndYearly = true;
    s.found = QStringLiteral(" Termin in VELORIN vorhanden");
    s.foundSeries = QStringLiteral(" Wdk.Termin in VELORIN vorhanden");
    s.stored = QStringLiteral(" Termin in VELORIN gespeichert");
    s.dayFull = QStringLiteral("Es können max.10 einmalige Termine am Tag verwaltet werden !");
    s.recurringFull = QStringLiteral("Die maximale Anzahl von Wdk.Terminen (=10) ist erreicht !");
    s.dayLocked = QStringLiteral(" Der Termin wird im Moment bearbeitet !");
    s.weekdayUndefined = QStringLiteral(" Tag der Woche nicht definiert");
    s.noRule = QStringLiteral(" Termin nicht VELORIN - kompatibel  ");
    // Takes its text from noRule, as incompatible does below, so noRule has to be set before both.
    s.positionUndefined = s.noRule;
    s.noLastDay = QStringLiteral(" Ende der Terminserie nicht definiert");
    s.incompatible = s.noRule;
    return s;
}
