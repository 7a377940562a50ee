// The intake log viewer as a user works it: the calendar, a click into the
// log, the editor's lookup, and applying an entry again by hand.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

#include "appointments/editorfixture.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/workstationstate.h"
#include "recurring/forms/hintsform.h"
#include "webpublish/forms/intakelogviewerform.h"
#include "webpublish/intakelog.h"

namespace {

const QString kLead = QString(16, u' ') + QStringLiteral(": ");
const QString kSeparator = QString(88, u'-');

// One block as the intake writes it.
QStringList Block(const QString& stamp, const QString& date, const QString& kind, const QString& from,
                  const QString& to, const QString& action, const QString& description,
                  const QString& extended) {
    return {stamp + QStringLiteral(" : (T0) ..\\online-termine\\otermin_") + stamp.mid(7, 2) +
                stamp.mid(10, 2) + ".vld",
            kLead + QStringLiteral("(T1) ") + QStringLiteral("AB").leftJustified(10) + u' ' +
                date.leftJustified(10) + u' ' + kind.leftJustified(18) + u' ' + from + u' ' + to + u' ' +
                action,
            kLead + QStringLiteral("(T2) ") + description,
            kLead + QStringLiteral("(T3) ") + extended,
            stamp + QStringLiteral(" : # Termin wurde in Datenbank eingetragen"),
            kSeparator};
}

// The time-range picker as the test plays it: shown runs in its place.
class PlayedTimePicker : public TimeRangePickerWindow {
  public:
    bool ShowAt(const QPoint& at) override { return shown && shown(at); }
    std::function<bool(const QPoint&)> shown;
};

class IntakeLogViewer : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteDataFile(QStringLiteral("dvma3.vld"), {"AB"});
        session().employeeLists.allEmployees = StringList{QStringLiteral("AB")};
        session().employeeLists.shownEmployees = StringList{QStringLiteral("AB")};
        session().folderSettings.fiveMinuteGrid = false;
        session().systemSettings.workHoursFrom = 800;
        session().systemSettings.workHoursTo = 1600;
        // A: new, "$§" detail, date as the browser sends it; B: an all-day
        // vacation with the working hours; C: new, not in the plan yet; D: a deletion.
        log << Block("12.03. 10:15:00", "2024-03-15", "E  Extern", "09:00", "10:00", "N  Neu", "Besuch",
                     "Halle$§Tor 2")
            << Block("12.03. 10:16:00", "15.03.2024", "U  Urlaub", "08:00", "16:00", "N  Neu", "Urlaub",
                     "Strand")
            << Block("12.03. 10:17:00", "15.03.2024", "E  Extern", "11:00", "12:00", "N  Neu", "Neu hier", "")
            << Block("12.03. 10:18:00", "15.03.2024", "E  Extern", "09:00", "10:00", "L  Löschen", "Besuch",
                     "Halle");
        WriteDataFile(QStringLiteral("webprotokoll_20240312.vld"), log);
        WriteDataFile(QStringLiteral("webprotokoll_20240314.vld"), {});
        WriteDataFile(QStringLiteral("dv202403.vld"), {"20240315AB=E09001000Besuch#U01150130Urlaub#"});
        session().poll.monthFileSeenTime.clear();
        form = std::make_unique<TWebMailProtoForm>(session(), &timePicker);
        form->SelectedDay = 12;
        form->SelectedMonth = 3;
        form->SelectedYear = 2024;
        form->show();
    }
    void TearDown() override {
        form.reset();
        EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden),
                  QStringList());
        EditorTest::TearDown();
    }
    void ClickCalendar(const QPoint& at) { QTest::mouseClick(form.get(), Qt::LeftButton, {}, at); }
    // A click into the log on line.
    void ClickLine(int line) {
        QTextEdit* view = form->WebMailProtoREdit;
        QTextCursor c(view->document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(c).center());
        ASSERT_EQ(view->textCursor().blockNumber(), line);
    }
    QStringList Editor() const {
        const TWebMailProtoForm& f = *form;
        return {f.EintragDatumZeitEdit->text(),
                f.MitarbeiterEdit->text(),
                f.TerminTagEdit->text(),
                f.NeuLoeEdit->text(),
                f.ArtCBox1->currentText(),
                f.UzvEdit1->text(),
                f.UmvEdit1->text(),
                f.UzbEdit1->text(),
                f.UmbEdit1->text(),
                f.BesEdit->text(),
                f.ErwBesEdit->text(),
                f.ErwBesMemo->toPlainText(),
                f.ErrLabel->text()};
    }
    QString DayValue() { return Lines("dv202403.vld").Value(QStringLiteral("20240315AB")); }
    QStringList LogOnDisk() { return Lines("webprotokoll_20240312.vld").Lines(); }
    // The line numbers of block b's T1 line and separator.
    static int T1(int b) { return b * 6 + 1; }
    static int End(int b) { return b * 6 + 5; }

    QStringList log;
    PlayedTimePicker timePicker;
    std::unique_ptr<TWebMailProtoForm> form;
};

}  // namespace

