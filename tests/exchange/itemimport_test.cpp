#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QTreeWidget>
#include <algorithm>

#include "appointments/editorfixture.h"
#include "core/foldersettings.h"
#include "exchange/caldavevent.h"
#include "exchange/caldavfixture.h"
#include "exchange/exchangesession.h"
#include "exchange/forms/directexchangeform.h"
#include "exchange/icalendarevents.h"
#include "exchange/icalendarreader.h"
#include "exchange/itemlisting.h"
#include "exchange/itemverdict.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"

namespace {

// Radicale beside the appointment store's data folder of employee AB.
class ItemImport : public CalDavTestOn<EditorTest> {
  protected:
    void SetUp() override {
        CalDavTestOn<EditorTest>::SetUp();
        session().staff.passwords.enteredPassword = kNoPasswordMarker;
        WriteDataFile(QStringLiteral("dvwtermin.vld"), {});
        WriteDataFile(QStringLiteral("wlockterm.vld"), {});
        ASSERT_FALSE(RereadRecurringList(session()));
        store = std::make_unique<CalDavStore>(Settings());
        ASSERT_EQ(store->Connect(), StoreResult::Done);
        calendar = Calendar(*store, "Privat");
        ASSERT_NE(calendar, nullptr);
        QVector<CalendarItem> items;
        ASSERT_EQ(calendar->Items(items), StoreResult::Done);
        for (const CalendarItem& item : items) ASSERT_EQ(calendar->Delete(item), StoreResult::Done);
    }

