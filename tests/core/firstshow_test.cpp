#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/forms/mainform.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/modal.h"
#include "core/mainstate.h"
#include "core/datafolderchoice.h"
#include "core/opening.h"
#include "platform/registry.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// The main window's first show with the data-folder dialog answered by a hook.
class FirstShowTest : public VelorinTest {
protected:
    void SetUp() override {
        VelorinTest::SetUp();
        DataFolderPath.clear();
        MainForm = new TMainForm;
        MaOpenForm = new TMaOpenForm;
    }
    void TearDown() override {
        delete MaOpenForm;
        MaOpenForm = nullptr;
        delete MainForm;
        MainForm = nullptr;
        VelorinTest::TearDown();
    }
    // Shows the main window; answer fills in the data-folder dialog each time it shows.
    void ShowMain(std::function<void(TMaOpenForm&)> answer) {
        ScopedModalHook hook([this, answer](QDialog& d) {
            ++dialogShows;
            ASSERT_EQ(&d, MaOpenForm);
            if (answer) answer(*MaOpenForm);
        });
        MainForm->show();
    }
    void MakeDataFolder(const QStringList& config = {"dbversion=13081"}) {
        ASSERT_EQ(CreateDefaultFiles(dataFolder), 1);
        WriteDataFile("dvconfig.vld", config);
        Registry(Registry::Key::Velorin).WriteString("directory", dataFolder.chopped(1));
    }
    QWidget* Control(const char* name) const {
        return MainForm->findChild<QWidget*>(QString::fromLatin1(name));
    }
    int dialogShows = 0;
};

}  // namespace

TEST_F(FirstShowTest, FreshUserIsLedToTheDataFolderDialogAndSetsAFolderUp) {
    const QString folder = tempRoot.path() + "/planer";
    QDir().mkpath(folder);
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
    EXPECT_FALSE(ProgramEndRequested());
    EXPECT_EQ(Registry(Registry::Key::Velorin).ReadString("directory"), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "/dvma3.vld"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/dvbackup.vld"));
    EXPECT_EQ(MainForm->windowTitle(), "VELORIN " + folder + "/");
    EXPECT_EQ(FirstShowDone, 1);
    EXPECT_TRUE(Main().BuildText.endsWith(" 3"));
    EXPECT_EQ(TodayWeekNumber, 11);  // 12 March 2024
    EXPECT_TRUE(MainForm->Timer1->isActive());
}

TEST_F(FirstShowTest, CancelWithoutAFolderEndsTheProgram) {
    ShowMain([](TMaOpenForm& d) { d.CancelBtn->click(); });
    EXPECT_EQ(messages.Texts(), QStringList{"Programm wird beendet"});
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_EQ(MainForm->y(), 2000);
    EXPECT_EQ(TodayWeekNumber, 99);  // nothing painted
}

TEST_F(FirstShowTest, DirectoryWithoutAUsableFolderShowsTheDialog) {
    const QString withoutEmployees = tempRoot.path() + "/ohne";
    QDir().mkpath(withoutEmployees);
    for (const QString& directory : {QString(), withoutEmployees, tempRoot.path() + "/fehlt"}) {
        Registry(Registry::Key::Velorin).WriteString("directory", directory);
        dialogShows = 0;
        ShowMain([](TMaOpenForm& d) { d.CancelBtn->click(); });
        EXPECT_EQ(dialogShows, 1) << directory.toStdString();
        MainForm->hide();
    }
}

TEST_F(FirstShowTest, UsableDirectoryOpensWithoutAnyDialog) {
    MakeDataFolder({"dbversion=13081", "firma=Muster GmbH", "cryptmodus=an"});
    ShowMain(nullptr);

    EXPECT_EQ(dialogShows, 0);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(MainForm->windowTitle(), "VELORIN " + dataFolder.chopped(1));
    EXPECT_EQ(EmployeeFilePath, dataFolder + "dvma3.vld");
    EXPECT_EQ(qobject_cast<QLabel*>(Control("FirmaSText"))->text(), " Muster GmbH");
    EXPECT_TRUE(Control("SchluesselImage")->isVisible());
    EXPECT_EQ(Control("SaferStatusLabel")->toolTip(),
              " Backup/an  Ereignis-Protokoll/aus  Versionskontrolle/an  Lock-Modus/an ");
    // The ticker is on for a fresh workstation: its frame shows and the window grows.
    EXPECT_TRUE(Control("TickerBevel")->isVisible());
    EXPECT_EQ(MainForm->height(), 586 + 76);
    EXPECT_EQ(qobject_cast<QToolButton*>(Control("TickerSBtn"))->text(), "Terminticker aus");
    EXPECT_EQ(Steuer().AnzMapsCBox, RowsPerPageIndex);
    EXPECT_FALSE(Steuer().BreiteMainItems.isEmpty());
}

TEST_F(FirstShowTest, LaterShowsReopenWithoutTheOncePerRunSteps) {
    MakeDataFolder();
    ShowMain(nullptr);
    const QString build = Main().BuildText;
    QFile::remove(dataFolder + "dvbackup.vld");
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "firma=Neu"});
    MainForm->hide();
    ShowMain(nullptr);

    EXPECT_EQ(Main().BuildText, build);
    EXPECT_EQ(qobject_cast<QLabel*>(Control("FirmaSText"))->text(), " Neu");
    EXPECT_FALSE(QFileInfo::exists(dataFolder + "dvbackup.vld"));
}

TEST_F(FirstShowTest, RefusedFolderAtTheFirstShow) {
    MakeDataFolder({"dbversion=13080"});
    messages.defaultAnswer = 0;
    ShowMain(nullptr);
    EXPECT_EQ(dialogShows, 0);
    EXPECT_EQ(messages.Shown().size(), 2u);
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_FALSE(QFileInfo::exists(dataFolder + "dvbackup.vld"));
}

TEST_F(FirstShowTest, IdleHandlerActsOnceAfterTheFirstShow) {
    MakeDataFolder();
    ShowMain(nullptr);
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(MainForm->TrayIcon1Tag, 1);
}

TEST_F(FirstShowTest, FolderButtonFillsThePath) {
    InstallFolderPicker([this](const QString& title, const QString& root, const QString&) {
        EXPECT_EQ(title, "Ordner mit Velorin-Dateien (*.vld) auswählen");
        EXPECT_EQ(root, "Desktop");
        return std::optional<QString>(dataFolder);
    });
    MaOpenForm->FormShow();
    MaOpenForm->OrdnerBtn->click();
    EXPECT_EQ(MaOpenForm->Edit1->text(), dataFolder);

    InstallFolderPicker(
        [](const QString&, const QString&, const QString&) { return std::optional<QString>(); });
    MaOpenForm->Edit1->setText("bleibt");
    MaOpenForm->OrdnerBtn->click();
    EXPECT_EQ(MaOpenForm->Edit1->text(), "bleibt");
    InstallFolderPicker(nullptr);
}