TEST_F(IntakeLogViewer, CalendarMarksLogDaysTakesClicksUpTo21PxAndStopsAt1980And2030) {
    EXPECT_EQ(form->DatumLabel->text(), "12.03.2024");
    EXPECT_EQ(form->DaysWithLog(), (QSet<int>{12, 14}));
    EXPECT_EQ(form->WebMailProtoREdit->document()->blockCount(), log.size());
    EXPECT_EQ(form->StaticText9->text(),
              "Setzen Sie den Cursor in eine (T) - Zeile um den Termin zu ändern!");
    EXPECT_EQ(form->MonatSText->text(), "März");

    // 1 March 2024 is a Friday: the 3rd is the first Sunday.
    struct Click {
        int day, dx, dy;
        const char* shown;
    };
    const Click clicks[] = {
        {2, 21, 5, "02.03.2024"},  // 21 px right of the left edge is still the cell
        {3, 22, 5, "02.03.2024"},  // right of a Sunday: no day
        {3, 24, 5, "02.03.2024"},  {3, 21, 12, "03.03.2024"},
        {14, 0, 5, "13.03.2024"},   // a left edge belongs to the cell before
        {14, 1, 13, "13.03.2024"},  // below the digits: nothing
        {14, 1, 1, "14.03.2024"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.day * 100 + c.dx);
        ClickCalendar(form->DayCellTopLeft(c.day) + QPoint(c.dx, c.dy));
        EXPECT_EQ(form->DatumLabel->text(), c.shown);
    }
    EXPECT_EQ(form->SelectedDay, 14);
    EXPECT_EQ(session().view.shownDay, 14);
    EXPECT_EQ(form->WebMailProtoREdit->document()->blockCount(), 1);  // an empty log
    ClickCalendar(form->DayCellTopLeft(5) + QPoint(10, 5));
    EXPECT_EQ(form->WebMailProtoREdit->toPlainText(),
              "\n\n       Keine Protokolldatei für diesen Tag vorhanden");
    EXPECT_EQ(form->StaticText9->text(), QString());

    // Year forward keeps the editor, month back empties it.
    ClickCalendar(form->DayCellTopLeft(12) + QPoint(10, 5));
    ClickLine(T1(0));
    form->JahrPlusSBtn->click();
    EXPECT_EQ(form->MitarbeiterEdit->text(), "AB");
    EXPECT_EQ(form->DatumLabel->text(), QString());
    EXPECT_EQ(form->SelectedDay, 99);
    EXPECT_EQ(form->JahrSText->text(), "2025");
    form->MonMinusSBtn->click();
    EXPECT_EQ(form->MitarbeiterEdit->text(), QString());
    EXPECT_EQ(form->MonatSText->text(), "Februar");

    // Two steps from next to each end: the second changes nothing.
    struct Limit {
        int year, month;
        QToolButton* button;
        const char* shownAfter;  // the day 10 clicked after the first step stays chosen
        const char* monthName;
    };
    const Limit limits[] = {{2030, 11, form->MonPlusSBtn, "10.12.2030", "Dezember"},
                            {1980, 2, form->MonMinusSBtn, "10.01.1980", "Januar"},
                            {2029, 6, form->JahrPlusSBtn, "10.06.2030", "Juni"},
                            {1981, 6, form->JahrMinusSBtn, "10.06.1980", "Juni"}};
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.shownAfter);
        session().view.shownYear = l.year;
        session().view.shownMonth = l.month;
        l.button->click();
        ClickCalendar(form->DayCellTopLeft(10) + QPoint(10, 5));
        l.button->click();
        EXPECT_EQ(form->DatumLabel->text(), l.shownAfter);
        EXPECT_EQ(form->MonatSText->text(), QString::fromUtf8(l.monthName));
        EXPECT_EQ(form->JahrSText->text(), QString(l.shownAfter).right(4));
    }

    // Closing gives the planner its date back.
    form->CloseBtn->click();
    EXPECT_EQ(session().view.shownYear * 10000 + session().view.shownMonth * 100 + session().view.shownDay,
              20240315);
}

