// The administration windows of time recording as the program builds them.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/mainform.h"
#include "appointments/forms/datepickerform.h"
#include "appointments/forms/timerangepickerform.h"
#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/targethours.h"
#include "core/viewdate.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"
#include "timerec/forms/bookingcorrectionsform.h"
#include "timerec/forms/bookinglimitsform.h"
#include "timerec/forms/monthevaluationform.h"
#include "timerec/forms/targeteditorform.h"
#include "timerec/timerecordingsession.h"

namespace {

// Drives the administration windows of time recording through their widgets and checks both what
// they show and what they write. The fixture prepares a session with two employees, March 2024 as
// the shown month and a clock fixed at 12 March 2024. A test fetches a window from the main window
// and installs a modal hook whose body plays the user while a dialog is open; ShowModal or a click
// then opens that dialog. Messages go to a recorder, so a test can compare the complete list at
// the end, and the month and year files are read back from disk.
class TimeAdminWindows : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        session().dataFolder.path = dataFolder;
        session().view.shownYear = 2024;
        session().view.shownMonth = 3;
        BuildCatalogue(session());
        // Grid and list rows follow this order: anna is the first employee, ben the second. Only
        // anna has a long name, so the windows show "Anna Berg" for her key.
        session().employeeLists.allEmployees = StringList{QStringLiteral("anna"), QStringLiteral("ben")};
        session().employeeLists.longNames = StringList{QStringLiteral("anna=Anna Berg")};
        session().staff.passwords.passwordLines = StringList{QStringLiteral("anna=mivo")};
        // Every probe answers with the same moment whatever argument it gets, which makes
        // 12.03.2024 "today". The dates in the tests depend on it: the 8th and the 11th lie in the
        // past, the 12th and the 20th do not.
        session().timeRecording.probeClock = [](const QString&) -> std::optional<QDateTime> {
            return QDateTime(QDate(2024, 3, 12), QTime(10, 30));
        };
        shown.emplace();
    }
    void TearDown() override {
        // The recorder goes before the base class tears down. Left to the fixture's destructor, it
        // would outlive TearDown. On an optional that a test has already emptied, reset does
        // nothing.
        shown.reset();
        ProgramWindowsTest::TearDown();
    }
    // Finds the window by its type among the descendants of the main window, which keeps
    // ownership, so a test must not delete the result. The check is an EXPECT because ASSERT
    // macros need a function that returns void.
    template <class Form>
    Form* Window() {
        Form* f = mainWindow->findChild<Form*>();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Loads the file from disk instead of looking at the session's lists, so a check on the result
    // proves that the window really saved. LoadDataFile reports success with 1.
    StringList Lines(const QString& name) {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), DataPath(name), l), 1);
        return l;
    }
    std::optional<MessageRecorder> shown;
};

}  // namespace

