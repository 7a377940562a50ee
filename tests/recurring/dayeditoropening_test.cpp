#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <functional>

#include "../appointments/editorfixture.h"
#include "appointments/daystore.h"
#include "recurring/daydialogeditors.h"
#include "recurring/forms/daydialogform.h"
#include "session/session.h"
#include "support/upwardfakes.h"

namespace {

using DayEditorOpening = EditorTest;

}  // namespace

// A sync tool replacing the month file leaves it cut inside a line for a
// moment, or moves it away. An editor opened on it would show the day empty,
// and its save would replace the day: the day dialog's button refuses with
// what happened and what to do, and opens on the day once the file is back.
TEST_F(DayEditorOpening, AMonthFileFoundCutOrAwayKeepsTheOneTimeEditorClosed) {
    const QString name = QStringLiteral("dv202403.vld"), path = DataPath(name);
    const struct {
        const char* what;
        std::function<void()> disturb, restore;
        QString told;
    } cases[] = {
        {"cut inside a line",
         [&] {
             const QByteArray whole = ReadRaw(name);
             QFile cut(path);
             ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
             cut.write(whole.left(whole.size() - 5));
             cut.close();
             SetModified(name, fixedNow.addSecs(5));
         },
         [&] { WriteDataFile(name, {QStringLiteral("20240315AB=E08000930Kunde#")}); },
         QStringLiteral("Datei dv202403.vld ist unvollständig oder leer und wird nicht überschrieben.\n\n"
                        "Bitte versuchen Sie es gleich noch einmal.")},
        {"moved away", [&] { ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".weg"))); },
         [&] { ASSERT_TRUE(QFile::rename(path + QStringLiteral(".weg"), path)); },
         QStringLiteral(
             "Die Datei dv202403.vld ist zur Zeit nicht im Datenordner. Ein Synchronisations- oder "
             "Kopierprogramm legt sie meist nach kurzer Zeit zurück.\n\nWarten Sie, bis sie wieder "
             "im Datenordner ist, oder stellen Sie sie aus der Datensicherung wieder her, und "
             "versuchen Sie es dann noch einmal.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedEditor oneTime;
        oneTime.Answer(session().appointments.windows.editors.oneTime);
        LoadDay(QStringLiteral("E08000930Kunde#"));
        TMaTerminForm dialog(session(), nullptr);
        c.disturb();

        messages.Clear();
        dialog.NeuTermBtn->click();
        EXPECT_EQ(oneTime.shown, 0);
        EXPECT_EQ(messages.Texts(), QStringList{c.told});
        EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList());

        // Back whole: the editor opens on the day as it is.
        c.restore();
        EXPECT_FALSE(StartOneTimeEdit(session()).Refused());
        EXPECT_EQ(oneTime.shown, 1);
        EXPECT_EQ(session().appointments.dayEditorRows.Rows[0].description, QStringLiteral("Kunde"));
        EXPECT_FALSE(GiveBackDayLock(session()).Refused());
    }
}

// A month emptied from outside while this workstation shows it lost every
// line it holds, as a copy cut at a line end loses its last ones: the editor
// opens on the day as held here, and its save asks whether to keep the month.
TEST_F(DayEditorOpening, AnEmptiedMonthOpensTheOneTimeEditorOnTheHeldDay) {
    ScriptedEditor oneTime;
    oneTime.Answer(session().appointments.windows.editors.oneTime);
    LoadDay(QStringLiteral("E08000930Kunde#"));
    TMaTerminForm dialog(session(), nullptr);
    QFile emptied(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
    emptied.close();
    SetModified(QStringLiteral("dv202403.vld"), fixedNow.addSecs(5));

    messages.Clear();
    dialog.NeuTermBtn->click();
    EXPECT_EQ(oneTime.shown, 1);
    EXPECT_EQ(messages.Texts(), QStringList());
    EXPECT_EQ(session().appointments.dayEditorRows.Rows[0].description, QStringLiteral("Kunde"));
}

// The refusal leaves the dialog as it was: the day listed from the month as
// last found whole, printing and the PDF offered. Once the file is whole
// again, the list is built from it.
TEST_F(DayEditorOpening, AMonthFileFoundCutLeavesTheListAndItsButtons) {
    const QByteArray whole = Utf8FileBytes({QStringLiteral("20240315AB=E08000930Kunde#")});
    const QByteArray cuts[] = {whole.left(2), whole.left(whole.size() - 5)};
    int second = 0;
    for (const QByteArray& cutBytes : cuts) {
        LoadDay(QStringLiteral("E08000930Kunde#"));
        TMaTerminForm dialog(session(), nullptr);
        dialog.show();
        (void)dialog.grab();
        ASSERT_EQ(session().appointments.dayEditGates.dayItems.size(), 1);
        QFile cut(DataPath(QStringLiteral("dv202403.vld")));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(cutBytes);
        cut.close();
        SetModified(QStringLiteral("dv202403.vld"), fixedNow.addSecs(++second));

        messages.Clear();
        dialog.NeuTermBtn->click();
        (void)dialog.grab();  // painted again once the box is closed
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts()[0].startsWith(u"Datei dv202403.vld ist unvollständig"));
        EXPECT_EQ(session().appointments.dayEditGates.dayItems.size(), 1);
        EXPECT_TRUE(dialog.DruckBtn->isEnabled());
        EXPECT_TRUE(dialog.ExportPdfBtn->isEnabled());

        WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315AB=E10001100Neu#")});
        SetModified(QStringLiteral("dv202403.vld"), fixedNow.addSecs(++second));
        (void)dialog.grab();
        ASSERT_EQ(session().appointments.dayEditGates.dayItems.size(), 1);
        EXPECT_TRUE(session().appointments.dayEditGates.dayItems[0].contains(u"Neu"));
        EXPECT_TRUE(messages.Texts().size() == 1) << messages.Texts().join(u'\n').toStdString();
    }
}
