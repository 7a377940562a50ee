// The ways out of the program: what they write, once, and the presence line.
#include "core/waysout.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTest>

#include "app/mainform.h"
#include "appointments/daystore.h"
#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/datafolderchoice.h"
#include "core/filestore.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/forms/style.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/workstationstate.h"
#include "platform/command.h"
#include "platform/registry.h"
#include "staff/employeeselection.h"
#include "staff/forms/settingsform.h"
#include "staff/workstationsettings.h"
#include "support/testenv.h"

namespace {

// Starts each test with Anna as the employee at this computer, the presence lamp on, and a
// presence list naming Bert and Anna. A way out that does its work removes Anna's line and leaves
// Bert's, so the list alone shows whether it ran.
class WaysOutTest : public VelorinTest {
  protected:
    void SetUp() override {
        // The base set-up comes first; the lines after it already use the session and write into
        // the data folder.
        VelorinTest::SetUp();
        BuildCatalogue(session());
        session().workstation.workstationEmployee = "Anna";
        session().workstation.showPresenceLamp = true;
        WriteDataFile("dvanwe.vld", {"Bert=in", "Anna=in"});
    }
    static QString Stored(const char* name, Registry::Key key = Registry::Key::Velorin) {
        const Registry r(key);
        return r.ValueExists(QString::fromLatin1(name)) ? r.ReadString(QString::fromLatin1(name))
                                                        : QStringLiteral("<none>");
    }
    QStringList Presence() {
        StringList l;
        LoadDataFile(session(), DataPath("dvanwe.vld"), l);
        return l.Lines();
    }
    // What the way out left for its window to tell.
    static QStringList Texts(const std::vector<Refusal>& refusals) {
        // Keeps the order of the refusals, so a test can compare the whole list at once.
        QStringList texts;
        for (const Refusal& r : refusals) texts << RefusalText(r);
        return texts;
    }
};

TEST_F(WaysOutTest, WritesPositionEditorOptionsAndPresenceOnce) {
    // With the filter option off the value has to be deleted, not just left unwritten: a save that
    // skipped it would leave "4" behind.
    Registry(Registry::Key::Velorin).WriteString("tfilter_filternr", "4");  // from the last run
    session().workstation.minuteClockFace = true;
    session().workstation.timeButtonsEnabled = 1;
    session().workstation.presetTimeFromWorkingHours = false;
    EXPECT_TRUE(SaveSettingsOnClose(session(), 120, 340, kStyleWindows).empty());
    EXPECT_EQ(Stored("main_top"), "120");
    EXPECT_EQ(Stored("main_left"), "340");
    // The switches are not stored alike: the minute clock face becomes "1", while the time buttons
    // and the preset time become "an" or "aus".
    EXPECT_EQ(Stored("anord_min"), "1");
    EXPECT_EQ(Stored("uzeittaste"), "an");
    EXPECT_EQ(Stored("uzeitvorbel"), "aus");
    EXPECT_EQ(Stored("tfilter_filternr"), "<none>");  // the filter option is off
    // Only the line of this computer's employee is taken out; other people's lines stay.
    EXPECT_EQ(Presence(), QStringList{"Bert=in"});
    EXPECT_FALSE(QFileInfo::exists(Registry(Registry::Key::Style).FilePath()));  // the style was not switched

    // A second way out finds everything done.
    WriteDataFile("dvanwe.vld", {"Anna=in"});
    // The clock face, the position and the presence line now all differ from the first call, so a
    // repeated write would be visible, for example as main_top "1" instead of "120".
    session().workstation.minuteClockFace = false;
    EXPECT_TRUE(SaveSettingsOnClose(session(), 1, 2, kStyleWindows).empty());
    EXPECT_EQ(Stored("main_top"), "120");
    EXPECT_EQ(Stored("anord_min"), "1");
    EXPECT_EQ(Presence(), QStringList{"Anna=in"});
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(WaysOutTest, RememberedDepartmentOrFilter) {
    struct Case {
        bool option;
        // An index of -1 means that nothing is selected; with both at -1 neither value is stored,
        // even with the option on.
        int department, filter;
        const char* abtnr;
        const char* filternr;
    };
    const Case cases[] = {
        {false, 2, -1, "<none>", "<none>"},
        {true, 2, 1, "2", "<none>"},  // a department wins over a filter
        {true, -1, 1, "<none>", "1"},
        {true, -1, -1, "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        // The first save marks the session as saved, and later calls then do nothing. Without this
        // reset only the first case would be tested.
        session().main.settingsSavedOnClose = 0;
        Registry r(Registry::Key::Velorin);
        r.WriteString("tfilter_abtnr", "7");
        r.WriteString("tfilter_filternr", "8");
        session().workstation.restoreDepartmentOrFilter = c.option;
        session().staff.employeeSelection.departmentIndex = c.department;
        session().staff.employeeSelection.filterIndex = c.filter;
        (void)SaveSettingsOnClose(session(), 8, 100, kStyleWindows);
        EXPECT_EQ(Stored("tfilter_abtnr"), c.abtnr) << c.department << "/" << c.filter;
        EXPECT_EQ(Stored("tfilter_filternr"), c.filternr) << c.department << "/" << c.filter;
    }
}

TEST_F(WaysOutTest, TheStyleIsWrittenOnlyWhenSwitched) {
    // This flag decides whether the style is written. The value goes to the separate Style key,
    // not to the key that holds the window position.
    session().main.styleChanged = 1;
    EXPECT_TRUE(SaveSettingsOnClose(session(), 8, 100, kStyleGrey).empty());
    EXPECT_EQ(Stored("velpro_style", Registry::Key::Style), "KUMRA_grau");
}

TEST_F(WaysOutTest, PresenceLockHeldElsewhereLeavesTheLine) {
    QFile lock(DataPath("~dvanwe.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock is the existence of the file, not an open handle: it still counts as held after
    // this close.
    lock.close();
    // The refusal is returned to the caller and no message is shown, so the window can decide when
    // to tell it.
    EXPECT_EQ(Texts(SaveSettingsOnClose(session(), 8, 100, kStyleWindows)),
              QStringList{"Datei ist momentan gesperrt ! ( ~dvanwe.vld )"});
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Presence(), QStringList({"Bert=in", "Anna=in"}));
    EXPECT_EQ(Stored("main_top"), "8");  // the rest was written all the same
    // The lock belongs to someone else. Deleting it on the way out would open the list to two
    // writers at once.
    EXPECT_TRUE(QFileInfo::exists(DataPath("~dvanwe.vld")));
}

TEST_F(WaysOutTest, WithoutThePresenceLampTheListIsNotTouched) {
    session().workstation.showPresenceLamp = false;
    // Raw bytes are compared instead of parsed lines, so a changed line ending or encoding would
    // be noticed too.
    const QByteArray before = ReadRaw("dvanwe.vld");
    EXPECT_TRUE(SaveSettingsOnClose(session(), 8, 100, kStyleWindows).empty());
    EXPECT_EQ(ReadRaw("dvanwe.vld"), before);
}

TEST_F(WaysOutTest, UnwritableSettingsAreToldAndTheWayOutGoesOn) {
    // A folder at that path makes opening the file fail whatever rights the test user has, which
    // removing write permission would not ensure.
    QDir().mkpath(Registry(Registry::Key::Velorin).FilePath());  // a folder in the file's place
    EXPECT_EQ(Texts(SaveSettingsOnClose(session(), 8, 100, kStyleWindows)),
              QStringList{"Registrierung kann nicht gelesen werden [24249]"});
    EXPECT_TRUE(messages.Shown().empty());
    // The presence line is removed although the settings could not be written; the two steps do
    // not depend on each other.
    EXPECT_EQ(Presence(), QStringList{"Bert=in"});
}

// ---- The main window's ways out and commands --------------------------------------

class MainWaysOutTest : public WaysOutTest {
  protected:
    // Held by pointer so that TearDown can destroy the window at a chosen moment, ahead of the
    // base class's clean-up.
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        WaysOutTest::SetUp();
        // Replaces the running of system commands, so "systemctl poweroff" is only recorded. The
        // runner also notes the stored main_top at that moment, which shows whether the settings
        // were saved before or after the command. It returns 0 to report success.
        SetCommandRunner([this](const QString& program, const QStringList& arguments) {
            commands << program + u' ' + arguments.join(u' ');
            settingsAtCommand = Stored("main_top");
            return 0;
        });
        mainWindow = std::make_unique<TMainForm>(session());
    }
    void TearDown() override {
        // The window was built on the session, so it goes before the base class tears down.
        mainWindow.reset();
        // The runner captures this fixture and must not outlive it.
        SetCommandRunner(nullptr);
        // The style applies to the whole application; without this a test that switched to grey
        // would change the starting point of the next one.
        TrySetStyle(kStyleWindows);
        WaysOutTest::TearDown();
    }
    QAction* TrayItem(const QString& text) {
        // Matches the whole text, so "Beenden" does not find the entry that also shuts the
        // computer down. Returns nullptr when no entry has the text.
        for (QAction* a : mainWindow->TrayMenu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    QStringList commands;
    QString settingsAtCommand;
};

TEST_F(MainWaysOutTest, EveryWayOutWritesOnceAndEndsTheProgram) {
    // Read before the trigger, to have the position the save is expected to store.
    const QString top = QString::number(mainWindow->y());
    mainWindow->MenuClose->trigger();  // "Programm &schließen"
    EXPECT_EQ(mainWindow->MenuClose->text(), "Programm &schließen");
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(Stored("main_top"), top);
    EXPECT_EQ(Presence(), QStringList{"Bert=in"});

    // Closing the window afterwards writes nothing again.
    Registry(Registry::Key::Velorin).DeleteValue("main_top");
    // With main_top deleted and Anna's line put back, anything written by the close or by the tray
    // entry below would show up.
    WriteDataFile("dvanwe.vld", {"Anna=in"});
    mainWindow->close();
    TrayItem("Beenden")->trigger();
    EXPECT_EQ(Stored("main_top"), "<none>");
    EXPECT_EQ(Presence(), QStringList{"Anna=in"});
    // The ordinary ways out run no system command; that is left to the shutdown entry.
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(MainWaysOutTest, AHeldPresenceLockDoesNotKeepTheProgramRunning) {
    QFile lock(DataPath("~dvanwe.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    mainWindow->ExitProgram();
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(Presence(), QStringList({"Bert=in", "Anna=in"}));
    // Here the refusal does reach the user: the main window shows what the save returned, and the
    // program still ends.
    EXPECT_EQ(messages.Texts(), QStringList{"Datei ist momentan gesperrt ! ( ~dvanwe.vld )"});
}

TEST_F(MainWaysOutTest, TheWindowsCloseBox) {
    // Goes through the window's close event, without the menu's action.
    mainWindow->close();
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(Presence(), QStringList{"Bert=in"});
    EXPECT_NE(Stored("main_left"), "<none>");
}

TEST_F(MainWaysOutTest, TheTrayMenu) {
    QStringList items;
    // Separators become "-", so a single comparison covers the entries, their order and their
    // grouping.
    for (QAction* a : mainWindow->TrayMenu->actions()) items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, QStringList({"VELORIN öffnen", "-", "Beenden", "Beenden + PC herunterfahren"}));
    EXPECT_EQ(mainWindow->TrayIcon1->toolTip(),
              "VELORIN mit Linksklick öffnen  |  Menü mit Rechtsklick öffnen");
    TrayItem("Beenden")->trigger();
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(Presence(), QStringList{"Bert=in"});
}

TEST_F(MainWaysOutTest, PowerOffRunsTheCommandFirstThenCloses) {
    // The window is shown first; otherwise the final check that it is not visible would prove
    // nothing.
    mainWindow->show();
    TrayItem("Beenden + PC herunterfahren")->trigger();
    EXPECT_EQ(commands, QStringList{"systemctl poweroff"});
    EXPECT_EQ(settingsAtCommand, "<none>");  // the settings follow the command
    EXPECT_NE(Stored("main_top"), "<none>");
    EXPECT_EQ(Presence(), QStringList{"Bert=in"});
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(MainWaysOutTest, IntoTheNotificationAreaAndBack) {
    mainWindow->show();
    mainWindow->InTrayLegenSBtnClick();
    // Whether there is a notification area depends on the desktop running the test, so both
    // outcomes are accepted, each with its own check.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        EXPECT_FALSE(mainWindow->isVisible());
        EXPECT_TRUE(mainWindow->TrayIcon1->isVisible());
    } else {
        EXPECT_TRUE(mainWindow->isMinimized());  // nowhere to go: only down to the task bar
    }
    // The same click has to undo either state: hidden in the notification area or minimized.
    mainWindow->TrayIcon1Click();
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(mainWindow->isMinimized());
    EXPECT_FALSE(mainWindow->TrayIcon1->isVisible());
}

TEST_F(MainWaysOutTest, StyleSwitchIsRememberedAtTheEnd) {
    EXPECT_TRUE(mainWindow->SubMenuStilWindows->isChecked());
    mainWindow->SubMenuStilWindows->trigger();  // the style in use: nothing happens
    EXPECT_EQ(session().main.styleChanged, 0);
    mainWindow->SubMenuStilGrau->trigger();
    EXPECT_EQ(ActiveStyleName(), kStyleGrey);
    EXPECT_TRUE(mainWindow->SubMenuStilGrau->isChecked());
    EXPECT_FALSE(mainWindow->SubMenuStilWindows->isChecked());
    // Back to Windows and to grey again. styleChanged still has to be 1 afterwards, so it is a
    // flag and not a count of switches.
    mainWindow->SubMenuStilWindows->trigger();
    mainWindow->SubMenuStilGrau->trigger();
    EXPECT_EQ(session().main.styleChanged, 1);
    mainWindow->ExitProgram();
    EXPECT_EQ(Stored("velpro_style", Registry::Key::Style), "KUMRA_grau");
}

TEST_F(MainWaysOutTest, MenuEntriesAndTheSecondImageToolbar) {
    mainWindow->CreateOwnedForms();
    QStringList shown;
    // Logs each dialog as name:newFolderMode:NoModalDialogOpen while it is open. "MaOpenForm:0:0"
    // thus means that the folder mode was 0 and that a modal dialog was counted as open.
    ScopedModalHook hook([&](QDialog& d) {
        shown << d.objectName() + u':' + QString::number(session().dataFolderDialog.newFolderMode) + u':' +
                     QString::number(NoModalDialogOpen());
    });
    // Set to 1 on purpose: the 0 logged for MaOpenForm shows that the menu entry resets the mode
    // before the dialog appears.
    session().dataFolderDialog.newFolderMode = 1;
    mainWindow->MenuOpen->trigger();
    mainWindow->MenuEinstell->trigger();
    EXPECT_EQ(shown, QStringList({"MaOpenForm:0:0", "SteuerForm:0:0"}));
    EXPECT_EQ(mainWindow->MenuOpen->text(), "Mitarbeiter-Liste &öffnen");
    EXPECT_EQ(mainWindow->MenuEinstell->text(), "&Einstellungen");
    // Back to 1 once both dialogs have closed.
    EXPECT_EQ(NoModalDialogOpen(), 1);

    auto* bar = mainWindow->findChild<QLabel*>("SchalterleisteG12_2Image");
    // The bar is one image, so its buttons are told apart by x alone. The move event is also sent
    // directly, so that the bar has seen the position before the click, whether or not the
    // platform delivers a move of its own.
    const auto clickAt = [bar](int x) {
        QTest::mouseMove(bar, QPoint(x, 15));
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 15), bar->mapToGlobal(QPointF(x, 15)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, 15));
    };
    shown.clear();
    clickAt(36);  // the gap between buttons 1 and 2
    EXPECT_EQ(bar->toolTip(), "");
    clickAt(50);
    EXPECT_EQ(bar->toolTip(), " VELORIN-Ordner wechseln ");
    clickAt(80);
    EXPECT_EQ(bar->toolTip(), " Programm-Einstellungen ");
    // Two dialogs from three clicks: the one in the gap opened nothing.
    EXPECT_EQ(shown, QStringList({"MaOpenForm:0:0", "SteuerForm:0:0"}));
    EXPECT_FALSE(ProgramEndRequested(session()));
    // The third button ends the program, so it has to come last; the line above has just checked
    // that the other clicks did not.
    clickAt(120);
    EXPECT_EQ(bar->toolTip(), " Programm beenden ");
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(Presence(), QStringList{"Bert=in"});
}

}  // namespace