TEST_F(TimeAdminWindows, CorrectionsAddCancelAndRefuseToday) {
    // A key is the date, a two-digit number and the employee. Number 00 holds the last number
    // given out, the others are bookings. The value 010700021000030180 splits into 01 0700, 02
    // 1000 and 03 0180: come 07:00, go 10:00, 180 minutes.
    WriteDataFile(QStringLiteral("zz202403.vld"),
                  {QStringLiteral("2024031200anna=1"), QStringLiteral("2024031201anna=010700021000030180")});
    auto* f = Window<TZeitKorrForm>();
    // The hook is called for whichever dialog opens, hence the test for f first. An ASSERT in here
    // leaves just the lambda; the checks after ShowModal still run.
    ScopedModalHook hook([&](QDialog& d) {
        if (&d != f) return;
        // Starts from the wrong employee on purpose, so that the key can become anna only through
        // the selection in the next line.
        session().view.currentEmployeeKey = QStringLiteral("ben");
        f->ZK_ViewAlleMaLBox->setCurrentRow(0);
        EXPECT_EQ(session().view.currentEmployeeKey, QStringLiteral("anna"));
        EXPECT_EQ(f->Label4->text(), QStringLiteral("Anna Berg"));
        ASSERT_EQ(f->ZeitKorrListView->topLevelItemCount(), 1);
        EXPECT_EQ(f->ZeitKorrLBox[0].size(), 73);

        // Today's booking cannot be changed.
        f->ZeitKorrListView->setCurrentItem(f->ZeitKorrListView->topLevelItem(0));
        EXPECT_TRUE(f->StornoBtn->isEnabled());
        EXPECT_FALSE(f->LoeschenBtn->isEnabled());
        // The button is enabled for today's booking, but the click is answered with a message.
        // That message is the single one expected after the dialog closes.
        f->StornoBtn->click();

        // The 11th is the day before the fixed today, so this manual booking is accepted without a
        // message.
        f->ZDatumEdit->setText(QStringLiteral("11.03.2024"));
        f->ZKomStdEdit->setText(QStringLiteral("8"));
        f->ZKomMinEdit->setText(QStringLiteral("00"));
        f->ZGehStdEdit->setText(QStringLiteral("12"));
        f->ZGehMinEdit->setText(QStringLiteral("30"));
        f->SaveBtnClick();
        // The month is shown again with the new day and its manual booking.
        ASSERT_EQ(f->ZeitKorrListView->topLevelItemCount(), 3);
        f->ZeitKorrListView->setCurrentItem(f->ZeitKorrListView->topLevelItem(2));
        EXPECT_TRUE(f->LoeschenBtn->isEnabled());
        f->LoeschenBtn->click();
        // Saving added two rows, and deleting the booking takes both away again: the day vanishes
        // from the list with its last booking.
        EXPECT_EQ(f->ZeitKorrListView->topLevelItemCount(), 1);
    });
    ShowModal(*f);
    EXPECT_EQ(
        shown->Texts(),
        QStringList{QStringLiteral("Die Änderung von Buchungen ist nur an zurückliegenden Tagen möglich!")});
    const StringList l = Lines(QStringLiteral("zz202403.vld"));
    EXPECT_EQ(l.Value(QStringLiteral("2024031201anna")), QStringLiteral("010700021000030180"));
    // The counter line of the 11th stays at 1 although booking 01 is gone. Numbers are not handed
    // out twice; the next booking of that day would be 02.
    EXPECT_EQ(l.Value(QStringLiteral("2024031100anna")), QStringLiteral("1"));
    EXPECT_LT(l.IndexOfName(QStringLiteral("2024031101anna")), 0);
}

// A damaged booking line is listed with its raw text, counts nothing, cannot
// be cancelled and is replaced by deleting it and entering the booking anew.
TEST_F(TimeAdminWindows, CorrectionsReplaceADamagedBooking) {
    // The value breaks off after the go's hour: a whole one would continue with the minutes and
    // the 03 part, as in 0K08000K1200030240.
    WriteDataFile(QStringLiteral("zz202403.vld"),
                  {QStringLiteral("2024030800anna=1"), QStringLiteral("2024030801anna=0K08000K12")});
    auto* f = Window<TZeitKorrForm>();
    ScopedModalHook hook([&](QDialog& d) {
        if (&d != f) return;
        f->ZK_ViewAlleMaLBox->setCurrentRow(0);
        ASSERT_EQ(f->ZeitKorrListView->topLevelItemCount(), 1);
        QTreeWidgetItem* row = f->ZeitKorrListView->topLevelItem(0);
        EXPECT_EQ(row->text(1), QStringLiteral("!"));
        EXPECT_EQ(row->text(2), QStringLiteral("beschädigt: 0K08000K12"));
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("StaticText17"))->text(), QStringLiteral("   0:00"));
        f->ZeitKorrListView->setCurrentItem(row);
        // For a damaged line the two buttons swap roles compared with today's intact booking:
        // cancelling is off and deleting is on.
        EXPECT_FALSE(f->StornoBtn->isEnabled());
        ASSERT_TRUE(f->LoeschenBtn->isEnabled());
        f->LoeschenBtn->click();
        EXPECT_EQ(f->Label2->text(), QStringLiteral("Keine Buchungen vorhanden"));

        f->ZDatumEdit->setText(QStringLiteral("08.03.2024"));
        f->ZKomStdEdit->setText(QStringLiteral("8"));
        f->ZKomMinEdit->setText(QStringLiteral("00"));
        f->ZGehStdEdit->setText(QStringLiteral("12"));
        f->ZGehMinEdit->setText(QStringLiteral("00"));
        f->SaveBtnClick();
        ASSERT_EQ(f->ZeitKorrListView->topLevelItemCount(), 1);
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("StaticText17"))->text(), QStringLiteral("   4:00"));
    });
    ShowModal(*f);
    // Neither the deletion nor the new entry may raise a message; the texts are printed if one
    // does.
    EXPECT_TRUE(shown->Texts().isEmpty()) << shown->Texts().join(u'|').toStdString();
    const StringList l = Lines(QStringLiteral("zz202403.vld"));
    EXPECT_LT(l.IndexOfName(QStringLiteral("2024030801anna")), 0);
    // The new booking gets number 02 because the counter still stood at 1 after the deletion. From
    // 08:00 to 12:00 makes 240 minutes, and 0K marks both manual times.
    EXPECT_EQ(l.Value(QStringLiteral("2024030802anna")), QStringLiteral("0K08000K1200030240"));
}

