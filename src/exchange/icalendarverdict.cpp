/*
 * Turns a fixed-position sort record into the texts of one calendar event and decides whether an
 * appointment can hold that event. DetailOfRecord cuts the record apart, builds the series texts
 * and sets seriesFits from them; JudgeIcsEvent takes that flag over for a series and adds its own
 * checks of times, span and years. Nothing is shared between the two but the IcsEventDetail, so a
 * detail filled elsewhere is judged alike if it keeps the same formats. The checks run in a fixed
 * order, because a later failure replaces the message of an earlier one.
 */
#include "exchange/icalendarverdict.h"

#include "core/filestore.h"
#include "core/textcut.h"
#include "exchange/icalendarreader.h"

namespace {

struct TimePart {
    QString text;
    // 999 stands for missing or unreadable and lies above the limits for hours and minutes, so
    // such a part cannot pass as a valid number.
    int value = 999;
    bool present = false;
};

// Expects "HH:MM": from 0 gives the hour, from 3 the minute. "09:30" yields 9 and 30; an empty
// edit yields two parts with present false; "ab:30" yields an hour that is present but has the
// value 999.
TimePart PartOf(const QString& edit, int from) {
    TimePart p;
    p.text = edit.mid(from, 2).trimmed();
    p.present = !p.text.isEmpty();
    if (p.present) {
        bool ok = false;
        p.value = p.text.toInt(&ok);
        if (!ok) p.value = 999;
    }
    return p;
}

}  // namespace

