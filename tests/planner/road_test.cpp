// A new user's whole road through the program's own windows: a new data
// folder, two employees, an appointment entered from the month view, the three
// views, a vacation day by right click, and a second workstation that sees it.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <map>

#include "app/mainform.h"
#include "app/startup.h"
#include "appointments/appointmentstest.h"
#include "appointments/dayeditgates.h"
#include "appointments/forms/dayeditorform.h"
#include "appointments/forms/timerangepickerform.h"
#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/messageboxform.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/shownmonth.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/displaylist.h"
#include "planner/forms/plannersurface.h"
#include "planner/plannerstate.h"
#include "platform/clock.h"
#include "recurring/forms/daydialogform.h"
#include "session/session.h"
#include "staff/forms/employeelistform.h"
#include "staff/forms/settingsform.h"
#include "support/testenv.h"
#include "support/testtime.h"

namespace {

class Road : public VelorinTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        VelorinTest::SetUp();
        // The safeguard copy of a save goes to the Documents folder: never the real one.
        savedHome = qgetenv("HOME");
        qputenv("HOME", tempRoot.path().toUtf8());
        session().dataFolder.path.clear();
        folder = tempRoot.path() + QStringLiteral("/planer");
        QDir().mkpath(folder);
        mainWindow = CreateForms(session());
        hook = std::make_unique<ScopedModalHook>([this](QDialog& d) { OnDialog(d); });
    }
    void TearDown() override {
        hook.reset();
        DestroyForms(std::move(mainWindow));
        qputenv("HOME", savedHome);
        VelorinTest::TearDown();
    }

    // Every modal window goes through here: the program's message box is
    // answered "Ja"/"OK" and recorded, the others run the step's script.
    void OnDialog(QDialog& d) {
        ++shows[d.metaObject()->className()];
        if (&d == mainWindow->zeigeNachrichtForm()) {
            asked << mainWindow->zeigeNachrichtForm()->Label1->text();
            (mainWindow->zeigeNachrichtForm()->ButtonKind == 0 ? mainWindow->zeigeNachrichtForm()->NeinBtn
                                                               : mainWindow->zeigeNachrichtForm()->JaBtn)
                ->click();
            return;
        }
        auto it = scripts.find(&d);
        if (it == scripts.end()) {
            ADD_FAILURE() << "unexpected window " << d.metaObject()->className();
            return;
        }
        it->second();
    }

    static void Enter(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QAction* MenuAction(const QString& caption) const {
        for (QAction* menu : mainWindow->menuBar()->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == caption) return a;
        ADD_FAILURE() << "no menu entry " << caption.toStdString();
        return nullptr;
    }
    // The records of one letter that a repaint of the current view draws in a row, by their texts.
    QStringList Painted(char letter, int row) {
        RecordDisplayList(session(), [this] { mainWindow->PaintCurrentView(); });
        QStringList texts;
        for (const QString& line : session().planner.displayListLines.Lines()) {
            DisplayRecord r;
            if (ParseDisplayListLine(line, r, kDayViewTextLength) && r.letter == QLatin1Char(letter) &&
                r.y1 >= RowBaseLine(session(), row) - 4 && r.y1 < RowBaseLine(session(), row + 1) - 4)
                texts << r.text;
        }
        return texts;
    }
    QWidget* ClientArea() const { return mainWindow->centralWidget(); }
    // A point in the morning half of a day's month cell in the given row.
    QPoint MonthCell(int row, int day) {
        return QPoint(DayAreaLeft(session()) +
                          (session().planner.geometry.MonthFirstDayPosition + day - 2) *
                              session().planner.geometry.MonthCellWidth +
                          2,
                      RowBaseLine(session(), row) - 4 + 17);
    }
    // A pause of the user: the files' times move an hour back (the polls
    // compare them to the second, and this test is quicker than any user), a
    // minute passes, and a click on the clock repaints the view now.
    void ALittleLater() const {
        AgeFolder();
        Clock::Advance(60000);
        QTest::mouseClick(mainWindow->findChild<QLabel*>(QStringLiteral("ZeitSText")), Qt::LeftButton);
    }
    void AgeFolder() const {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(folder + u'/' + name);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(-3600),
                                      QFileDevice::FileModificationTime));
        }
    }
    QStringList Lines(const QString& name) {
        StringList list;
        LoadDataFile(session(), folder + u'/' + name, list);
        return list.Lines();
    }

    QByteArray savedHome;
    QString folder;
    std::unique_ptr<ScopedModalHook> hook;
    std::map<QDialog*, std::function<void()>> scripts;
    std::map<QString, int> shows;
    QStringList asked;
};

}  // namespace