// A manual booking whose go lies before its come ends on the next day: the
// window marks the go "+1", the time picker it opens takes such a range (the
// picker opened by another window does not), and it stores one booking of the
// come's day. A day not before today is refused once the date picker is gone.
TEST_F(TimeAdminWindows, CorrectionsTakeAGoBeforeTheComeAsTheNextDay) {
    auto* f = Window<TZeitKorrForm>();
    auto* limits = Window<TZeitGrenzenForm>();
    TAuswTagForm* datePicker = mainWindow->auswTagForm();
    TAuswZeitForm* timePicker = mainWindow->auswZeitForm();
    // Each message with whether the date picker still showed behind it.
    struct SeenWithPicker : MessageRecorder {
        explicit SeenWithPicker(QWidget* picker) : picker_(picker) {}
        // Notes the picker's state before passing the message on, so entry n of pickerShown
        // belongs to entry n of Texts().
        int Ask(const QString& text, int kind) override {
            pickerShown << picker_->isVisible();
            return MessageRecorder::Ask(text, kind);
        }
        QWidget* picker_;
        QList<bool> pickerShown;
    };
    // The fixture's recorder is removed before the local one is built, so that just one recorder
    // exists at a time. From here on the test must use seen, since shown is empty.
    shown.reset();
    SeenWithPicker seen(datePicker);
    // The hook reads this by reference when the date picker opens, so it has to be set before each
    // click on the date field.
    int pickDay = 0;
    // One hook serves three dialogs, and it is entered again while f is still open: a click on the
    // date field opens the date picker inside the branch for f. It stays installed until the test
    // ends and so also covers OpenTimePicker below.
    ScopedModalHook hook([&](QDialog& d) {
        if (&d == datePicker) {
            QTest::mouseClick(datePicker, Qt::LeftButton, {}, datePicker->DayCentre(pickDay));
            return;
        }
        if (&d == timePicker) {
            timePicker->SaveBtn->click();
            return;
        }
        if (&d != f) return;
        f->ZK_ViewAlleMaLBox->setCurrentRow(0);
        // The 20th lies after today. It is refused, the date stays empty and the time fields stay
        // disabled until a valid day is chosen.
        pickDay = 20;
        QTest::mouseClick(f->ZDatumEdit, Qt::LeftButton);
        EXPECT_EQ(f->ZDatumEdit->text(), QString());
        EXPECT_FALSE(f->ZKomStdEdit->isEnabled());
        pickDay = 8;
        QTest::mouseClick(f->ZDatumEdit, Qt::LeftButton);
        ASSERT_EQ(f->ZDatumEdit->text(), QStringLiteral("08.03.2024"));
        // The mark appears only when the go is earlier than the come: equal hours and an empty go
        // leave it blank. The pair 22 to 6 must stay last, because its values remain in the fields
        // for the time picker and the save below.
        const struct {
            const char *come, *go, *mark;
        } cases[] = {{"6", "22", ""}, {"22", "22", ""}, {"22", "", ""}, {"22", "6", "+1"}};
        for (const auto& c : cases) {
            f->ZKomStdEdit->setText(QString::fromLatin1(c.come));
            f->ZKomMinEdit->setText(QStringLiteral("00"));
            f->ZGehStdEdit->setText(QString::fromLatin1(c.go));
            f->ZGehMinEdit->setText(QStringLiteral("00"));
            EXPECT_EQ(f->NextDayLabel->text(), QString::fromLatin1(c.mark)) << c.come << " " << c.go;
        }
        f->ZKomStdEditClick();
        EXPECT_FALSE(timePicker->isVisible());  // taken
        // The hour was typed as "6". The two digits show that the picker wrote its range back into
        // the fields.
        EXPECT_EQ(f->ZGehStdEdit->text(), QStringLiteral("06"));
        EXPECT_EQ(f->NextDayLabel->text(), QStringLiteral("+1"));
        f->SaveBtnClick();
        ASSERT_EQ(f->ZeitKorrListView->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = f->ZeitKorrListView->topLevelItem(0);
        EXPECT_EQ(row->text(0), QStringLiteral("08.03."));
        EXPECT_EQ(row->text(4).trimmed(), QStringLiteral("6:00"));
        // From 22:00 to 06:00 on the next day is 2 + 6 = 8 hours, stored further down as 0480
        // minutes under the key of the 8th, the day of the come.
        EXPECT_EQ(row->text(6).trimmed(), QStringLiteral("8:00"));
        // The folder's default limits 02:00 to 22:00 leave 22:00-24:00 and 00:00-02:00 outside.
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("StaticText17"))->text(), QStringLiteral("   4:00"));
        EXPECT_EQ(f->NextDayLabel->text(), QString());
    });
    ShowModal(*f);
    EXPECT_EQ(Lines(QStringLiteral("zz202403.vld")).Value(QStringLiteral("2024030801anna")),
              QStringLiteral("0K22000K0600030480"));
    // The same range in a window that did not ask for it is no range.
    limits->ZGvSText[0]->setText(QStringLiteral("22:00"));
    limits->ZGbSText[0]->setText(QStringLiteral("06:00"));
    // The hook clicks the picker's save button again, but this time the range is refused, the call
    // returns false and the field keeps its text.
    EXPECT_FALSE(limits->OpenTimePicker(1));
    EXPECT_EQ(limits->ZGbSText[0]->text(), QStringLiteral("06:00"));
    EXPECT_EQ(seen.Texts(),
              (QStringList{QStringLiteral("Manuelle Buchungen sind nur an zurückliegenden Tagen möglich!"),
                           QStringLiteral("  Termindauer muss größer Null sein !  ")}));
    EXPECT_EQ(seen.pickerShown, (QList<bool>{false, false}));
}