QString TrimmedRight(const QString& s) {
    // Strips U+0020 only; tabs and leading blanks stay. An empty or wholly blank text gives an
    // empty one.
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString Shortened(const QString& text, int limit, bool& cut) {
    return CutWithMark(text, limit, u'~', cut);
}

QColor VerdictRed() {
    return QColor(185, 0, 0);
}
QColor VerdictGreen() {
    return QColor(0, 128, 0);
}

QString MonthPositionText(int position) {
    if (position == 5) return QStringLiteral(" letzter i.Mon.");
    if (position >= 1 && position <= 4) return QStringLiteral(" %1. im Monat").arg(position);
    return QString();
}

IcsEventDetail DetailOfRecord(const QString& r) {
    IcsEventDetail d;
    // The text fields hold characters: past the first of them the record's
    // positions count characters, not units.
    const auto text = [&r](int from, int width) { return TrimmedRight(MidCharacters(r, from, width)); };
    // Unescaping comes before the cut, so the limit counts the characters shown and cannot split
    // an escape sequence in two.
    d.category = Shortened(UnescapedText(text(112, 70), QStringLiteral(" ")), 60, d.shortened);
    d.summary = Shortened(UnescapedText(text(183, 70), QStringLiteral(" ")), 60, d.shortened);
    d.location = Shortened(UnescapedText(text(254, 70), QStringLiteral(" ")), 60, d.shortened);
    d.body = Shortened(UnescapedText(text(331, -1), QStringLiteral("\n")), 180, d.shortened);
    d.startDate = r.mid(30, 10).trimmed();
    d.startTime = r.mid(41, 5).trimmed();
    d.endDate = r.mid(47, 10).trimmed();
    d.endTime = r.mid(58, 5).trimmed();
    // A placeholder ("????", "???*2") is no date and no time.
    if (d.startDate.size() < 10) d.startDate.clear(), d.startTime.clear();
    if (d.endDate.size() < 10 || d.endDate.startsWith(u'?')) d.endDate.clear(), d.endTime.clear();
    d.changed = r.mid(13, 16).trimmed();
    // Lies behind the text fields, so it is counted in characters too: one emoji in the summary
    // takes two units, and r.mid would read one place too early. A blank or unreadable field gives
    // 0.
    d.eventNumber = MidCharacters(r, 325, 5).toInt();
    d.series = r.mid(101, 1) == u"s";
    d.oneTime = !d.series;
    d.allDay = r.mid(102, 1) == u"g";
    d.multiDay = r.mid(103, 1) == u"m";
    // A one-time event leaves here with its series texts empty and seriesFits still true.
    if (!d.series) return d;
    d.ruleFlags = r.mid(86, 14);
    const QString code = r.mid(104, 1);
    // A blank or unreadable number becomes 0. For weekly, monthly and yearly codes that leaves the
    // interval text empty, and the series then does not fit.
    const int interval = r.mid(105, 3).trimmed().toInt();
    const int weekday = r.mid(108, 1).toInt();
    const int position = r.mid(109, 2).trimmed().toInt();
    static const char* const kDays[] = {" Sonntag",    " Montag",  " Dienstag", " Mittwoch",
                                        " Donnerstag", " Freitag", " Samstag"};
    // Days count from 1 for Sunday to 7 for Saturday, so 2 picks " Montag"; 0, also the result of
    // a non-digit, gives the undefined text tested below.
    const QString day =
        weekday >= 1 && weekday <= 7 ? QString::fromUtf8(kDays[weekday - 1]) : QStringLiteral(" Tag n.def.");
    if (code == u"0") {
        // An interval above 1 leaves the type empty on purpose for the test below: with 3 the text
        // is " jeden 3.Tag" and the series does not count as daily.
        d.recurType = interval > 1 ? QString() : QStringLiteral(" Täglich");
        if (interval > 1) d.interval = QStringLiteral(" jeden %1.Tag").arg(interval);
        d.dayOfWeek = QStringLiteral(" auch Sa+So");
    } else if (code == u"1" || code == u"2") {
        const bool weekly = code == u"1";
        d.recurType = weekly ? QStringLiteral(" Wöchentlich") : QStringLiteral(" Monatlich");
        if (interval == 1)
            d.interval = weekly ? QStringLiteral(" jede Woche") : QStringLiteral(" jeden Monat");
        else if (interval > 1)
            d.interval =
                (weekly ? QStringLiteral(" jede %1.Woche") : QStringLiteral(" jeden %1.Monat")).arg(interval);
        d.dayOfWeek = day;
        if (!weekly) {
            // The raw text is needed beside the number: "-1" means the last weekday, and the
            // length test admits "3" but not "03", though both read as 3.
            const QString pos = r.mid(109, 2).trimmed();
            d.dayOfWeekMonth = pos == u"-1" ? MonthPositionText(5)
                               : (position >= 1 && position <= 4 && pos.size() == 1)
                                   ? MonthPositionText(position)
                                   : QStringLiteral(" ?. n.def.");
        }
    } else if (code == u"5") {
        d.recurType = QStringLiteral(" Jährlich");
        if (interval == 1)
            d.interval = QStringLiteral(" jedes Jahr");
        else if (interval > 1)
            d.interval = QStringLiteral(" jedes %1.Jahr").arg(interval);
    } else {
        d.recurType = d.interval = QStringLiteral(" n.def.");
    }
    d.seriesStart = u' ' + r.mid(64, 10).trimmed();
    d.seriesEnd = u' ' + r.mid(75, 10).trimmed();
    // The fit is read back from the display texts, leading blank included. Changing a wording
    // above without changing it here would make that rhythm incompatible.
    const bool daily = d.recurType == u" Täglich";
    const bool weekly = d.recurType == u" Wöchentlich" && d.interval == u" jede Woche";
    const bool monthly = d.recurType == u" Monatlich" && d.interval == u" jeden Monat";
    const bool yearly = d.recurType == u" Jährlich" && d.interval == u" jedes Jahr";
    const bool dayKnown = d.dayOfWeek != u" Tag n.def.";
    const bool positionKnown = d.dayOfWeekMonth != u" ?. n.def.";
    // Weekly needs a known weekday, monthly also a known position; daily and yearly depend on
    // neither.
    d.seriesFits = daily || (weekly && dayKnown) || (monthly && dayKnown && positionKnown) || yearly;
    // The stored rule needs a first and a last day.
    if (d.seriesStart.trimmed().size() != 10 || d.seriesEnd.trimmed().size() != 10) d.seriesFits = false;
    return d;
}

IcsVerdict JudgeIcsEvent(const IcsEventDetail& d, bool fiveMinuteGrid) {
    IcsVerdict v;
    if (d.series) v.seriesCompatible = d.seriesFits;
    // An appointment lies within one day; a series whose item crosses midnight
    // would be stored with its end before its start.
    if (d.multiDay) v.eventCompatible = false;
    const TimePart fromH = PartOf(d.startTime, 0), fromM = PartOf(d.startTime, 3);
    const TimePart toH = PartOf(d.endTime, 0), toM = PartOf(d.endTime, 3);
    // Keeps only the latest message. End "09:20" after start "10:00" on the 15 minute grid first
    // fails the grid, then shows the message about the order of the times.
    auto fail = [&](const QString& text) {
        v.error = text;
        v.eventCompatible = false;
    };
    auto hourCheck = [&](const TimePart& p, int max, const QString& side) {
        if (!p.present) return;
        const int clean = IsDigitString(p.text);
        // The digit test is needed beside the range, since toInt also accepts a sign: "+5" reads
        // as 5.
        if (p.value >= 0 && p.value <= max && clean == 1) return;
        if (p.text.startsWith(u'-'))
            fail(QStringLiteral("Uhrzeit %1 : Stunde muss >= 0 sein").arg(side));
        else if (clean != 1)
            fail(QStringLiteral("Uhrzeit %1 : Stunde ist kein Ganzzahlwert").arg(side));
        else
            fail(QStringLiteral("Uhrzeit %1 : Stunde muss >= 0 und <= %2 sein").arg(side).arg(max));
    };
    auto minuteCheck = [&](const TimePart& p, const QString& side, const QString& gridWord5) {
        if (!p.present) return;
        const int clean = IsDigitString(p.text);
        // The minus sign is tested first so that "-5" gets the message about its sign and not the
        // one about whole numbers.
        if (p.text.startsWith(u'-'))
            fail(QStringLiteral("Uhrzeit %1 : Minuten-Wert muss >= 0 sein").arg(side));
        else if (clean != 1)
            fail(QStringLiteral("Uhrzeit %1 : Minuten-Wert ist kein Ganzzahlwert").arg(side));
        else if (p.value < 0 || p.value > 55)
            fail(QStringLiteral("Uhrzeit %1 : Minuten-Wert muss >= 0 und <= 55 sein").arg(side));
        else if (p.value % (fiveMinuteGrid ? 5 : 15) != 0)
            fail(fiveMinuteGrid
                     ? QStringLiteral("Uhrzeit %1 : Minuten-Wert %2 5 Minuten genau möglich")
                           .arg(side, gridWord5)
                     : QStringLiteral("Uhrzeit %1 : Minuten-Wert nur 15 Minuten genau möglich").arg(side));
    };
    // Only the end may have hour 24; its minutes are checked further down.
    hourCheck(fromH, 23, QStringLiteral("von"));
    hourCheck(toH, 24, QStringLiteral("bis"));
    minuteCheck(fromM, QStringLiteral("von"), QStringLiteral("nur"));
    minuteCheck(toM, QStringLiteral("bis"), QStringLiteral("in"));
    // Equal times fail as well: 10:30 to 10:30 has no length. Minutes count only when the hours
    // are equal, so 09:45 to 10:00 passes.
    if (fromH.present && toH.present && !d.multiDay &&
        (toH.value < fromH.value || (toH.value == fromH.value && fromM.value >= toM.value)))
        fail(QStringLiteral("   Termin : Uhrzeit von-Wert muss < bis-Wert sein !"));
    if (fromH.present && !toH.present) fail(QStringLiteral("   Termin : Uhrzeit bis fehlt !"));
    if (!fromH.present && toH.present) fail(QStringLiteral("   Termin : Uhrzeit von fehlt !"));
    if (fromH.present && !fromM.present) fail(QStringLiteral("   Termin : Uhrzeit von nicht vollständig !"));
    if (toH.present && !toM.present) fail(QStringLiteral("   Termin : Uhrzeit bis nicht vollständig !"));
    // No start at all is no importable time either.
    if (!fromH.present && !toH.present) v.eventCompatible = false;
    // Hour 24 exists only as 24:00.
    if (toH.present && toH.value == 24 && toM.value != 0)
        fail(QStringLiteral("Uhrzeit bis : Stunde muss >= 0 und <= 24 sein"));
    // The month files cover 1980 to 2030 only; a series' last day is capped at 2030 when stored.
    const auto outsideYears = [](const QString& date) {
        // Takes the year from DD.MM.YYYY; unreadable digits give 0 and so fall outside. A text
        // under ten characters, such as a cleared date, is not reported here.
        const int year = date.mid(6, 4).toInt();
        return date.size() >= 10 && (year < 1980 || year > 2030);
    };
    // For a series only the start is tested, as its end may lie beyond the range.
    if (outsideYears(d.startDate) || (!d.series && outsideYears(d.endDate)))
        fail(QStringLiteral("   Termin : Jahr muss >= 1980 und <= 2030 sein !"));

    if (!v.eventCompatible && v.seriesCompatible)
        v.text = QStringLiteral("Termin ist nicht kompatibel ");
    else if (v.eventCompatible && !v.seriesCompatible)
        v.text = QStringLiteral("Serientyp ist nicht kompatibel ");
    else if (!v.eventCompatible)
        v.text = QStringLiteral("Termin und Serientyp sind nicht kompatibel ");
    else if (d.shortened)
        v.text = QStringLiteral("Termin ist kompatibel, Feldlängen wurden angepasst (~)");
    else
        v.text = QStringLiteral("Termin ist kompatibel");
    // Must follow the last check, as the colour is fixed from both flags at this point.
    v.colour = v.Importable() ? VerdictGreen() : VerdictRed();
    return v;
}
