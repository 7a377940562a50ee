// The system options window, opened through the settings window's button.
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "app/mainform.h"
#include "appointments/forms/hourpickerform.h"
#include "appointments/hourpicker.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/helpwindow.h"
#include "core/forms/modal.h"
#include "core/help.h"
#include "core/systemsettings.h"
#include "session/session.h"
#include "staff/adminpages.h"
#include "staff/employees.h"
#include "staff/forms/settingsform.h"
#include "staff/forms/systemoptionsform.h"
#include "staff/passwords.h"
#include "staffenv.h"

namespace {

// Opens the system options window the way an administrator does, changes its fields and judges the
// outcome by dvconfig.vld, the live session settings, the messages shown and the lock
// ~dvconfig.vld. SetUp writes these lines, loads them into the session and only then builds the
// main window that owns the dialogs. WhileOptionsShown is the way in for the tests: it unlocks the
// settings window, presses the button and runs the test's lambda while the options are open. The
// lines give a display period of 7 to 18, a working time of 8:00 to 16:30 and one foreign key that
// saving has to leave alone.
const QStringList kConfig = {"zeitraum_von=7",  "eigener_schluessel=bleibt", "zeitraum_bis=18",
                             "arbzeit_von=800", "arbzeit_bis=1630",          "ganztags_std=8.0",
                             "dbversion=13081"};

class OptionsWindowTest : public StaffTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    void SetUp() override {
        StaffTest::SetUp();
        // Gives the admin pages a fresh state, so each test has to unlock them with the password
        // again.
        session().staff.adminPages = SystemPagesState{};
        // Stored through InvertWideChars; the helper below types the plain "chef".
        WriteDataFile("dvadpass.vld", {InvertWideChars("chef")});
        WriteDataFile("dvconfig.vld", kConfig);
        WriteDataFile("dvma3.vld", {"Anna"});
        // False means the file was read. The order matters: the lines are loaded first, then
        // ApplySystemSettings turns them into working values, for example zeitraum_von=7 into
        // viewHoursFrom 700.
        ASSERT_FALSE(ReloadSettings(session()));
        ApplySystemSettings(session());
        mainWindow = std::make_unique<TMainForm>(session());
        mainWindow->CreateOwnedForms();
    }
    TZRaumForm& options() { return *mainWindow->zRaumForm(); }

    // The administrator unlocks the settings window and presses
    // "Optionen, Zeiträume, Terminarten"; act runs while the options window
    // is open, other dialogs (colour dialog, hour picker) go to nested.
    bool WhileOptionsShown(const std::function<void(TZRaumForm&)>& act,
                           const std::function<void(QDialog&)>& nested = {}) {
        // Stays false if the options window does not open, as with a held lock. Checks inside act
        // do not run in that case, so a test that depends on them should look at the result.
        bool shown = false;
        // One hook serves all the dialogs. It is entered first for the settings window, then again
        // from within that call when the button opens the options, and once more for a dialog
        // opened from there. The address tells which dialog it is.
        ScopedModalHook hook([&](QDialog& d) {
            if (&d == mainWindow->steuerForm()) {
                TSteuerForm& s = *mainWindow->steuerForm();
                s.AdminPassMEdit1->setFocus();
                QTest::keyClicks(s.AdminPassMEdit1, "chef");
                QTest::keyClick(s.AdminPassMEdit1, Qt::Key_Return);
                // Returns only after the options window has closed, so act has finished by then.
                s.Button(AdminButton::SystemOptions)->click();
            } else if (&d == mainWindow->zRaumForm()) {
                shown = true;
                act(options());
            } else if (nested) {
                nested(d);
            }
        });
        GrantVacationAccountsButton(session());
        ShowModal(*mainWindow->steuerForm());
        return shown;
    }
    // Whether the window is still visible afterwards tells the result for checked input: refused
    // values keep it open, a completed save closes it.
    static void Save(TZRaumForm& w) { QTest::mouseClick(w.SaveBtn, Qt::LeftButton); }
};

