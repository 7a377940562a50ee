#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "appointments/editorfixture.h"
#include "core/foldersettings.h"
#include "exchange/caldavevent.h"
#include "exchange/caldavfixture.h"
#include "exchange/exchangesession.h"
#include "exchange/forms/directexchangeform.h"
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
    void Put(const QString& uid, QString properties) {
        if (!properties.contains("LAST-MODIFIED"))
            properties += QStringLiteral("LAST-MODIFIED:20240312T103000\r\n");
        const QString text =
            QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nBEGIN:VEVENT\r\nUID:") +
            uid + QStringLiteral("\r\nDTSTAMP:20240312T093000Z\r\n") + properties +
            QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
        const CalDavStore::Reply r =
            store->Request("PUT", calendar->EntryID() + uid + QStringLiteral(".ics"), text.toUtf8(),
                           {"Content-Type: text/calendar; charset=utf-8"});
        ASSERT_EQ(r.result, StoreResult::Done) << uid.toStdString();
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
        const IcsVerdict v = JudgeListedItem(d, true);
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
    IcsVerdict v = JudgeListedItem(Detail(single, "kurz"), false);
    EXPECT_FALSE(v.Importable());
    EXPECT_EQ(v.error, "Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich");
    EXPECT_TRUE(JudgeListedItem(Detail(single, "kurz"), true).Importable());
    const IcsEventDetail midnight = Detail(single, "mitternacht");
    EXPECT_EQ(midnight.startTime, "00:00");
    EXPECT_TRUE(JudgeListedItem(midnight, false).Importable());
    v = JudgeListedItem(Detail(single, QString(65, u'x')), true);
    EXPECT_EQ(v.text, " Outlook-Feldlängen angepasst ( siehe ~ )  ");
    EXPECT_EQ(Detail(single, QString(65, u'x')).summary, QString(59, u'x') + u'~');
    const IcsEventDetail allDay = Detail(single, "ganztags");
    EXPECT_EQ(allDay.startTime + allDay.endTime, "00:0523:55");
    EXPECT_TRUE(JudgeListedItem(allDay, true).Importable());
    v = JudgeListedItem(allDay, false);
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
        const IcsEventDetail d = Detail(List(kChanged, kChanged), QString::fromUtf8(c.subject));
        IcsImportRequest r;
        r.style = ListedItemImportStyle();
        r.detail = d;
        r.kindIndex = 0;
        r.employeeKey = QStringLiteral("AB");
        r.fiveMinuteGrid = true;
        const IcsImportResult stored = ImportIcsEvent(session(), r, IcsImportMode::Store);
        EXPECT_EQ(stored.outcome, IcsImportOutcome::Stored) << stored.errorText.toStdString();
        QStringList entries;
        for (const QString& entry : Lines("dvwtermin.vld").Value("AB").split(u'#', Qt::SkipEmptyParts))
            entries << entry.left(11) + entry.mid(19);
        EXPECT_TRUE(entries.contains(QString::fromUtf8(c.entry))) << entries.join(u'\n').toStdString();
    }
}
