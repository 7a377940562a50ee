#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "../appointments/editorfixture.h"
#include "recurring/daydialogeditors.h"
#include "recurring/forms/daydialogform.h"
#include "session/session.h"
#include "support/upwardfakes.h"

namespace {

using DayEditorOpening = EditorTest;

}  // namespace

// A sync tool replacing the month file leaves it cut or empty for a moment.
// An editor opened on it would show the day empty, and its save would replace
// the day: the day dialog's button refuses with the save's own text instead.
TEST_F(DayEditorOpening, AMonthFileFoundCutKeepsTheOneTimeEditorClosed) {
    ScriptedEditor oneTime;
    oneTime.Answer(session().appointments.windows.editors.oneTime);
    LoadDay(QStringLiteral("E08000930Kunde#"));
    TMaTerminForm dialog(session(), nullptr);
    QFile cut(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.close();
    SetModified(QStringLiteral("dv202403.vld"), fixedNow.addSecs(5));

    messages.Clear();
    dialog.NeuTermBtn->click();
    EXPECT_EQ(oneTime.shown, 0);
    EXPECT_EQ(messages.Texts(),
              QStringList{"Datei dv202403.vld ist unvollständig oder leer und wird nicht überschrieben.\n\n"
                          "Bitte versuchen Sie es gleich noch einmal."});
    EXPECT_EQ(Lines(QStringLiteral("lockterm.vld")).Lines(), QStringList());

    // Whole again: the editor opens on the day as it is.
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315AB=E08000930Kunde#")});
    EXPECT_FALSE(StartOneTimeEdit(session()).Refused());
    EXPECT_EQ(oneTime.shown, 1);
    EXPECT_EQ(session().appointments.dayEditorRows.Rows[0].description, QStringLiteral("Kunde"));
}