TEST_F(OptionsWindowTest, SaveRefusesWhatBreaksTheRulesWithTheExactTexts) {
    // One wrong value and the reaction to it. A null errLabel stands for the text about the
    // refused character '#', and a null message means that no message box may appear.
    struct Case {
        const char* field;
        const char* value;
        const char* errLabel;  // or
        const char* message;
        const char* focus;
    };
    // Each value breaks one rule against the loaded settings. A working start of 6 lies before the
    // display start 7, and a working end of 19 after the display end 18. 7,78 is no multiple of
    // 0,05, and 7,755 has three decimals. The field for the hours answers in a message box with an
    // empty label, the others answer in the label.
    const Case cases[] = {
        {"VonEdit", "13", "Zeitraum von muss >= 0 und <= 12 sein", nullptr, "VonEdit"},
        {"VonEdit", "", "Bitte in beide Felder Werte eingeben !", nullptr, "VonEdit"},
        {"BisEdit", "12", "Zeitraum bis muss >= 13 und <= 24 sein", nullptr, "BisEdit"},
        {"AzvonEdit", "6", "'Arbeitszeit von' muss >= L'Anzeigezeitraum von' und < 12:00 sein", nullptr,
         "AzvonEdit"},
        {"AzbisEdit", "19", "'Arbeitszeit bis' muss <= L'Anzeigezeitraum bis' und > 12:00 sein", nullptr,
         "AzbisEdit"},
        {"ArbStdProTagEdit", "7,78", "",
         "Wert für Arbeitsstunden pro Tag nur in 0,05 - Schritten möglich!\n( z.Bsp. 7,75 )",
         "ArbStdProTagEdit"},
        {"ArbStdProTagEdit", "7,755", "", "Maximal 2 Nachkommastellen sind möglich!\n( z.B. Bsp. 7,75 )",
         "ArbStdProTagEdit"},
        {"ArbStdProTagEdit", "0", "", "Wert für Arbeitsstunden pro Tag darf nicht 0.0 sein!",
         "ArbStdProTagEdit"},
        {"ArbStdProTagEdit", "-8", "", "Wert für Arbeitsstunden pro Tag ist nicht nummerisch!",
         "ArbStdProTagEdit"},
        {"ArbStdProTagEdit", "7.5.3", "", "Wert für Arbeitsstunden pro Tag ist nicht nummerisch!",
         "ArbStdProTagEdit"},
        {"ArbStdProTagEdit", "", "", "Wert für Arbeitsstunden pro Tag ist leer!", "ArbStdProTagEdit"},
        {"TArt3Edit", "A#B", nullptr, nullptr, "TArt3Edit"},
    };
    // Taken as raw bytes, so that even a rewrite with the same settings in another form would be
    // noticed.
    const QByteArray before = ReadRaw("dvconfig.vld");
    for (const Case& c : cases) {
        // The messages of the previous case would otherwise be counted with this one.
        messages.Clear();
        QString focus, label;
        bool stayedOpen = false;
        ASSERT_TRUE(WhileOptionsShown([&](TZRaumForm& w) {
            // The field is found by its object name, so the names in the table must match those in
            // the form; an unknown name would give a null pointer here.
            w.findChild<QLineEdit*>(QString::fromLatin1(c.field))->setText(QString::fromUtf8(c.value));
            Save(w);
            stayedOpen = w.isVisible();
            label = w.ErrLabel->text();
            // Read while the window is open, since a refusal should put the cursor into the field
            // that has to be corrected.
            focus = w.focusWidget() ? w.focusWidget()->objectName() : QString();
        }));
        EXPECT_TRUE(stayedOpen) << c.field << c.value;
        const QString expectedLabel = c.errLabel ? QString::fromUtf8(c.errLabel) : RefusedCharacterText(u'#');
        EXPECT_EQ(label, expectedLabel) << c.value;
        EXPECT_EQ(messages.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.value;
        EXPECT_EQ(focus, QString::fromLatin1(c.focus)) << c.value;
        // Nothing was written, which also means that the next case starts from the same settings.
        EXPECT_EQ(ReadRaw("dvconfig.vld"), before) << c.value;
    }
    EXPECT_FALSE(Exists("~dvconfig.vld"));  // every close gave the lock back

    // A display start of 12 leaves no working start before 12:00.
    for (const char* start : {"7", "11", "12"}) {
        // With the display start moved to 12, the hours 7 and 11 lie before it and 12 is no longer
        // below 12:00, so all three end in the same refusal.
        QString label;
        WhileOptionsShown([&](TZRaumForm& w) {
            w.VonEdit->setText("12");
            w.AzvonEdit->setText(QString::fromLatin1(start));
            // Sets the minutes to the first item, so that the hour alone decides.
            w.AzvonCBox->setCurrentIndex(0);
            Save(w);
            label = w.ErrLabel->text();
        });
        EXPECT_EQ(label, "'Arbeitszeit von' muss >= L'Anzeigezeitraum von' und < 12:00 sein") << start;
    }
}

TEST_F(OptionsWindowTest, HoursPerDayThatPassAreStoredWithAPoint) {
    // 7,7 passes because it is 154 steps of 0,05. Only the comma is changed: no zero is added to
    // 7,7 and no decimals to 8.
    const std::pair<const char*, const char*> cases[] = {{"7,75", "7.75"}, {"7,7", "7.7"}, {"8", "8"}};
    for (auto [typed, stored] : cases) {
        bool closed = false;
        WhileOptionsShown([&](TZRaumForm& w) {
            w.ArbStdProTagEdit->setText(QString::fromLatin1(typed));
            Save(w);
            // Must be noted inside the lambda; after the helper returns, the window is closed in
            // any case.
            closed = !w.isVisible();
        });
        EXPECT_TRUE(closed) << typed;
        EXPECT_TRUE(Lines("dvconfig.vld").contains(QStringLiteral("ganztags_std=") + stored)) << typed;
        // Saving also has to change the running session, not only the file.
        EXPECT_DOUBLE_EQ(session().systemSettings.fullDayHours, QString::fromLatin1(stored).toDouble());
    }
}

TEST_F(OptionsWindowTest, ShowSplitsTheWorkingTimeIntoHourAndMinutes) {
    struct Case {
        int from, to;
        const char *fromHour, *fromMinutes, *toHour, *toMinutes;
    };
    // Times are kept as hour times 100 plus minutes, so 845 is split into 8 and 45. A value of 45
    // has hour 0, which gives way to the display start 7 with minutes 00.
    const Case cases[] = {{730, 1630, "7", "30", "16", "30"},
                          {845, 1715, "8", "45", "17", "15"},
                          {45, 1600, "7", "00", "16", "00"}};  // before one o'clock: the display start
    for (const Case& c : cases) {
        // Set in the session and not in the file, because the window fills its fields from the
        // live settings each time it is shown.
        session().systemSettings.workHoursFrom = c.from;
        session().systemSettings.workHoursTo = c.to;
        WhileOptionsShown([&](TZRaumForm& w) {
            EXPECT_EQ(w.AzvonEdit->text(), c.fromHour);
            EXPECT_EQ(w.AzvonCBox->currentText(), c.fromMinutes);
            EXPECT_EQ(w.AzbisEdit->text(), c.toHour);
            EXPECT_EQ(w.AzbisCBox->currentText(), c.toMinutes);
            EXPECT_EQ(w.VonEdit->text(), "7");
            EXPECT_EQ(w.BisEdit->text(), "18");
            // The array counts from 0, so this is the fifth kind. The loaded file has no line for
            // it, so the name is the program's own.
            EXPECT_EQ(w.TArtEdit[4]->text(), "Urlaub");
            EXPECT_EQ(w.UrlAdminCBox->text(), "Urlaub nur durch Administrator eintragen");
            EXPECT_EQ(w.HIRUrlaubCBox->text(), "Haben -  und Rest - Urlaub in Jahresübersicht anzeigen");
        });
    }
}

// The hour picker on the hour fields: the picked hour goes into the clicked
// field, Abbrechen leaves it, and the display end taken as working end leaves
// no minutes beyond it.
TEST_F(OptionsWindowTest, PickedHoursGoIntoTheFieldsAndTheDisplayEndEndsOnTheHour) {
    struct Case {
        int hour;  // -1: Abbrechen
        const char* field;
        int minuteItem;
    };
    // 18 is the display end, so the minutes fall back to the first item. 17 lies below it and
    // keeps them. With -1 the picker is cancelled, and the field keeps the 16 from
    // arbzeit_bis=1630.
    for (const Case& c : {Case{18, "18", 0}, Case{17, "17", 2}, Case{-1, "16", 2}}) {
        WhileOptionsShown(
            [&](TZRaumForm& w) {
                // Starts on a later item, because a reset to 0 could not be seen otherwise.
                w.AzbisCBox->setCurrentIndex(2);
                // The click opens the picker and returns after it has closed, so the next lines
                // already see the picked hour.
                QTest::mouseClick(w.AzbisEdit, Qt::LeftButton);
                EXPECT_EQ(w.AzbisEdit->text(), c.field) << c.hour;
                EXPECT_EQ(w.AzbisCBox->currentIndex(), c.minuteItem) << c.hour;
                // Leaving by Abbrechen saves nothing, and the next round starts from the same
                // hours.
                w.CancelBtn->click();
            },
            [&](QDialog& picker) {
                // The picker is the one dialog expected here; the cast gives null for anything
                // else and the test stops in this lambda.
                auto* hours = qobject_cast<TAuswStdForm*>(&picker);
                ASSERT_NE(hours, nullptr);
                if (c.hour < 0)
                    hours->CancelBtn->click();
                else
                    QTest::mouseClick(hours, Qt::LeftButton, {}, HourCell(c.hour).center());
            });
    }
}

// Abbrechen and the close box give back colours, frame colour, hours and boxes.
TEST_F(OptionsWindowTest, CancelAndTheCloseBoxPutBackWhatWasLive) {
    for (const bool closeBox : {false, true}) {
        // Copies, not references, since the session itself changes while the window is open.
        const FolderSettings before = session().folderSettings;
        const SystemSettingsState hoursBefore = session().systemSettings;
        bool sawLive = false;
        int picks = 0;
        WhileOptionsShown(
            [&](TZRaumForm& w) {
                // Opens the colour dialog, which the second lambda answers. The frame colour
                // button on the next line opens it again, so the order of these two lines decides
                // which pick goes where.
                QTest::mouseClick(w.FarbeSText[0], Qt::RightButton);  // background of kind 1
                w.RahFarbeSBtnClick();
                w.Min5CBox->click();
                w.VonEdit->setText("6");
                // The 6 has been taken over as the display start by the time 5 is refused as a
                // working start before it. That leaves the session half changed with the window
                // still open, the state that closing has to undo.
                w.AzvonEdit->setText("5");  // passes the display period, fails the working time
                Save(w);
                // Proves that the changes had reached the session. Without it, the comparisons
                // after closing would also pass if nothing had been changed at all.
                sawLive = session().folderSettings.KindColour[0] == 0x123456 &&
                          session().systemSettings.viewHoursFrom == 600 &&
                          session().folderSettings.fiveMinuteGrid != before.fiveMinuteGrid &&
                          w.SampleColour() == 0x654321;
                if (closeBox)
                    w.close();
                else
                    QTest::mouseClick(w.CancelBtn, Qt::LeftButton);
            },
            [&](QDialog& d) {
                auto* colours = qobject_cast<QColorDialog*>(&d);
                ASSERT_NE(colours, nullptr);
                // The first dialog gets the background of the kind, the second the frame colour.
                colours->setCurrentColor(ToQColor(picks++ == 0 ? 0x123456 : 0x654321));
                colours->accept();
            });
        EXPECT_TRUE(sawLive) << closeBox;
        // The refused save had left values in the session, so the state from before the window
        // opened must be back, whichever way it was closed.
        EXPECT_EQ(session().folderSettings.KindColour, before.KindColour) << closeBox;
        EXPECT_EQ(session().folderSettings.frameColour, before.frameColour) << closeBox;
        EXPECT_EQ(session().folderSettings.fiveMinuteGrid, before.fiveMinuteGrid) << closeBox;
        EXPECT_EQ(session().systemSettings.viewHoursFrom, hoursBefore.viewHoursFrom) << closeBox;
        EXPECT_FALSE(Exists("~dvconfig.vld"));
    }
}

TEST_F(OptionsWindowTest, ColourNoticesAndTheStandardButton) {
    // Makes the colour dialog for the second kind open on silver, which the second lambda takes as
    // the sign to cancel.
    session().folderSettings.KindColour[1] = Colour::Silver;
    WhileOptionsShown(
        [&](TZRaumForm& w) {
            QTest::mouseClick(w.FarbeSText[1],
                              Qt::RightButton);  // cancelled on silver: the notice all the same
            EXPECT_EQ(messages.Texts(),
                      QStringList{"Weiß oder Grau sind als Terminart-Hintergrundfarbe nicht gut geeignet !"});
            messages.Clear();
            // The dialog does not open on a grey here, so the lambda below picks white and accepts
            // it. The colour is then refused, and the sample shows the value for a missing colour.
            w.RahFarbeSBtnClick();  // white is refused
            EXPECT_EQ(
                messages.Texts(),
                QStringList{"Grau oder Weiß sind als Farbe für Rahmen und Beschriftung nicht geeignet !"});
            EXPECT_EQ(w.SampleColour(), kFrameColourMissing);
            // Brings back the standard names and colours at once: the checks below find the colour
            // in the session without a save.
            QTest::mouseClick(w.StandardBtn, Qt::LeftButton);
            EXPECT_EQ(w.TArtEdit[6]->text(), "Fortbildung");
            EXPECT_EQ(session().folderSettings.KindColour[6], 16744448);
            EXPECT_EQ(w.SampleColour(), kFrameColourStandard);
            // Cleared so that only the notice from the click on Urlaub is counted next.
            messages.Clear();
            QTest::mouseClick(w.TArtEdit[4], Qt::LeftButton);
            ASSERT_EQ(messages.Texts().size(), 1);
            EXPECT_TRUE(
                messages.Texts()[0].startsWith("Die Terminart 'Urlaub' ist mit den Programmfunktionen"));
        },
        [&](QDialog& d) {
            auto* colours = qobject_cast<QColorDialog*>(&d);
            ASSERT_NE(colours, nullptr);
            // The colour the dialog opens with decides the answer: on either grey it is cancelled,
            // otherwise white is chosen.
            if (colours->currentColor() == QColor(192, 192, 192) ||
                colours->currentColor() == QColor(128, 128, 128)) {
                colours->reject();
                return;
            }
            colours->setCurrentColor(Qt::white);
            colours->accept();
        });
}

TEST_F(OptionsWindowTest, SaveKeepsOtherLinesAndASecondWorkstationTakesItOver) {
    WhileOptionsShown([&](TZRaumForm& w) {
        w.VonEdit->setText("6");
        // The display end has to be raised along with the working end: 19:30 would be refused with
        // the loaded end of 18.
        w.BisEdit->setText("20");
        w.AzbisEdit->setText("19");
        w.AzbisCBox->setCurrentIndex(2);
        w.TArtEdit[6]->setText("Fortbildung");
        w.ErwRechteCBox->click();
        Save(w);
        EXPECT_FALSE(w.isVisible());
    });
    const QStringList lines = Lines("dvconfig.vld");
    // Changed values stay on their old lines and the foreign key keeps its place; keys that were
    // not in the file come after these seven. The end of 19 with the third minute item gives 1930.
    EXPECT_EQ(lines.mid(0, 7),
              QStringList({"zeitraum_von=6", "eigener_schluessel=bleibt", "zeitraum_bis=20",
                           "arbzeit_von=800", "arbzeit_bis=1930", "ganztags_std=8.0", "dbversion=13081"}));
    // The file numbers the kinds from 1 and the array from 0, so TArtEdit[6] is stored as
    // terminart7.
    EXPECT_TRUE(lines.contains("terminart7=Fortbildung"));
    EXPECT_TRUE(lines.contains("erw_rechte=an"));
    EXPECT_TRUE(lines.contains("terminart20=..."));
    // The change marker that tells other workstations to read the folder again.
    EXPECT_TRUE(Exists("dvchange.vld"));
    EXPECT_FALSE(Exists("~dvconfig.vld"));

    // Another workstation reads the folder afresh and works with the new values.
    Session other;
    // Shares nothing but the folder path with the first session, so whatever it knows must have
    // come from the files.
    other.dataFolder.path = dataFolder;
    BuildCatalogue(other);
    ASSERT_FALSE(ReloadSettings(other));
    ApplySystemSettings(other);
    EXPECT_EQ(other.systemSettings.viewHoursFrom, 600);
    EXPECT_EQ(other.systemSettings.workHoursTo, 1930);
    // The switch stored as erw_rechte=an arrives under this name in the settings.
    EXPECT_TRUE(other.folderSettings.employeeReadOnlyInForce);
    EXPECT_EQ(KindName(other.folderSettings, 6), "Fortbildung");
}

TEST_F(OptionsWindowTest, AHeldLockGivesTheLockMessageAndNoWindow) {
    Hold("~dvconfig.vld");  // another workstation has the window open
    // The helper returns false because the button gives only the message and the hook is not
    // entered for the options window.
    EXPECT_FALSE(WhileOptionsShown([](TZRaumForm&) {}));
    EXPECT_EQ(
        messages.Texts(),
        QStringList{
            "Datei ist momentan gesperrt ! ( ~dvconfig.vld )\n\nBitte versuchen Sie es gleich noch einmal."});
    // The lock belongs to someone else, so the failed attempt must leave it in place.
    EXPECT_TRUE(Exists("~dvconfig.vld"));
}

TEST_F(OptionsWindowTest, ACloudCounterThatCannotBeCreatedWritesNothingAndPutsBack) {
    // The link points into a folder that does not exist. Creating the counter file through it
    // therefore fails, and does so whatever rights the user running the test has.
    ASSERT_EQ(symlink("nirgends/dxnum.vld", DataPath("dxnum.vld").toLocal8Bit().constData()), 0);
    const QByteArray before = ReadRaw("dvconfig.vld");
    bool closed = false;
    WhileOptionsShown([&](TZRaumForm& w) {
        w.VonEdit->setText("6");
        // The box starts off, as the loaded lines have no cachemodus, so the click asks for cloud
        // mode.
        w.CacheModusCBox->click();
        Save(w);
        closed = !w.isVisible();
    });
    // Unlike a refused value, this failure closes the window, so the changed display start has to
    // be put back without Abbrechen.
    EXPECT_TRUE(closed);
    EXPECT_EQ(messages.Texts(), QStringList{"Datei für Cloud-Modus kann nicht angelegt werden"});
    EXPECT_EQ(ReadRaw("dvconfig.vld"), before) << Lines("dvconfig.vld").join(",").toStdString();
    EXPECT_FALSE(session().folderSettings.cloudMode);
    EXPECT_EQ(session().systemSettings.viewHoursFrom, 700);
    // The raw lines must be restored too. If they kept the 6, a later save could write it to the
    // file.
    EXPECT_TRUE(session().folderSettings.settingsLines.Lines().contains("zeitraum_von=7"));
    EXPECT_FALSE(Exists("~dvconfig.vld"));
}

// Without cloud mode nobody reads change files: the switch goes off only
// once the main site has folded and removed every one; until then the window
// says why and what to do, stays open with the box on, and writes nothing.
TEST_F(OptionsWindowTest, CloudModeGoesOffOnlyOnceNoChangeFileIsLeft) {
    // Replaces the file written in SetUp. The session still holds the old lines, so they are
    // loaded and applied again before the window is opened.
    WriteDataFile("dvconfig.vld", kConfig + QStringList{"cachemodus=an"});
    WriteDataFile("dxnum.vld", {});
    ASSERT_FALSE(ReloadSettings(session()));
    ApplySystemSettings(session());
    ASSERT_TRUE(session().folderSettings.cloudMode);
    const QString pending = "dx_0007_1202403_anna_PC-B_05__AB.vld";
    WriteDataFile(pending, {"vorher20240305AB=keinTermin", "20240305AB=E08000900#"});
    const QByteArray before = ReadRaw("dvconfig.vld");
    bool open = false, boxOn = false;
    WhileOptionsShown([&](TZRaumForm& w) {
        w.VonEdit->setText("6");
        // The box is on when the window opens, so this click asks to switch cloud mode off.
        w.CacheModusCBox->click();
        Save(w);
        open = w.isVisible();
        // Read before Abbrechen: it is the refusal itself that sets the box back on.
        boxOn = w.CacheModusCBox->isChecked();
        w.CancelBtn->click();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(boxOn);
    ASSERT_EQ(messages.Texts().size(), 1);
    const QString told = messages.Texts().first();
    // Only the parts a user needs are looked for: what was refused, which file is in the way,
    // where it is dealt with and what to do afterwards.
    for (const char* part : {"nicht ausgeschaltet", "eine Änderungsdatei",
                             "dx_0007_1202403_anna_PC-B_05__AB.vld", "Hauptstandort", "erneut ausschalten"})
        EXPECT_TRUE(told.contains(QString::fromUtf8(part))) << part << "\n" << told.toStdString();
    EXPECT_EQ(ReadRaw("dvconfig.vld"), before);
    EXPECT_TRUE(Exists(pending));
    EXPECT_TRUE(session().folderSettings.cloudMode);
    // The display start was changed in the same attempt and must not remain as a leftover of it.
    EXPECT_EQ(session().systemSettings.viewHoursFrom, 700);

    // Folded and removed at the main site: now it goes off.
    ASSERT_TRUE(QFile::remove(DataPath(pending)));
    // The same click as before; the only difference is that the change file is gone.
    WhileOptionsShown([&](TZRaumForm& w) {
        w.CacheModusCBox->click();
        Save(w);
    });
    // The messages were not cleared, so a count of 1 is still the earlier refusal and this save
    // added none.
    EXPECT_EQ(messages.Texts().size(), 1);
    // The line stays in the file with the value "aus"; it is not removed.
    EXPECT_TRUE(Lines("dvconfig.vld").contains("cachemodus=aus"));
    EXPECT_FALSE(session().folderSettings.cloudMode);
}

TEST_F(OptionsWindowTest, AFailedWriteKeepsTheWindowOpenWithoutChangeMarker) {
    // The file has to go first, because a folder cannot be made under a name that is in use. The
    // window still opens, as the settings were loaded into the session in SetUp.
    QFile::remove(DataPath("dvconfig.vld"));
    ASSERT_TRUE(QDir(dataFolder).mkdir("dvconfig.vld"));  // a folder where the file belongs
    bool open = false;
    WhileOptionsShown([&](TZRaumForm& w) {
        w.ArbStdProTagEdit->setText("7,5");
        Save(w);
        open = w.isVisible();
        // The input is kept as typed, with its comma, so the save can be tried again.
        EXPECT_EQ(w.ArbStdProTagEdit->text(), "7,5");
    });
    EXPECT_TRUE(open);
    // A marker would make other workstations reload settings that were not written.
    EXPECT_FALSE(Exists("dvchange.vld"));
}

TEST_F(OptionsWindowTest, F1OpensItsHelpWhoseLinksCanBeFollowed) {
    // The help file is copied below the user's data folder, so this points into the test's
    // temporary folder and the real one stays untouched.
    const QString dataHome = tempRoot.path() + QStringLiteral("/xdg");
    const QByteArray homeBefore = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kBuiltInHelpFile), DataPath("viraruvevo_help.rcc")));
    // A local object that the session is connected to, so it has to be disconnected again before
    // the test ends.
    ProgramHelpWindow program;
    session().helpWindow.Connect(program);
    QUrl opened, followed;
    bool usable = false;
    WhileOptionsShown([&](TZRaumForm& w) {
        QTest::keyClick(&w, Qt::Key_F1);
        THelpWindow* help = OpenHelpWindow();
        ASSERT_NE(help, nullptr);
        // Address and state are read here, because the help window closes together with the
        // options window.
        opened = help->Browser->source();
        // Beside the modal options window the help window is not blocked.
        usable = help->parentWidget() == &w && help->isEnabled();
        messages.Clear();
        // A second F1 must give the notice and not a second window.
        QTest::keyClick(&w, Qt::Key_F1);  // open already
        EXPECT_EQ(messages.Texts(), QStringList{"Hilfedatei viraruvevo_help.rcc ist bereits geöffnet !"});
        QTest::keyClick(help->Browser, Qt::Key_Tab);  // to the first link, "Inhalt"
        QTest::keyClick(help->Browser, Qt::Key_Return);
        followed = help->Browser->source();
    });
    EXPECT_EQ(OpenHelpWindow(), nullptr);  // closed with the options window
    // Done before the checks below, so that the session no longer refers to the local object when
    // the test ends.
    session().helpWindow.Disconnect();
    // A null value means the variable was not set before, so it is removed and not left behind as
    // an empty one.
    if (homeBefore.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", homeBefore);
    EXPECT_EQ(opened.fileName(), "vel095_system.htm");
    // The help opens at the section for this window, not just at the top of the page.
    EXPECT_EQ(opened.fragment(), "zraum_termart");
    EXPECT_TRUE(usable);
    EXPECT_EQ(followed.fileName(), "vel010_inhalt.htm");
    // The copy under the redirected data folder shows that the variable took effect.
    EXPECT_TRUE(QFileInfo::exists(dataHome + "/viraruvevo/viraruvevo_help.rcc"));
}

}  // namespace
