/*
 * Drives the export window as a user would, by clicking through real modal dialogs. A hook is
 * called for each dialog shown and acts by its type, so a click that opens another dialog returns
 * only after the hook has dealt with that one. The session carries the month's entries in and the
 * chosen employee out.
 */
#include "exchange/forms/outlookexportform.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "app/mainform.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/shownmonth.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "exchange/exchangesession.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/settingsform.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {
class OutlookExportForm : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        session().view.shownYear = 2024;
        session().view.shownMonth = 3;
        const QStringList month{"20240305ANNA=U01150130Urlaub#", "20240306BERT=E08000900Bert#"};
        // The month goes into the data file and into the session from the same list, so both
        // sources agree whichever one is read.
        WriteDataFile("dv202403.vld", month);
        session().shownMonth.monthEntries = StringList(month);
        session().employeeLists.allEmployees = StringList{"ANNA", "BERT"};
        session().folderSettings.KindNames =
            StringList{"Termin", "Intern", "Schulung", "Gleitzeit", "Urlaub"};
        // CARL has a password line but no entries and no place in the employee list; the second
        // test relies on that.
        session().staff.passwords.passwordLines = StringList{"ANNA=mivo", "BERT=mivo", "CARL=mivo"};
        // The first test needs the window to open with nobody chosen.
        session().workstation.workstationEmployee.clear();
    }
};
}  // namespace

TEST_F(OutlookExportForm, TheSettingsButtonOpensTheExportThatListsAndSavesTheChosenEmployee) {
    TSteuerForm& settings = *mainWindow->steuerForm();
    MessageRecorder messages;  // in place of the program's message window
    const QString path = tempRoot.path() + "/anna.csv";
    QStringList proposed;
    int row = 0;
    // Calls nest here: settings, then the export window, then the chooser or the file dialog. Each
    // branch must close its own dialog, or the click that opened it would not return.
    const ScopedModalHook hook([&](QDialog& shown) {
        if (&shown == &settings) {
            ASSERT_TRUE(settings.ExcOutBtn->isEnabled());
            settings.ExcOutBtn->click();
            shown.reject();
        } else if (auto* form = qobject_cast<TExpOutlookForm*>(&shown)) {
            EXPECT_EQ(form->MonatSText->text(), "03");
            EXPECT_EQ(form->JahrSText->text(), "2024");
            // This press yields the first of the two messages expected at the end.
            form->AuslesBtn->click();  // nobody chosen yet
            form->ChooseBtn->click();
            EXPECT_EQ(form->MaNameSText->text(), "ANNA");
            form->AuslesBtn->click();
            EXPECT_EQ(form->ErrLabel->text(), "1 Termine gefunden");
            EXPECT_TRUE(form->SaveCSVBtn->isEnabled());
            EXPECT_TRUE(form->ExcOutREdit->toPlainText().contains("ganztags"));
            form->SaveCSVBtn->click();
            form->CancelBtn->click();
        } else if (auto* chooser = qobject_cast<TMaWahlForm*>(&shown)) {
            // Row 0 is ANNA, the first name in the employee list.
            chooser->ViewMaLBox->setCurrentRow(row);
            chooser->SpeichernBtn->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(&shown)) {
            // The proposed name has to be read before selectFile replaces it with the test's path.
            proposed << files->selectedFiles().value(0).section(u'/', -1);
            files->selectFile(path);
            shown.accept();
        }
    });
    ShowModal(settings);
    // (Closing the settings window may add a notice of its own.)
    EXPECT_EQ(messages.Texts().mid(0, 2),
              (QStringList{"Bitte Mitarbeiter auswählen !",
                           "Termine sind in Datei\n\n" + path + "\n\ngespeichert."}));
    // The name ends in the time of the export, so this comparison depends on the test
    // environment's fixed clock.
    EXPECT_EQ(proposed, QStringList{"termine_ANNA_03_2024_12032024_10h30.csv"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header, ANNA's one entry and the empty rest after the last line break make three.
    EXPECT_EQ(f.readAll().split('\n').size(), 3);
    // The choice stays for the next opening.
    EXPECT_EQ(session().exchange.outlookExport.employeeKey, "ANNA");
}

TEST_F(OutlookExportForm, AnEmployeeWithoutAppointmentsFindsNoneAndCannotSave) {
    // Presetting the session's choice spares the employee dialog: the window takes CARL from here.
    session().exchange.outlookExport = {"CARL", "Carl"};
    TExpOutlookForm form(session(), mainWindow->maWahlForm());
    MessageRecorder messages;
    const ScopedModalHook hook([&](QDialog& shown) {
        if (&shown != &form) return;
        form.AuslesBtn->click();
        EXPECT_EQ(form.ErrLabel->text(), "0 Termine gefunden");
        EXPECT_FALSE(form.SaveCSVBtn->isEnabled());
        shown.reject();
    });
    ShowModal(form);
    // An empty result is told by the label alone, without a message window.
    EXPECT_TRUE(messages.Texts().isEmpty());
}