// The date field sits low in the dialog: the picker opens with its bottom edge
// 8 pixels above it, below it only where there is no room above, and always on
// the screen.
TEST_F(TimeAdminWindows, CorrectionsDatePickerOpensAboveTheFieldOnTheScreen) {
    auto* f = Window<TZeitKorrForm>();
    const QRect free = f->screen()->availableGeometry();
    struct Placed {
        QRect field, picker;
    };
    std::vector<Placed> placed;
    ScopedModalHook hook([&](QDialog& d) {
        if (&d != f) {
            // Both rectangles are taken in screen coordinates at the moment the picker is open.
            // The picker's rectangle includes its window frame, which counts for the gap and for
            // staying on the screen.
            placed.push_back(
                {QRect(f->ZDatumEdit->mapToGlobal(QPoint(0, 0)), f->ZDatumEdit->size()), d.frameGeometry()});
            d.reject();
            return;
        }
        f->ZK_ViewAlleMaLBox->setCurrentRow(0);
        // First the field sits 60 pixels above the lower end of the usable screen, with room above
        // it, then 20 pixels below the upper end, where no picker fits above. The two results land
        // in placed in this order.
        for (const int fieldTop : {free.bottom() - 60, free.top() + 20}) {
            // Shifts the whole window by the difference between the wanted and the present top of
            // the field, because the field itself has a fixed place in the form.
            f->move(f->x(), f->y() + fieldTop - f->ZDatumEdit->mapToGlobal(QPoint(0, 0)).y());
            QTest::mouseClick(f->ZDatumEdit, Qt::LeftButton);
        }
    });
    ShowModal(*f);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].picker.left(), placed[0].field.left());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added before the gap of 8: a
    // picker ending at row 591 belongs to a field starting at 600.
    EXPECT_EQ(placed[0].picker.bottom() + 1 + 8, placed[0].field.top());
    EXPECT_GT(placed[1].picker.top(), placed[1].field.bottom());
    for (const Placed& p : placed)
        EXPECT_TRUE(free.contains(p.picker))
            << testing::PrintToString(p.picker) << " on " << testing::PrintToString(free);
}