TEST_F(IntakeLogViewer, EveryTLineOfABlockFillsTheSameEditorAndTheLookupFollowsTheEdits) {
    // Block A from each of its four lines: the same editor.
    ClickLine(T1(0));
    const QStringList a = Editor();
    EXPECT_EQ(
        a, (QStringList{"12.03. 10:15:00", "AB", "15.03.2024", "Neu", form->ArtCBox1->itemText(0), "09", "00",
                        "10", "00", "Besuch", "Halle", "Tor 2", "Termin ist in Datenbank vorhanden"}));
    for (int line : {T1(0) - 1, T1(0) + 1, T1(0) + 2}) {
        ClickLine(line);
        EXPECT_EQ(Editor(), a) << line;
    }
    // Found and new: nothing to apply.
    EXPECT_FALSE(form->TermSpeichSBtn->isEnabled());
    EXPECT_FALSE(form->TermLoeschSBtn->isEnabled());

    // A line that is no T line.
    ClickLine(T1(0) + 3);
    EXPECT_EQ(form->ErrLabel->text(),
              "Setzen Sie den Cursor in eine T1-,T2- oder T3-Zeile um den Termin zu bearbeiten!");
    EXPECT_EQ(form->MitarbeiterEdit->text(), QString());

    // B: without "$§" no detail; stored as a whole day, found by the working hours.
    ClickLine(T1(1) + 2);
    EXPECT_EQ(form->ErwBesEdit->text(), "Strand");
    EXPECT_EQ(form->ErwBesMemo->toPlainText(), QString());
    EXPECT_EQ(form->ErrLabel->text(), "Termin ist in Datenbank vorhanden");
    // A changed description starts no lookup.
    form->BesEdit->setText(QStringLiteral("anders"));
    EXPECT_EQ(form->ErrLabel->text(), "Termin ist in Datenbank vorhanden");
    // After an edit the times are compared as shown.
    form->ArtCBox1->setCurrentIndex(5);
    form->ArtCBox1->setCurrentIndex(4);
    EXPECT_EQ(form->EntryKindLetter, u'U');
    EXPECT_EQ(form->ErrLabel->text(), "Termin ist nicht in Datenbank vorhanden");

    // The time-range picker opens on the edits' values and writes its choice back.
    QList<int> opened;
    timePicker.shown = [&](const QPoint&) {
        TimeRangePickerState& p = session().appointments.timeRangePicker;
        opened = {int(p.target), p.hourFrom, p.minuteFrom, p.hourTo, p.minuteTo};
        p.hourFrom = 11;
        p.minuteFrom = 0;
        p.hourTo = 12;
        p.minuteTo = 0;
        return !AcceptPickedTimes(session());
    };
    ClickLine(T1(2));
    EXPECT_TRUE(form->TermSpeichSBtn->isEnabled());
    EXPECT_FALSE(form->TermLoeschSBtn->isEnabled());
    form->ArtCBox1->setCurrentIndex(-1);
    EXPECT_EQ(form->EntryKindLetter, u'?');
    form->ArtCBox1->setCurrentIndex(0);
    QTest::mouseClick(form->UzbEdit1, Qt::LeftButton);
    EXPECT_EQ(opened, (QList<int>{51, 11, 0, 12, 0}));
    EXPECT_EQ(QStringList({form->UzvEdit1->text(), form->UmvEdit1->text(), form->UzbEdit1->text(),
                           form->UmbEdit1->text()}),
              (QStringList{"11", "00", "12", "00"}));
    EXPECT_EQ(form->ErrLabel->text(), "Termin ist nicht in Datenbank vorhanden");
}