    // Stores an event as another client writes it: local times without a zone,
    // changed at the test clock's time unless the properties say otherwise.
    void Put(const QString& uid, const QString& properties) {
        const CalDavStore::Reply r = store->Request("PUT", calendar->EntryID() + uid + QStringLiteral(".ics"),
                                                    EventText(uid, properties).toUtf8(),
                                                    {"Content-Type: text/calendar; charset=utf-8"});
        ASSERT_EQ(r.result, StoreResult::Done) << uid.toStdString();
    }
    static QString EventText(const QString& uid, QString properties) {
        if (!properties.contains("LAST-MODIFIED"))
            properties += QStringLiteral("LAST-MODIFIED:20240312T103000\r\n");
        return QStringLiteral(
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nBEGIN:VEVENT\r\nUID:") +
               uid + QStringLiteral("\r\nDTSTAMP:20240312T093000Z\r\n") + properties +
               QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    // The calendar file import's request of kind 0 for employee of the same event in a file of its own.
    IcsImportRequest FileRequest(const QString& uid, const QString& properties, const QString& employee) {
        IcsStores stores;
        EXPECT_EQ(ReadIcsBytes(EventText(uid, properties).toUtf8(), QStringLiteral("/tmp/t.ics"), stores),
                  IcsReadStatus::Read);
        const IcsZone here = IcsZone::OfQt(QTimeZone::systemTimeZone());
        IcsImportRequest r;
        r.detail = DetailOfRecord(ListIcsEvents(stores, here).records.value(0));
        r.kindIndex = 0;
        r.employeeKey = employee;
        r.fiveMinuteGrid = true;
        MatchSourceSeries(r, stores, here);
        return r;
    }

    ItemListing List(const QDate& from, const QDate& to) {
        QVector<CalendarItem> items;
        EXPECT_EQ(calendar->Items(items), StoreResult::Done);
        return ListChangedItems(items, from, to);
    }

    // The detail of the listed item with that subject.
    IcsEventDetail Detail(const ItemListing& listing, const QString& subject) {
        for (int i = 0; i < listing.itemLines.size(); ++i)
            if (listing.itemLines[i].mid(168, 70).trimmed() == subject)
                return DetailOfItemLine(listing.itemLines[i], listing.weekInstances[i]);
        ADD_FAILURE() << "not listed: " << subject.toStdString();
        return {};
    }

    // The request of kind 0 for AB of the listed item with that subject,
    // fitted to its calendar object as the page fits it.
    IcsImportRequest Request(const ItemListing& listing, const QString& subject, bool fiveMinuteGrid = true,
                             const QString& employee = QStringLiteral("AB")) {
        IcsImportRequest r;
        r.style = ListedItemImportStyle();
        r.kindIndex = 0;
        r.employeeKey = employee;
        r.fiveMinuteGrid = fiveMinuteGrid;
        r.detail = Detail(listing, subject);
        const qsizetype i =
            std::find_if(listing.itemLines.begin(), listing.itemLines.end(),
                         [&](const QString& line) { return line.mid(168, 70).trimmed() == subject; }) -
            listing.itemLines.begin();
        MatchListedItem(r, listing.calendarTexts.value(i), IcsZone::OfQt(QTimeZone::systemTimeZone()));
        return r;
    }
    IcsVerdict Judge(const ItemListing& listing, const QString& subject, bool fiveMinuteGrid) {
        return JudgeListedItem(Request(listing, subject, fiveMinuteGrid));
    }

    std::unique_ptr<CalDavStore> store;
    CalendarFolder* calendar = nullptr;
};

const QDate kChanged(2024, 3, 12);  // the test clock's day, the last change of every item put

}  // namespace

TEST_F(ItemImport, TheSeriesTableAndTheTimeChecksJudgeTheServersItems) {
    struct Case {
        const char* subject;
        const char* times;  // DTSTART and DTEND
        const char* rule;
        const char* rhythm;
        const char* every;
        const char* days;
        bool fits;
        const char* head;  // of the stored rule, empty when none
    };
    const char* const nine = "DTSTART:20240304T090000\r\nDTEND:20240304T100000\r\n";
    const Case cases[] = {
        {"taeglich", nine, "FREQ=DAILY", " Täglich", "", " auch Sa+So", true, "T01"},
        {"jeden2", nine, "FREQ=DAILY;INTERVAL=2", " Täglich", " jeden 2.Tag", "", false, ""},
        {"werktags", nine, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", " Täglich", "", " außer Sa+So", true, "T00"},
        {"ohneSo", nine, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR,SA", " Täglich", "", " außer So", true, "T02"},
        {"ohneSa", nine, "FREQ=WEEKLY;BYDAY=SU,MO,TU,WE,TH,FR", " Täglich", "", " außer Sa", true, "T03"},
        {"allewochen", nine, "FREQ=WEEKLY;BYDAY=SU,MO,TU,WE,TH,FR,SA", " Täglich", "", " auch Sa+So", true,
         "T01"},
        {"dienstags", nine, "FREQ=WEEKLY;BYDAY=TU", " Wöchentlich", " jede Woche", " Dienstag", true, "W20"},
        {"zweiTage", nine, "FREQ=WEEKLY;BYDAY=TU,TH", "", "", "", false, ""},
        {"jede2Woche", nine, "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR", " Wöchentlich", " jede 2.Woche",
         " n.definiert", false, ""},
        {"monatstag", nine, "FREQ=MONTHLY;BYMONTHDAY=15", " Monatlich", " jeden 1.Monat", "", false, ""},
        {"letzterFr", nine, "FREQ=MONTHLY;BYDAY=-1FR", " Monatlich", " jeden Monat", " Freitag", true, "M55"},
        {"zweiterMo", nine, "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=2", " Monatlich", " jeden Monat", " Montag", true,
         "M12"},
        // The second-to-last Monday has no stored rule: it must not become the last.
        {"vorletzterMo", nine, "FREQ=MONTHLY;BYDAY=-2MO", " n.definiert", " n.definiert", "", false, ""},
        {"jaehrlich", nine, "FREQ=YEARLY", " Jährlich", " jedes Jahr", "", true, "J00"},
        {"alle2Jahre", nine, "FREQ=YEARLY;INTERVAL=2", " Jährlich", " jedes 2.Jahr", "", false, ""},
        // A series whose item crosses midnight would be stored with its end before its start.
        {"nachtdienst", "DTSTART:20240304T220000\r\nDTEND:20240305T020000\r\n", "FREQ=WEEKLY;BYDAY=MO",
         " Wöchentlich", " jede Woche", " Montag", false, ""},
    };
    for (const Case& c : cases)
        Put(c.subject, QString::fromUtf8(c.times) + QStringLiteral("RRULE:") + c.rule +
                           QStringLiteral(";UNTIL=20241231T235959\r\nSUMMARY:") + c.subject +
                           QStringLiteral("\r\n"));
    const ItemListing listing = List(kChanged, kChanged);
    for (const Case& c : cases) {
        const IcsEventDetail d = Detail(listing, c.subject);
        EXPECT_EQ(d.recurType, QString::fromUtf8(c.rhythm)) << c.subject;
        EXPECT_EQ(d.interval, QString::fromUtf8(c.every)) << c.subject;
        EXPECT_EQ(d.dayOfWeek, QString::fromUtf8(c.days)) << c.subject;
        const IcsVerdict v = Judge(listing, c.subject, true);
        EXPECT_EQ(v.Importable(), c.fits) << c.subject;
        EXPECT_EQ(v.text, c.fits ? QString() : QStringLiteral(" Termin nicht VELORIN - kompatibel  "))
            << c.subject;
        IcsImportRequest r;
        r.style = ListedItemImportStyle();
        r.detail = d;
        r.kindIndex = 0;
        if (c.fits)
            EXPECT_EQ(PartsOfEvent(session(), r).rule.left(3), QString::fromUtf8(c.head)) << c.subject;
    }

    // One-time items: the grid, a midnight start, shortened texts.
    Put("kurz", "DTSTART:20240305T091000\r\nDTEND:20240305T100000\r\nSUMMARY:kurz\r\n");
    Put("mitternacht", "DTSTART:20240305T000000\r\nDTEND:20240305T004500\r\nSUMMARY:mitternacht\r\n");
    Put("lang", "DTSTART:20240305T090000\r\nDTEND:20240305T100000\r\nSUMMARY:" + QString(65, u'x') + "\r\n");
    Put("ganztags", "DTSTART;VALUE=DATE:20240305\r\nDTEND;VALUE=DATE:20240306\r\nSUMMARY:ganztags\r\n");
    const ItemListing single = List(kChanged, kChanged);
    IcsVerdict v = Judge(single, "kurz", false);
    EXPECT_FALSE(v.Importable());
    EXPECT_EQ(v.error, "Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich");
    EXPECT_TRUE(Judge(single, "kurz", true).Importable());
    const IcsEventDetail midnight = Detail(single, "mitternacht");
    EXPECT_EQ(midnight.startTime, "00:00");
    EXPECT_TRUE(Judge(single, "mitternacht", false).Importable());
    v = Judge(single, QString(65, u'x'), true);
    EXPECT_EQ(v.text, " Outlook-Feldlängen angepasst ( siehe ~ )  ");
    EXPECT_EQ(Detail(single, QString(65, u'x')).summary, QString(59, u'x') + u'~');
    const IcsEventDetail allDay = Detail(single, "ganztags");
    EXPECT_EQ(allDay.startTime + allDay.endTime, "00:0523:55");
    EXPECT_TRUE(Judge(single, "ganztags", true).Importable());
    v = Judge(single, "ganztags", false);
    EXPECT_EQ(v.error, "Uhrzeit bis : Minuten-Wert nur 15 Minuten genau möglich");
}

TEST_F(ItemImport, ThePeriodCountsTheLastChangeWithExclusiveBounds) {
    // Stamps as another client writes them: in UTC.
    auto utc = [](const QDate& d, const QTime& t) {
        return QDateTime(d, t).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    };
    const QDate first(2024, 3, 5), last(2024, 3, 6);
    struct Case {
        const char* subject;
        QString created, changed;
    };
    const Case cases[] = {
        {"zu frueh", utc(first, QTime(0, 0, 30)), utc(first, QTime(0, 0, 30))},
        {"erster", utc(first, QTime(0, 2)), utc(first, QTime(0, 2))},
        {"letzter", utc(last, QTime(23, 58)), utc(last, QTime(23, 58))},
        {"zu spaet", utc(last, QTime(23, 59, 30)), utc(last, QTime(23, 59, 30))},
        {"alt geaendert", utc(first.addDays(-30), QTime(8, 0)), utc(first, QTime(12, 0))},
        {"neu spaeter geaendert", utc(first, QTime(12, 0)), utc(last.addDays(2), QTime(8, 0))},
    };
    for (const Case& c : cases)
        Put(QString::fromUtf8(c.subject).remove(u' '),
            QStringLiteral("DTSTART:20240320T090000\r\nDTEND:20240320T100000\r\nCREATED:") + c.created +
                QStringLiteral("\r\nLAST-MODIFIED:") + c.changed + QStringLiteral("\r\nSUMMARY:") +
                c.subject + QStringLiteral("\r\n"));
    const ItemListing listing = List(first, last);
    QStringList subjects;
    for (const QString& line : listing.displayLines) subjects << line.mid(58).trimmed();
    EXPECT_EQ(subjects, (QStringList{"letzter", "alt geaendert", "erster"}));
}

TEST_F(ItemImport, ListedItemsAreStoredOnceAndTheProbeFindsTheirKind) {
    TOlDirectForm form(session(), nullptr);
    session().exchange.direct.calendarFolder = calendar;
    form.FolderPathEdit->setText(calendar->FolderPath());
    form.MaNameSText->setText("AB");
    form.LMVonEdit->setText(kChanged.toString("dd.MM.yyyy"));
    form.LMBisEdit->setText(kChanged.toString("dd.MM.yyyy"));
    auto show = [&](const QString& subject) {
        form.OutlookTEinlesenBtn->click();
        for (int i = 0; i < form.OlDirectListView->topLevelItemCount(); ++i)
            if (form.OlDirectListView->topLevelItem(i)->text(5) == subject) {
                form.OlDirectListView->setCurrentItem(form.OlDirectListView->topLevelItem(i));
                form.OlDirectListViewClick();
                return;
            }
        ADD_FAILURE() << "not listed: " << subject.toStdString();
    };
    auto choose = [&](int kind) {
        form.ArtCBox1->setCurrentIndex(kind);
        emit form.ArtCBox1->activated(kind);
    };

    Put("kunde",
        "DTSTART:20240315T083000\r\nDTEND:20240315T090000\r\nSUMMARY:Kunde\r\nLOCATION:Büro\r\n"
        "DESCRIPTION:Zeile 1\\nZeile 2\r\n");
    show("Kunde");
    EXPECT_TRUE(form.ArtCBox1->currentIndex() < 0);  // stored under no kind yet
    form.ImportierenBtn->click();
    EXPECT_EQ(form.ErrLabel->text(), " Keine VELORIN-Terminart zugeordnet");
    choose(1);
    ASSERT_TRUE(form.ImportierenBtn->isEnabled());
    form.ImportierenBtn->click();
    EXPECT_EQ(form.KompatibelSText->text(), " Termin in VELORIN gespeichert");
    EXPECT_FALSE(form.ImportierenBtn->isEnabled());
    EXPECT_EQ(Lines("dv202403.vld").Value("20240315AB"), "I08300900Kunde#");
    EXPECT_EQ(Lines("de202403.vld").Value("20240315AB08300900---I"), "Büro$§vOE Zeile 1$§Zeile 2");
    EXPECT_TRUE(Lines("gv202403.vld").Lines().join(u'\n').contains("#OD#"));
    show("Kunde");
    EXPECT_EQ(form.ArtCBox1->currentIndex(), 1);
    EXPECT_EQ(form.KompatibelSText->text(), " Termin in VELORIN vorhanden");
    EXPECT_FALSE(form.ImportierenBtn->isEnabled());

    // Off the 15-minute grid: refused, and choosing a kind does not make it storable.
    session().folderSettings.fiveMinuteGrid = false;
    Put("kurz", "DTSTART:20240315T091000\r\nDTEND:20240315T100000\r\nSUMMARY:kurz\r\n");
    show("kurz");
    EXPECT_EQ(form.KompatibelSText->text(), " Termin nicht VELORIN - kompatibel  ");
    choose(0);
    EXPECT_FALSE(form.ImportierenBtn->isEnabled());
    form.ImportierenBtnClick();  // the store judges it again
    EXPECT_EQ(form.ErrLabel->text(), "Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich");
    EXPECT_EQ(Lines("dv202403.vld").Value("20240315AB"), "I08300900Kunde#");
    session().folderSettings.fiveMinuteGrid = true;

    // An item the export wrote comes back with its marker turned and no description of its kind name.
    const QString kind = KindName(session().folderSettings, 0);
    Put("zurueck", "DTSTART:20240315T100000\r\nDTEND:20240315T110000\r\nSUMMARY:" + kind +
                       "\r\nCATEGORIES:" + kind + "\r\nDESCRIPTION:vAE Notiz\r\n");
    show(kind);
    choose(0);
    form.ImportierenBtn->click();
    EXPECT_EQ(Lines("dv202403.vld").Value("20240315AB"), "I08300900Kunde#E10001100#");
    EXPECT_EQ(Lines("de202403.vld").Value("20240315AB10001100---E"), "$§vOE Notiz");

    // Series: a weekly Monday one, found again whatever its last day; a Tuesday one only whole.
    const char* const monday = "DTSTART:20240304T090000\r\nDTEND:20240304T100000\r\n";
    Put("montag", QString::fromUtf8(monday) +
                      "RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20241231T235959\r\n"
                      "SUMMARY:Montag\r\nLOCATION:Raum 1\r\n");
    show("Montag");
    choose(3);  // an absence kind cannot hold a series
    form.ImportierenBtn->click();
    EXPECT_EQ(form.ErrLabel->text(),
              QStringLiteral("Die VELORIN-Terminart %1 kann für Serientermine nicht verwendete werden")
                  .arg(KindName(session().folderSettings, 3)));
    choose(0);
    form.ImportierenBtn->click();
    EXPECT_EQ(form.KompatibelSText->text(), " Termin in VELORIN gespeichert");
    StringList recurring = Lines("dvwtermin.vld");
    EXPECT_EQ(recurring.Value("AB"), "W100403202431122024E09001000Montag#");
    EXPECT_EQ(recurring.Value("_AB"), "#");  // one exception field for the new entry
    EXPECT_EQ(recurring.Value("AB_erw09001000W10E"), "Raum 1$§vOW ");
    // Changed later, so listed first.
    Put("montag2", QString::fromUtf8(monday) +
                       "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Montag\r\n"
                       "LAST-MODIFIED:20240312T104500\r\n");
    show("Montag");
    EXPECT_EQ(form.KompatibelSText->text(), " Wdk.Termin in VELORIN vorhanden");
    EXPECT_EQ(form.ArtCBox1->currentIndex(), 0);

    Put("dienstag",
        "DTSTART:20240305T090000\r\nDTEND:20240305T100000\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20241231T235959\r\nSUMMARY:Dienstag\r\n");
    show("Dienstag");
    choose(0);
    form.ImportierenBtn->click();
    Put("dienstag2",
        "DTSTART:20240305T090000\r\nDTEND:20240305T100000\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20241130T235959\r\nSUMMARY:Dienstag\r\n"
        "LAST-MODIFIED:20240312T104500\r\n");
    show("Dienstag");
    EXPECT_EQ(form.PattEndSText->text(), " 30.11.2024");
    EXPECT_TRUE(form.ArtCBox1->currentIndex() < 0);

    // A monthly last Friday without an end: the rule keeps its weekday and place, the year is capped.
    Put("freitag",
        "DTSTART:20240329T140000\r\nDTEND:20240329T150000\r\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n"
        "SUMMARY:Freitag\r\n");
    show("Freitag");
    choose(0);
    form.ImportierenBtn->click();
    recurring = Lines("dvwtermin.vld");
    EXPECT_TRUE(recurring.Value("AB").endsWith("M552903202431122030E14001500Freitag#"));
    EXPECT_EQ(recurring.Value("_AB"), "###");

    // The second Tuesday 07:00 in Tokyo is a Monday night here, the second
    // Monday of some months and the first of others: no stored rule meets them all.
    Put("tokio",
        "DTSTART;TZID=Asia/Tokyo:20240109T070000\r\nDTEND;TZID=Asia/Tokyo:20240109T074500\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=2TU;UNTIL=20241231T000000Z\r\nSUMMARY:Tokio\r\n");
    form.PageControl1->setCurrentIndex(1);
    show("Tokio");
    EXPECT_EQ(form.KompatibelSText->text(), " Termin nicht VELORIN - kompatibel  ");
    EXPECT_TRUE(
        form.ErrLabel->text().startsWith("Kein Serientyp trifft in dieser Zeitzone alle Tage der Serie (ab "))
        << form.ErrLabel->text().toStdString();
    EXPECT_FALSE(form.ImportierenBtn->isEnabled());
    form.grab().save(QStringLiteral("/tmp/i127-server-tokio.png"));
    choose(0);
    EXPECT_FALSE(form.ImportierenBtn->isEnabled());
    form.ImportierenBtnClick();  // the store judges it again
    EXPECT_EQ(Lines("dvwtermin.vld").Value("AB"), recurring.Value("AB"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// Weekly series of another zone whose first occurrence spans a change of
// summer time here (Berlin's spring and autumn): each is stored by its first
// start here and the event's own 15 minutes, not by DTEND's clock time, which
// lies an hour later (spring) or before the start (autumn).
TEST_F(ItemImport, ASeriesWhoseFirstOccurrenceSpansAChangeHereKeepsItsLength) {
    struct Case {
        const char* subject;
        const char* zone;
        const char* start;  // DTSTART and DTEND on the zone's clock
        const char* end;
        const char* rule;
        const char* entry;  // as stored, without its last day
    };
    const Case cases[] = {
        {"Santiago", "America/Santiago", "20240330T215000", "20240330T220500",
         "FREQ=WEEKLY;BYDAY=SA;UNTIL=20240414T020000Z", "W7031032024E01500205Santiago"},
        {"New York Herbst", "America/New_York", "20241026T205000", "20241026T210500",
         "FREQ=WEEKLY;BYDAY=SA;UNTIL=20241110T020000Z", "W7027102024E02500305New York Herbst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        Put(c.subject, QStringLiteral("DTSTART;TZID=%1:%2\r\nDTEND;TZID=%1:%3\r\nRRULE:%4\r\nSUMMARY:%5\r\n")
                           .arg(QLatin1String(c.zone), QLatin1String(c.start), QLatin1String(c.end),
                                QLatin1String(c.rule), QString::fromUtf8(c.subject)));
        const IcsImportResult stored = ImportIcsEvent(
            session(), Request(List(kChanged, kChanged), QString::fromUtf8(c.subject)), IcsImportMode::Store);
        EXPECT_EQ(stored.outcome, IcsImportOutcome::Stored) << stored.errorText.toStdString();
        QStringList entries;
        for (const QString& entry : Lines("dvwtermin.vld").Value("AB").split(u'#', Qt::SkipEmptyParts))
            entries << entry.left(11) + entry.mid(19);
        EXPECT_TRUE(entries.contains(QString::fromUtf8(c.entry))) << entries.join(u'\n').toStdString();
    }
}

// The calendar file and the calendar server are two ways in to one import:
// the same event judged alike and stored alike by both. A series past 2030
// keeps every day of 2030; a first occurrence across a change of summer time
// keeps its exact length; a monthly series whose weekday moves here is
// refused where no stored rule meets every day; exceptions go with the series,
// extra dates are named as left out.
TEST_F(ItemImport, BothWaysInJudgeAndStoreAnEventAlike) {
    struct Case {
        const char* subject;
        const char* properties;
        const char* entry;       // as stored; empty: refused, nothing stored
        const char* exceptions;  // the entry's exception field
        const char* told;        // ErrLabel's text (its start for a refusal)
    };
    const Case cases[] = {
        {"Mittwochs",
         "DTSTART;TZID=Europe/Berlin:20261216T090000\r\nDTEND;TZID=Europe/Berlin:20261216T100000\r\n"
         "RRULE:FREQ=WEEKLY;BYDAY=WE;UNTIL=20310115T080000Z\r\nEXDATE;TZID=Europe/Berlin:20301120T090000\r\n",
         "W301612202631122030E09001000Mittwochs", "20112030#", ""},
        {"Erster Freitag",
         "DTSTART;TZID=Europe/Berlin:20270305T090000\r\nDTEND;TZID=Europe/Berlin:20270305T100000\r\n"
         "RRULE:FREQ=MONTHLY;BYDAY=FR;BYSETPOS=1;UNTIL=20310301T080000Z\r\n",
         "M510503202731122030E09001000Erster Freitag", "#", ""},
        {"Herbst 2030",
         "DTSTART;TZID=Europe/Berlin:20301027T090000\r\nDTEND;TZID=Europe/Berlin:20301027T100000\r\n"
         "RRULE:FREQ=WEEKLY;BYDAY=SU;UNTIL=20310202T080000Z\r\nEXDATE;TZID=Europe/Berlin:20301117T090000\r\n",
         "W702710203031122030E09001000Herbst 2030", "17112030#", ""},
        // 01:50 EST to 03:05 EDT: 15 minutes, 75 on New York's clock.
        {"New York",
         "DTSTART;TZID=America/New_York:20240310T015000\r\nDTEND;TZID=America/New_York:20240310T030500\r\n"
         "RRULE:FREQ=WEEKLY;BYDAY=SU;UNTIL=20240331T000000Z\r\n",
         "W701003202424032024E07500805New York", "#", ""},
        {"Dienstags",
         "DTSTART;TZID=Europe/Berlin:20240305T100000\r\nDTEND;TZID=Europe/Berlin:20240305T110000\r\n"
         "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20240430T000000Z\r\nEXDATE;TZID=Europe/Berlin:20240319T100000\r\n"
         "RDATE;TZID=Europe/Berlin:20240502T100000\r\n",
         "W200503202423042024E10001100Dienstags", "19032024#",
         "Zusatztermin(e) nicht übernommen: 02.05.2024 10:00"},
        // The second Tuesday 07:00 in Tokyo is Monday night here, the second Monday or the first.
        {"Tokio",
         "DTSTART;TZID=Asia/Tokyo:20240109T070000\r\nDTEND;TZID=Asia/Tokyo:20240109T074500\r\n"
         "RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2;UNTIL=20241231T000000Z\r\n",
         "", "", "Kein Serientyp trifft in dieser Zeitzone alle Tage der Serie (ab "},
        // The last Friday 19:00 in New York is Saturday night here, the last Saturday or the first.
        {"Letzter Freitag",
         "DTSTART;TZID=America/New_York:20240126T190000\r\nDTEND;TZID=America/New_York:20240126T200000\r\n"
         "RRULE:FREQ=MONTHLY;BYDAY=FR;BYSETPOS=-1;UNTIL=20241231T000000Z\r\n",
         "", "", "Kein Serientyp trifft in dieser Zeitzone alle Tage der Serie (ab "},
    };
    for (const Case& c : cases) {
        const QString subject = QString::fromUtf8(c.subject);
        SCOPED_TRACE(c.subject);
        const QString properties =
            QString::fromUtf8(c.properties) + QStringLiteral("SUMMARY:") + subject + "\r\n";
        Put(subject, properties);
        const QStringList before = Lines("dvwtermin.vld").Lines();
        const IcsImportRequest fileRequest = FileRequest(subject, properties, "AB");
        const IcsImportResult byFile = ImportIcsEvent(session(), fileRequest, IcsImportMode::Store);
        const IcsImportResult byServer = ImportIcsEvent(
            session(), Request(List(kChanged, kChanged), subject, true, "CD"), IcsImportMode::Store);
        EXPECT_EQ(byServer.errorText, byFile.errorText);
        const StringList recurring = Lines("dvwtermin.vld");
        if (!*c.entry) {
            EXPECT_TRUE(byFile.errorText.startsWith(QString::fromUtf8(c.told)))
                << byFile.errorText.toStdString();
            // The event itself fits: only its days here are refused.
            EXPECT_TRUE(JudgeIcsEvent(fileRequest.detail, true).eventCompatible);
            EXPECT_EQ(byFile.outcome, IcsImportOutcome::Incompatible);
            EXPECT_EQ(byServer.outcome, IcsImportOutcome::Incompatible);
            EXPECT_EQ(byServer.verdictText, " Termin nicht VELORIN - kompatibel  ");
            EXPECT_EQ(recurring.Lines(), before);
            continue;
        }
        EXPECT_EQ(byFile.errorText, QString::fromUtf8(c.told));
        EXPECT_EQ(byFile.outcome, IcsImportOutcome::Stored);
        EXPECT_EQ(byServer.outcome, IcsImportOutcome::Stored);
        for (const QString employee : {QStringLiteral("AB"), QStringLiteral("CD")}) {
            const QStringList entries = recurring.Value(employee).split(u'#', Qt::SkipEmptyParts);
            EXPECT_EQ(entries.value(entries.size() - 1), QString::fromUtf8(c.entry))
                << employee.toStdString();
            EXPECT_EQ(recurring.Value(u'_' + employee).split(u'#').value(entries.size() - 1) + u'#',
                      QString::fromUtf8(c.exceptions))
                << employee.toStdString();
        }
    }
}

// A day another workstation edits: the lock's refusal, then each dialog's own word.
TEST_F(ItemImport, ADayEditedElsewhereIsToldInEachDialogsWords) {
    WriteDataFile(QStringLiteral("lockterm.vld"), {QStringLiteral("20240315AB=xxx")});
    const QString properties = QStringLiteral(
        "DTSTART;TZID=Europe/Berlin:20240315T090000\r\nDTEND;TZID=Europe/Berlin:20240315T100000\r\n"
        "SUMMARY:Gesperrt\r\n");
    Put("gesperrt", properties);
    const auto texts = [](const IcsImportResult& r) {
        QStringList out;
        for (const Refusal& refusal : r.refusals) out << RefusalText(refusal);
        return out;
    };
    const IcsImportResult byFile =
        ImportIcsEvent(session(), FileRequest("gesperrt", properties, "AB"), IcsImportMode::Store);
    EXPECT_EQ(texts(byFile), (QStringList{"Tagestermine von  Anna Berg  werden im Moment bearbeitet !",
                                          " Der Termin wird im Moment bearbeitet"}));
    const IcsImportResult byServer =
        ImportIcsEvent(session(), Request(List(kChanged, kChanged), "Gesperrt"), IcsImportMode::Store);
    EXPECT_EQ(texts(byServer), (QStringList{"Tagestermine von  Anna Berg  werden im Moment bearbeitet !",
                                            " Der Termin wird im Moment bearbeitet !"}));
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Value(QStringLiteral("20240315AB")), QString());
    EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList{"20240315AB=xxx"});
}
