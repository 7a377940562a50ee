/*
 * Runs the main window's start from an empty session and checks how it finds its data folder: from
 * the registry's "directory" value, or from the folder dialog when that value leads to no usable
 * folder. The fixture builds a window on the shared session, and ShowMain then drives the whole
 * start inside one show() call. Folders, registry values and queued message answers must therefore
 * be ready before ShowMain. Results are read afterwards from the session, the registry, the
 * recorded messages and the window's own widgets. Tests that need a new run rebuild the window in
 * the same order as SetUp.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "app/mainform.h"
#include "app/wiring.h"
#include "core/about.h"
#include "core/catalogue.h"
#include "core/datafolderchoice.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/modal.h"
#include "core/mainstate.h"
#include "core/opening.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "staff/staffstate.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"

namespace {

// The main window's first show with the data-folder dialog answered by a hook.
class FirstShowTest : public VelorinTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        VelorinTest::SetUp();
        // With the session's path emptied, the start has to find the folder itself through the
        // registry or the dialog.
        session().dataFolder.path.clear();
        mainWindow = std::make_unique<TMainForm>(session());
        mainWindow->CreateOwnedForms();
        ConnectUpwardCalls(session(), *mainWindow);
    }
    void TearDown() override {
        // The window was built on session(), so it goes before the base class takes its state
        // down.
        mainWindow.reset();
        VelorinTest::TearDown();
    }
    // Shows the main window; answer fills in the data-folder dialog each time it shows.
    void ShowMain(std::function<void(TMaOpenForm&)> answer) {
        // The hook lives only for this call, so the dialog has to come up and be answered within
        // show(). An unexpected dialog is still counted, but ASSERT_EQ then leaves the lambda
        // before the answer runs. With a null answer the dialog is only counted.
        ScopedModalHook hook([this, answer](QDialog& d) {
            ++dialogShows;
            ASSERT_EQ(&d, mainWindow->maOpenForm());
            if (answer) answer(*mainWindow->maOpenForm());
        });
        mainWindow->show();
    }
    // The config lines replace whatever the default files held, so they are written second.
    // dataFolder ends with "/", and the registry gets it without that last character. The version
    // in the default argument is one the start accepts; 13080 leads to the refusal tested further
    // down.
    void MakeDataFolder(const QStringList& config = {"dbversion=13081"}) {
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        WriteDataFile("dvconfig.vld", config);
        Registry(Registry::Key::Velorin).WriteString("directory", dataFolder.chopped(1));
    }
    QWidget* Control(const char* name) const {
        return mainWindow->findChild<QWidget*>(QString::fromLatin1(name));
    }
    // Adds up over all ShowMain calls of a test, so a loop that checks single shows sets it back
    // itself.
    int dialogShows = 0;
};

}  // namespace

TEST_F(FirstShowTest, FreshUserIsLedToTheDataFolderDialogAndSetsAFolderUp) {
    const QString folder = tempRoot.path() + "/planer";
    QDir().mkpath(folder);
    // Queued ahead because the question comes up while the dialog's button click is still running
    // inside ShowMain.
    messages.Answer(1);  // set the empty folder up
    ShowMain([&](TMaOpenForm& d) {
        EXPECT_EQ(d.Label2->text(), "Wählen Sie einen Ordner mit Termindateien aus (*.vld)");
        EXPECT_EQ(d.Edit1->text(), QString());
        EXPECT_EQ(d.windowTitle(), "  VELORIN - Ordner öffnen ");
        d.Edit1->setText(folder);
        d.UebernehmenBtn->click();
    });

    EXPECT_EQ(dialogShows, 1);
    EXPECT_EQ(messages.Shown().size(), 1u);  // only the question
    EXPECT_FALSE(ProgramEndRequested(session()));
    EXPECT_EQ(Registry(Registry::Key::Velorin).ReadString("directory"), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "/dvma3.vld"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/dvbackup.vld"));
    // The folder was typed without a slash and the title shows it with one. A folder taken from
    // the registry keeps its stored form in the title, without the slash.
    EXPECT_EQ(mainWindow->windowTitle(), "VELORIN " + folder + "/");
    EXPECT_EQ(session().main.firstShowDone, 1);
    EXPECT_TRUE(session().about.buildText.endsWith(" 3"));
    // That day is the 72nd of a year that began on a Monday: 71 / 7 gives 10 full weeks before it,
    // so it lies in week 11.
    EXPECT_EQ(session().view.todayWeekNumber, 11);  // 12 March 2024
    EXPECT_TRUE(mainWindow->Timer1->isActive());
}

TEST_F(FirstShowTest, CancelWithoutAFolderEndsTheProgram) {
    ShowMain([](TMaOpenForm& d) { d.CancelBtn->click(); });
    EXPECT_EQ(messages.Texts(), QStringList{"Programm wird beendet"});
    EXPECT_TRUE(ProgramEndRequested(session()));
    // A start that goes through replaces both values: the default place is 8 below the screen's
    // top, and the week comes from the date.
    EXPECT_EQ(mainWindow->y(), 2000);
    EXPECT_EQ(session().view.todayWeekNumber, 99);  // nothing painted
}

TEST_F(FirstShowTest, DirectoryWithoutAUsableFolderShowsTheDialog) {
    const QString withoutEmployees = tempRoot.path() + "/ohne";
    QDir().mkpath(withoutEmployees);
    // Three ways to have no usable folder: no value, a folder without data files, and a path that
    // does not exist.
    for (const QString& directory : {QString(), withoutEmployees, tempRoot.path() + "/fehlt"}) {
        Registry(Registry::Key::Velorin).WriteString("directory", directory);
        dialogShows = 0;
        ShowMain([](TMaOpenForm& d) { d.CancelBtn->click(); });
        EXPECT_EQ(dialogShows, 1) << directory.toStdString();
        // show() on a visible window sends no new show event, so the next round needs it hidden.
        mainWindow->hide();
    }
}

TEST_F(FirstShowTest, UsableDirectoryOpensWithoutAnyDialog) {
    MakeDataFolder({"dbversion=13081", "firma=Muster GmbH", "cryptmodus=an"});
    ShowMain(nullptr);

    EXPECT_EQ(dialogShows, 0);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(mainWindow->windowTitle(), "VELORIN " + dataFolder.chopped(1));
    EXPECT_EQ(session().dataFolder.employeeFilePath, dataFolder + "dvma3.vld");
    EXPECT_EQ(qobject_cast<QLabel*>(Control("FirmaSText"))->text(), " Muster GmbH");
    // isVisible() is true only when every parent is shown too, so this check needs the window on
    // screen.
    EXPECT_TRUE(Control("SchluesselImage")->isVisible());
    EXPECT_EQ(Control("SaferStatusLabel")->toolTip(),
              " Backup/an  Ereignis-Protokoll/aus  Versionskontrolle/an  Lock-Modus/an ");
    // The ticker is on for a fresh workstation: its frame shows and the window grows.
    EXPECT_TRUE(Control("TickerBevel")->isVisible());
    EXPECT_EQ(mainWindow->height(), 586 + 76);
    EXPECT_EQ(qobject_cast<QToolButton*>(Control("TickerSBtn"))->text(), "Terminticker aus");
    EXPECT_EQ(session().workstation.rowsPerPageItem, session().view.rowsPerPageIndex);
    EXPECT_FALSE(session().workstation.extraWidthItems.isEmpty());
}

// Both starts show what the first paint counted, as soon as the window shows.
TEST_F(FirstShowTest, BothStartsShowTheEmployeeCountAtOnce) {
    for (const bool fromSettings : {true, false}) {
        SCOPED_TRACE(fromSettings ? "folder from the settings" : "folder from the dialog");
        mainWindow.reset();
        StartOver();
        session().main.firstShowDone = 0;
        session().dataFolder.employeeFilePath.clear();
        // Emptied so that the label cannot pass on the count left by the round before.
        session().poll.employeeCountCaption.clear();
        mainWindow = std::make_unique<TMainForm>(session());
        mainWindow->CreateOwnedForms();
        ConnectUpwardCalls(session(), *mainWindow);
        if (fromSettings) {
            MakeDataFolder();
        } else {
            // StartOver leaves the registry and the folder's files in place. The stored value has
            // to go for the dialog to come, and the dialog's answer uses the folder made in the
            // first round, so that round must run first.
            Registry(Registry::Key::Velorin).DeleteValue("directory");
        }
        ShowMain([&](TMaOpenForm& d) {
            d.Edit1->setText(dataFolder);
            d.UebernehmenBtn->click();
        });
        EXPECT_EQ(qobject_cast<QLabel*>(Control("AnzMaSText"))->text(), "1 von 1");
    }
    session().pollCalls = PollCalls{};
}

TEST_F(FirstShowTest, LaterShowsReopenWithoutTheOncePerRunSteps) {
    MakeDataFolder();
    ShowMain(nullptr);
    const QString build = session().about.buildText;
    // Opening writes this file on the first show, so its absence after the second proves the step
    // was not repeated. The changed company name proves that the settings were read again.
    QFile::remove(dataFolder + "dvbackup.vld");
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "firma=Neu"});
    mainWindow->hide();
    ShowMain(nullptr);

    EXPECT_EQ(session().about.buildText, build);
    EXPECT_EQ(qobject_cast<QLabel*>(Control("FirmaSText"))->text(), " Neu");
    EXPECT_FALSE(QFileInfo::exists(dataFolder + "dvbackup.vld"));
}

TEST_F(FirstShowTest, RefusedFolderAtTheFirstShow) {
    MakeDataFolder({"dbversion=13080"});
    // Questions without a queued answer get 0. The refused folder then ends the program without
    // the dialog being offered.
    messages.defaultAnswer = 0;
    ShowMain(nullptr);
    EXPECT_EQ(dialogShows, 0);
    EXPECT_EQ(messages.Shown().size(), 2u);
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_FALSE(QFileInfo::exists(dataFolder + "dvbackup.vld"));
}

// A folder whose settings cannot be read is not used on defaults: it is left
// untouched and the user is asked for a folder.
TEST_F(FirstShowTest, UnreadableFolderIsLeftAloneAndTheDialogComes) {
    MakeDataFolder();
    QFile::remove(DataPath("dvconfig.vld"));
    // A directory under the file's name exists but cannot be opened as a file, whatever rights the
    // test runs with.
    QDir().mkpath(DataPath("dvconfig.vld"));
    // Taken after the swap, so the comparison covers only what the start itself does.
    const auto before = FolderFiles(dataFolder);
    ShowMain([](TMaOpenForm& d) { d.CancelBtn->click(); });

    EXPECT_EQ(dialogShows, 1);
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_TRUE(messages.Texts().first().contains("dvconfig.vld")) << messages.Texts().first().toStdString();
    EXPECT_EQ(messages.Texts().last(), "Programm wird beendet");
    EXPECT_TRUE(ProgramEndRequested(session()));
    EXPECT_EQ(FolderFiles(dataFolder), before);
    EXPECT_FALSE(mainWindow->Timer1->isActive());
}

// Every start puts the window where the last close left it; a position on no
// screen (stored under another monitor set-up) gives way to the default place.
TEST_F(FirstShowTest, TheWindowStartsWhereItWasClosed) {
    MakeDataFolder();
    const Registry registry(Registry::Key::Velorin);
    // Reads the registry anew on each call; a missing value would count as 0.
    auto stored = [&registry] {
        return QPoint(registry.ReadString("main_left").toInt(), registry.ReadString("main_top").toInt());
    };
    auto restart = [this] {
        mainWindow.reset();
        StartOver();
        // Put back by hand so that each new window's close counts as the first of its run.
        session().main.settingsSavedOnClose = 0;
        mainWindow = std::make_unique<TMainForm>(session());
        mainWindow->CreateOwnedForms();
        ConnectUpwardCalls(session(), *mainWindow);
        ShowMain(nullptr);
    };
    restart();
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // Left 100 where the window fits beside it, else 40.
    const QPoint defaultPlace = mainWindow->pos();
    EXPECT_EQ(defaultPlace.y(), primary.y() + 8);
    const QPoint moved(primary.x() + 40, primary.y() + 200);
    // A null point means the window is not moved. The first three rounds show that repeated
    // closing and starting does not make the place drift, the fourth moves the window, and the
    // fifth shows that the new place holds. The moved point must not be (0, 0), or it would be
    // skipped.
    for (const QPoint moveTo : {QPoint(), QPoint(), QPoint(), moved, QPoint()}) {
        if (!moveTo.isNull()) mainWindow->move(moveTo);
        const QPoint shown = mainWindow->pos();
        mainWindow->close();
        EXPECT_EQ(stored(), shown);
        restart();
        EXPECT_EQ(mainWindow->pos(), shown);
    }
    EXPECT_EQ(mainWindow->pos(), moved);

    // On a screen at the origin and 800 wide, right() is 799, so the first point lies at 1299. The
    // second has a valid left edge but a top 12 above the screen, which is already enough to be
    // turned down.
    for (const QPoint offScreen : {QPoint(primary.right() + 500, 200), QPoint(99, -12), QPoint(-900, 300)}) {
        Registry(Registry::Key::Velorin).WriteString("main_left", QString::number(offScreen.x()));
        Registry(Registry::Key::Velorin).WriteString("main_top", QString::number(offScreen.y()));
        // restart() destroys the window without closing it, so no close overwrites the position
        // just written.
        restart();
        EXPECT_EQ(mainWindow->pos(), defaultPlace) << offScreen.x() << "," << offScreen.y();
    }
    EXPECT_EQ(dialogShows, 0);
}

TEST_F(FirstShowTest, IdleHandlerActsOnceAfterTheFirstShow) {
    MakeDataFolder();
    ShowMain(nullptr);
    QEventLoop loop;
    // The idle handler needs a running event loop. The timer is armed before exec() and ends the
    // loop after 20 ms.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(mainWindow->idleHandlerDone);
}

TEST_F(FirstShowTest, FolderButtonFillsThePath) {
    {
        // The block ends this picker's life before the second one is made for the same session.
        const ScriptedFolderPicker picker(
            session(), [this](const QString& title, const QString& root, const QString&) {
                EXPECT_EQ(title, "Ordner mit Velorin-Dateien (*.vld) auswählen");
                EXPECT_EQ(root, "Desktop");
                return std::optional<QString>(dataFolder);
            });
        // The dialog is never shown here, so its show step is called directly.
        mainWindow->maOpenForm()->FormShow();
        mainWindow->maOpenForm()->OrdnerBtn->click();
        EXPECT_EQ(mainWindow->maOpenForm()->Edit1->text(), dataFolder);
    }

    // An empty optional stands for a cancelled choice. The text set beforehand must survive it,
    // neither cleared nor replaced by the earlier folder.
    const ScriptedFolderPicker cancelled(
        session(), [](const QString&, const QString&, const QString&) { return std::optional<QString>(); });
    mainWindow->maOpenForm()->Edit1->setText("bleibt");
    mainWindow->maOpenForm()->OrdnerBtn->click();
    EXPECT_EQ(mainWindow->maOpenForm()->Edit1->text(), "bleibt");
}