// The manual line goes into the log as it is on disk (what the intake added
// after the viewer read it stays), right above the block's separator, and the
// caret lands on it.
TEST_F(IntakeLogViewer, SavingByHandAddsItsLineToTheLogOnDiskAndPutsTheCaretOnIt) {
    ClickLine(T1(2));
    ASSERT_TRUE(form->TermSpeichSBtn->isEnabled());
    const QStringList later =
        Block("12.03. 10:30:00", "16.03.2024", "E  Extern", "09:00", "10:00", "N  Neu", "Spät", "");
    WriteDataFile(QStringLiteral("webprotokoll_20240312.vld"), log + later);
    form->TermSpeichSBtn->click();
    EXPECT_EQ(DayValue(), "U01150130Urlaub#E09001000Besuch#E11001200Neu hier#");

    const QStringList onDisk = LogOnDisk();
    ASSERT_EQ(onDisk.size(), log.size() + later.size() + 1);
    const QString line = onDisk[End(2)];
    EXPECT_TRUE(line.endsWith(" : # Termin manuell übernommen # AB 15.03.2024 " +
                              form->ArtCBox1->itemText(0) + " 11:00 12:00"))
        << line.toStdString();
    QStringList expected = log + later;
    expected.insert(End(2), line);
    EXPECT_EQ(onDisk, expected);
    EXPECT_EQ(form->WebMailProtoREdit->toPlainText(), onDisk.join(u'\n'));
    EXPECT_EQ(form->WebMailProtoREdit->textCursor().blockNumber(), End(2));
    EXPECT_EQ(session().view.shownYear * 10000 + session().view.shownMonth * 100 + session().view.shownDay,
              20240312);
    EXPECT_EQ(form->ErrLabel->text(), "Termin ist in Datenbank vorhanden");
    EXPECT_FALSE(form->TermSpeichSBtn->isEnabled());
}

// A deletion logs its line only when it took effect, and says so.
TEST_F(IntakeLogViewer, ADeletionIsLoggedOnlyWhenItTookEffect) {
    ClickLine(T1(3));
    EXPECT_EQ(form->ErrLabel->text(), "Termin ist in Datenbank vorhanden");
    EXPECT_FALSE(form->TermSpeichSBtn->isEnabled());
    ASSERT_TRUE(form->TermLoeschSBtn->isEnabled());

    // Another workstation edits the day: the deletion does not happen.
    WriteDataFile(QStringLiteral("lockterm.vld"), {"20240315AB=xxx"});
    form->TermLoeschSBtn->click();
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(DayValue(), "E09001000Besuch#U01150130Urlaub#");
    EXPECT_EQ(LogOnDisk(), log);

    WriteDataFile(QStringLiteral("lockterm.vld"), {});
    form->TermLoeschSBtn->click();
    EXPECT_EQ(DayValue(), "U01150130Urlaub#");
    const QStringList onDisk = LogOnDisk();
    ASSERT_EQ(onDisk.size(), log.size() + 1);
    EXPECT_TRUE(onDisk[End(3)].endsWith(" : # Termin manuell gelöscht # AB 15.03.2024 " +
                                        form->ArtCBox1->itemText(0) + " 09:00 10:00"))
        << onDisk[End(3)].toStdString();
    EXPECT_EQ(onDisk[End(3) + 1], kSeparator);
}

// The hints window's double click on the notice of a refused entry opens the
// log of the notice's day.
TEST_F(IntakeLogViewer, TheHintsWindowOpensTheLogOfTheNoticesDay) {
    form->hide();
    session().workstation.workstationEmployee = QStringLiteral("AB");
    WriteDataFile(QStringLiteral("dvthinw.vld"), {"AB=12.03. 10:15:00  Online-Termin konnte nicht "
                                                  "eingetragen werden -> mit Doppelklick Protokoll öffnen"});
    QStringList opened;
    SetModalHook([&](QDialog& dialog) {
        if (auto* hints = qobject_cast<TLaTeChgForm*>(&dialog)) {
            ASSERT_EQ(hints->HinwLBox->count(), 1);
            hints->HinwLBox->setCurrentRow(0);
            emit hints->HinwLBox->itemDoubleClicked(hints->HinwLBox->item(0));
        } else if (auto* viewer = qobject_cast<TWebMailProtoForm*>(&dialog)) {
            opened << viewer->DatumLabel->text()
                   << QString::number(viewer->WebMailProtoREdit->document()->blockCount());
        }
    });
    session().views.intakeLog.Connect(*form);
    TLaTeChgForm hints(session(), nullptr);
    hints.ShowForWorkstation();
    SetModalHook(nullptr);
    EXPECT_EQ(opened, (QStringList{"12.03.2024", QString::number(log.size())}));
}