TEST_F(TimeAdminWindows, TargetEditorSavesOnlyCheckedCellsAndCancelledPrefillChangesNothing) {
    // The key is year, month and employee; the value has three right-aligned columns of ten
    // characters: target, carried balance and correction. The word mivo stands in a column that
    // has no value.
    WriteDataFile(QStringLiteral("msz2024.vld"),
                  {QStringLiteral("202401anna=    160.00  -1000.00      mivo")});
    const QByteArray before = ReadRaw(QStringLiteral("msz2024.vld"));
    auto* f = Window<TZeitSollForm>();
    f->FormShow();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("  Jahr 2024"));
    // In the three grids the row is the employee's place in the list, counted from 1, and the
    // column is the month plus 1. Row 2, column 4 is therefore ben in March.
    EXPECT_EQ(f->ZeitSollSGrid->item(1, 1)->text(), QStringLiteral("  Anna Berg"));
    EXPECT_EQ(f->UebMonatSGrid->item(1, 2)->text(), QStringLiteral("-1000.00"));

    {  // 7.77 is refused, then the dialog is cancelled: no target changes.
        // The block limits the hook to this one dialog. Targets per day must be multiples of 0.05,
        // and 7.77 would be 155.4 steps.
        ScopedModalHook hook([&](QDialog& d) {
            if (&d != f->VorbelForm) return;
            f->VorbelForm->ArbStdProTagEdit->setText(QStringLiteral("7.77"));
            f->VorbelForm->ResumeSBtn->click();
            d.reject();
        });
        f->SollZeitVorbelSBtn->click();
    }
    EXPECT_EQ(f->ZeitSollSGrid->item(2, 2)->text(), QString());

    f->ZeitSollSGrid->item(2, 4)->setText(QStringLiteral("164,26"));
    f->SaveBtnClick();
    // 164.26 is no multiple of 0.05, so nothing is written, not even in part, and the cursor is
    // placed on the refused cell.
    EXPECT_EQ(ReadRaw(QStringLiteral("msz2024.vld")), before);
    EXPECT_EQ(f->ZeitSollSGrid->currentRow(), 2);
    EXPECT_EQ(f->ZeitSollSGrid->currentColumn(), 4);

    f->ZeitSollSGrid->item(2, 4)->setText(QStringLiteral("164,25"));
    f->KorrUebMonatSGrid->item(1, 3)->setText(QStringLiteral("-12,5"));
    f->SaveBtnClick();
    const StringList l = Lines(QStringLiteral("msz2024.vld"));
    EXPECT_EQ(l.Value(QStringLiteral("202403ben")), QStringLiteral("    164.25      mivo      mivo"));
    EXPECT_EQ(l.Value(QStringLiteral("202401anna")), QStringLiteral("    160.00  -1000.00      mivo"));
    // A month without a line gets one as soon as one of its columns has a value. The typed comma
    // is stored as a point.
    EXPECT_EQ(l.Value(QStringLiteral("202402anna")), QStringLiteral("      mivo      mivo     -12.5"));
    // The list in memory must match the saved file, or later readers of the session would work
    // with old targets.
    EXPECT_EQ(session().targetHours.TargetList.Lines(), l.Lines());
    EXPECT_EQ(f->ZeitSollSGrid->item(2, 4)->text(), QStringLiteral("164.25"));
    EXPECT_EQ(
        shown->Texts(),
        (QStringList{
            QStringLiteral(
                "Wert für Arbeitsstunden pro Tag nur in 0,05 - Schritten möglich!\n( z.Bsp. 7,75 )"),
            QStringLiteral("Monats-Soll: Zeiten sind nur in 0,05 - Schritten möglich!\n( z.Bsp. 164,25 )")}));

    // The correction workbook, read back.
    const QString path = tempRoot.path() + QStringLiteral("/k.xlsx");
    // Replaces the question for a path, so no file dialog opens, and checks the proposed name on
    // the way.
    f->AskWorkbookPath = [&](const QString& proposed) {
        EXPECT_EQ(proposed, QStringLiteral("korrektur_stunden_2024.xlsx"));
        return path;
    };
    f->KMU_ExportExcelBtn->click();
    QProcess py;
    // openpyxl returns formulas as text by default, so the sums are checked as formulas, not as
    // results. Row 5 is anna and column E is February, where -12,5 was entered.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral(
                  "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "print(ws['C2'].value, ws['O2'].value, ws['D4'].value, ws['C5'].value, ws['E5'].value,"
                  " ws['C8'].value, ws['E8'].value)"),
              path});
    ASSERT_TRUE(py.waitForFinished(TestWait(60000)));
    EXPECT_EQ(
        QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
        QStringLiteral("Korrektur-Stunden 2024 [h] Januar   Anna Berg -12.5 Summen vertikal =SUM(E5:E6)"));
}