TEST_F(Road, NewFolderEmployeesAppointmentViewsVacationAndASecondWorkstation) {
    // 1. The first show finds no folder: the user names an empty one and lets it be set up.
    scripts[mainWindow->maOpenForm()] = [&] {
        QTest::keyClicks(mainWindow->maOpenForm()->Edit1, folder);
        mainWindow->maOpenForm()->UebernehmenBtn->click();
    };
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get(), TestWait(5000)));
    EXPECT_EQ(shows["TMaOpenForm"], 1);
    EXPECT_EQ(asked,
              QStringList{"Im ausgewählten Ordner ist keine Mitarbeiterdatei vorhanden!\n\n"
                          "Soll in diesem leeren Ordner eine neue Mitarbeiter-Liste angelegt werden ?"});
    EXPECT_EQ(mainWindow->windowTitle(), "VELORIN " + folder + "/");
    EXPECT_EQ(Lines("dvma3.vld"), QStringList{"1.MA"});
    asked.clear();
    ALittleLater();

    // 2. Settings, system page, the fresh folder's administrator unlock, the employee list.
    scripts[mainWindow->steuerForm()] = [&] {
        QTreeWidget* pages = mainWindow->steuerForm()->AuswahlListView;
        QTest::mouseClick(
            pages->viewport(), Qt::LeftButton, {},
            pages->visualItemRect(pages->topLevelItem(4)).center());  // "System - Einstellungen"
        Enter(mainWindow->steuerForm()->AdminPassMEdit1, "mivo");
        ASSERT_TRUE(mainWindow->steuerForm()->Button(AdminButton::EmployeeList)->isEnabled());
        mainWindow->steuerForm()->Button(AdminButton::EmployeeList)->click();
        mainWindow->steuerForm()->close();
    };
    scripts[mainWindow->mListeForm()] = [&] {
        Enter(mainWindow->mListeForm()->MaNeuEdit, "Anna");
        Enter(mainWindow->mListeForm()->MaNeuEdit, "Bert");
        QTest::keyClicks(mainWindow->mListeForm()->FirmaEdit, "Muster");
        mainWindow->mListeForm()->SaveBtn->click();
    };
    MenuAction("&Einstellungen")->trigger();
    EXPECT_EQ(shows["TMListeForm"], 1);
    EXPECT_EQ(Lines("dvma3.vld"), (QStringList{"1.MA", "Anna", "Bert"}));
    EXPECT_EQ(asked, QStringList{"Wollen Sie die Änderungen wirklich speichern ?"});
    asked.clear();
    EXPECT_EQ(Painted('s', 1), QStringList{"Anna"});  // the new employees have their rows
    EXPECT_EQ(Painted('s', 2), QStringList{"Bert"});

    // A second workstation on the folder as it stands now; its timer runs when told to.
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t other = RunInChild([&] {
        close(toChild[1]);
        char c = 0;
        if (read(toChild[0], &c, 1) != 1) return 2;
        session().user.computerName = QStringLiteral("PC-ANDERS");
        for (int tick = 0; tick <= session().workstation.autoRefreshTickInterval; ++tick) {
            Clock::Advance(30000);
            mainWindow->Timer1Timer();
        }
        const StringList& month = session().shownMonth.monthEntries;
        if (month.Value("20240315Anna") != "E09301000Besprechung#" ||
            month.Value("20240318Bert") != "U01150130#")
            return 3;
        const QImage& shown = mainWindow->PlannerSurface->Image();
        return shown.pixel(MonthCell(1, 15)) == qRgb(0, 0, 0) &&
                       shown.pixel(MonthCell(2, 18)) == qRgb(0xFF, 0, 0)
                   ? 0
                   : 4;
    });

    // 3. A left click on Anna's 15 March in the month view opens her day; the
    // one-time editor takes an appointment picked with the time picker.
    QString dialogEmployee, dialogCaption, listAfterSave;
    QStringList dayLocks;
    scripts[mainWindow->maTerminForm()] = [&] {
        dialogEmployee = mainWindow->maTerminForm()->StaticText2->text();
        dialogCaption = mainWindow->maTerminForm()->ZeigTag1SText->text();
        QTest::mouseClick(mainWindow->maTerminForm()->NeuTermBtn, Qt::LeftButton);
        mainWindow->maTerminForm()->grab();
        listAfterSave = session().appointments.dayEditGates.dayItems.join(u'|');
        QTest::mouseClick(mainWindow->maTerminForm()->CloseBtn, Qt::LeftButton);
    };
    scripts[mainWindow->termNeuForm()] = [&] {
        dayLocks = Lines("lockterm.vld");
        TTermNeuRow* row = mainWindow->termNeuForm()->Rows[0];
        QTest::keyClick(row->ArtCBox, Qt::Key_Down);
        EXPECT_EQ(row->ArtCBox->currentText(), "Externer Termin");
        QTest::mouseClick(row->UzvEdit, Qt::LeftButton);  // opens the picker
        QTest::keyClicks(row->BesEdit, "Besprechung");
        QTest::mouseClick(mainWindow->termNeuForm()->SaveBtn, Qt::LeftButton);
    };
    scripts[mainWindow->auswZeitForm()] = [&] {
        auto tile = [this](const QRect& r) {
            QTest::mouseClick(mainWindow->auswZeitForm(), Qt::LeftButton, {}, r.center());
        };
        tile(HourTileRect(PickerSide::From, 9));
        tile(MinuteTileRect(session(), PickerSide::From, 6));  // 30
        tile(HourTileRect(PickerSide::To, 10));
        tile(MinuteTileRect(session(), PickerSide::To, 0));
        QTest::mouseClick(mainWindow->auswZeitForm()->SaveBtn, Qt::LeftButton);
    };
    const QPoint annasDay = MonthCell(1, 15), bertsDay = MonthCell(2, 18);
    const QRgb untouched = mainWindow->PlannerSurface->Image().pixel(annasDay);
    QTest::mouseClick(ClientArea(), Qt::LeftButton, {}, annasDay);
    EXPECT_EQ(shows["TMaTerminForm"], 1);
    EXPECT_EQ(dialogEmployee, "Anna");
    EXPECT_EQ(dialogCaption, "Freitag, 15.03.2024");
    EXPECT_EQ(listAfterSave, "09301000---E---------------------Besprechung");
    EXPECT_EQ(dayLocks, QStringList{"20240315Anna=xxx"});  // the editor held the day
    EXPECT_EQ(asked, QStringList());

    // 4. The month file, the change record, the released day lock; the month
    // view painted the bar at once, the week and day views show the item.
    EXPECT_EQ(Lines("dv202403.vld"), QStringList{"20240315Anna=E09301000Besprechung#"});
    EXPECT_EQ(Lines("gv202403.vld"),
              QStringList{
                  "200000#12.03. 10:31#tester#9#FE#Anna#15.03.24#Externer Termin#09:30-10:00#Besprechung#"});
    EXPECT_EQ(Lines("lockterm.vld"), QStringList());
    EXPECT_NE(mainWindow->PlannerSurface->Image().pixel(annasDay), untouched);
    EXPECT_EQ(mainWindow->PlannerSurface->Image().pixel(annasDay), qRgb(0, 0, 0));  // the kind's colour
    EXPECT_EQ(Painted('i', 1).size(), 1);
    MenuAction("&Wochenübersicht")->trigger();
    EXPECT_EQ(session().view.viewMode, ViewMode::Week);
    EXPECT_EQ(Painted('q', 1), QStringList{"Besprechung"});
    MenuAction("Tagesüb&ersicht")->trigger();
    EXPECT_EQ(session().view.viewMode, ViewMode::Day);
    EXPECT_EQ(Painted('l', 1), QStringList{"Besprechung"});

    // 5. Back in the month view, a right click on Bert's 18 March enters a vacation day.
    MenuAction("Monatsü&bersicht")->trigger();
    EXPECT_EQ(session().view.viewMode, ViewMode::Month);
    const QRgb bertBefore = mainWindow->PlannerSurface->Image().pixel(bertsDay);
    QTest::mouseClick(ClientArea(), Qt::RightButton, {}, bertsDay);
    EXPECT_EQ(Lines("dv202403.vld"),
              (QStringList{"20240315Anna=E09301000Besprechung#", "20240318Bert=U01150130#"}));
    EXPECT_EQ(Lines("gv202403.vld").value(1),
              "200000#12.03. 10:31#tester#9#SE#Bert#18.03.24#Urlaub#ganztags##");
    EXPECT_EQ(asked, QStringList());
    EXPECT_NE(mainWindow->PlannerSurface->Image().pixel(bertsDay), bertBefore);
    EXPECT_EQ(mainWindow->PlannerSurface->Image().pixel(bertsDay), qRgb(0xFF, 0, 0));

    // 6. The other workstation's timer repaints, and the view shows both.
    ASSERT_EQ(write(toChild[1], "G", 1), 1);
    EXPECT_EQ(ExitCodeOf(other), 0);
    close(toChild[0]);
    close(toChild[1]);
}