TEST_F(TimeAdminWindows, EvaluationListsEveryEmployeeAndCarriesTheBalance) {
    // One booking from 08:00 to 12:00, 240 minutes, shown below as 4.00 hours. ben has none and
    // gets dashes instead of a zero.
    WriteDataFile(QStringLiteral("zz202403.vld"),
                  {QStringLiteral("2024030500anna=1"), QStringLiteral("2024030501anna=010800021200030240")});
    auto* f = Window<TZeitMonatForm>();
    ScopedModalHook hook([&](QDialog& d) {
        if (&d != f) return;
        // Carrying over is blocked until the list has been shown, as there is no balance before
        // that.
        EXPECT_FALSE(f->UeFolgemonatBtn->isEnabled());
        QList<int> steps;
        const auto watch = QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged,
                                            [&steps](int value) { steps << value; });
        f->AnzeigeBtn->click();
        // The second listing below must not add steps, and steps is a local of this lambda that
        // the connection must not outlive.
        QObject::disconnect(watch);
        // One step per employee, and the bar stays full once the list is done.
        EXPECT_EQ(steps, (QList<int>{0, 1, 2}));
        EXPECT_EQ(f->ProgressBar1->text(), QStringLiteral("100%"));
        ASSERT_EQ(f->ZeitMonatListView->topLevelItemCount(), 4);
        EXPECT_EQ(f->ZeitMonatListView->topLevelItem(0)->text(1), QStringLiteral("Anna Berg"));
        EXPECT_EQ(f->ZeitMonatListView->topLevelItem(0)->text(2), QStringLiteral("    4.00"));
        EXPECT_EQ(f->ZeitMonatListView->topLevelItem(1)->text(2), QStringLiteral("     ---"));
        EXPECT_EQ(f->ZeitMonatListView->topLevelItem(3)->text(1), QStringLiteral("Summe"));
        f->UeFolgemonatBtn->click();
        // In hours and minutes the list has just the two employee rows, without the sum, and
        // saving is disabled.
        f->StdMinRBtn->click();
        f->AnzeigeBtn->click();
        EXPECT_FALSE(f->SaveBtn->isEnabled());
        EXPECT_EQ(f->ZeitMonatListView->topLevelItemCount(), 2);
    });
    ShowModal(*f);
    EXPECT_EQ(shown->Texts(), QStringList{QStringLiteral(" Übertrag Ist-Soll in Folgemonat beendet !")});
    // This test writes no targets, so the difference for March is the full 4.00. It goes into the
    // balance column of April, and the other two columns stay without a value.
    EXPECT_EQ(Lines(QStringLiteral("msz2024.vld")).Value(QStringLiteral("202404anna")),
              QStringLiteral("      mivo      4.00      mivo"));
    EXPECT_TRUE(f->IstSollREdit.isEmpty());  // emptied on close
}
