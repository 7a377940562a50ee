/*
 * Checks that calls from lower layers up to the windows are wired to an owner, and that each
 * opener reaches the right window. The first test works on the slots registered with a session's
 * upwardScope: it disconnects some, resets a set and creates a second session, then reads back the
 * names of the unconnected ones. The second test triggers the openers in the built main window and
 * uses a modal hook to catch the dialog that appears. Both need the windows built beforehand,
 * since that is what connects the slots.
 */
#include "core/upwardcalls.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/mainform.h"
#include "appointments/forms/hourpickerform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/forms/listmessageform.h"
#include "core/forms/modal.h"
#include "core/refresh.h"
#include "core/viewwindows.h"
#include "planner/maintimer.h"
#include "session/session.h"
#include "staff/forms/contactsform.h"
#include "staff/forms/departmentcoloursform.h"
#include "staff/forms/systemoptionsform.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"
#include "timerec/forms/bookingcorrectionsform.h"
#include "timerec/forms/bookinglimitsform.h"
#include "timerec/forms/breakwindowsform.h"
#include "timerec/forms/employeecardform.h"
#include "timerec/forms/timegraphicform.h"
#include "webpublish/forms/intakelogviewerform.h"

namespace {

class UpwardCallOwnersTest : public ProgramWindowsTest {
  protected:
    // Makes the comparison independent of the order in which unconnected slots are reported.
    static QStringList Sorted(QStringList names) {
        names.sort();
        return names;
    }
};

}  // namespace

TEST_F(UpwardCallOwnersTest, EveryStepHasItsOwnerOnceTheWindowsAreBuiltAndAClearedOneIsNamed) {
    // The baseline: with the windows built, no slot is left open, so the names found further down
    // come from the disconnects that follow.
    EXPECT_EQ(CheckUpwardCalls(&session().upwardScope), QStringList());

    session().pollCalls.eventLog.Disconnect();
    session().planner.timerCalls.sideSteps.Disconnect();
    session().views.plannerView.Disconnect();
    EXPECT_EQ(Sorted(CheckUpwardCalls(&session().upwardScope)),
              (QStringList{"session.planner.timerCalls.sideSteps", "session.pollCalls.eventLog",
                           "session.views.plannerView"}));

    // A reset keeps the names; a set made for it is listed only while it lives.
    session().pollCalls = PollCalls{};
    EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.eventLog"), 1);
    {
        // The spare set reports under the same names as the session's own. Its eventLog is
        // connected, so that name still counts once, while staffSteps is open in both sets and
        // counts twice. When the block ends the spare set is gone and the count drops back to 1.
        PollCalls spare;
        RecordingEventLog log;
        spare.eventLog.Connect(log);
        EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.eventLog"), 1);
        EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.staffSteps"), 2);
    }
    EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.staffSteps"), 1);

    // A second session alive beside it (another workstation) answers for its own slots only.
    Session other;
    // The new session's staffSteps is open as well, yet the count stays at 1 because each scope
    // lists its own slots.
    EXPECT_EQ(UnconnectedCalls(&session().upwardScope).count("session.pollCalls.staffSteps"), 1);
    EXPECT_EQ(UnconnectedCalls(&other.upwardScope).count("session.pollCalls.staffSteps"), 1);
    EXPECT_EQ(UnconnectedCalls(&other.upwardScope).count("session.views.plannerView"), 1);
    // An unconnected call does its idle thing: here nothing.
    ShowMainStatus(other);
}

TEST_F(UpwardCallOwnersTest, EveryWindowOpensTheSiblingItWasGivenAtConstruction) {
    session().staff.contacts.EditColours = StringList{QStringLiteral("Verkauf=255")};
    auto* breaks = mainWindow->findChild<TZeitPauseForm*>();
    auto* limits = mainWindow->findChild<TZeitGrenzenForm*>();
    auto* corrections = mainWindow->findChild<TZeitKorrForm*>();
    auto* card = mainWindow->findChild<TMaAnzTelForm*>();
    auto* graphic = mainWindow->findChild<TMonatGrafikZeForm*>();
    // Stops here if a window is absent, because the cases below dereference these pointers.
    ASSERT_TRUE(breaks && limits && corrections && card && graphic);
    const QDialog* hourPicker = mainWindow->auswStdForm();
    const QDialog* rangePicker = mainWindow->auswZeitForm();
    const QDialog* opened = nullptr;
    // Keeps only the first dialog of a case, so one opened later from inside it cannot replace the
    // window under test.
    ScopedModalHook hook([&](QDialog& d) {
        if (!opened) opened = &d;
    });
    const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); };
    const struct {
        const char* opener;
        std::function<void()> open;
        const QDialog* window;
    } cases[] = {
        {"contacts' colours", [&] { mainWindow->maTelefForm()->ChgFarbeBtn->click(); },
         mainWindow->abtFarbenForm()},
        {"options' display start", [&] { click(mainWindow->zRaumForm()->VonEdit); }, hourPicker},
        {"breaks' first start", [&] { click(breaks->Rows[0].VonEdit); }, hourPicker},
        {"limits' January", [&] { (void)limits->OpenTimePicker(1); }, rangePicker},
        {"corrections' times", [&] { corrections->ZKomStdEditClick(); }, rangePicker},
        {"intake log's times", [&] { click(mainWindow->webMailProtoForm()->UzvEdit1); }, rangePicker},
        {"card's graphic", [&] { card->MonatGrafikBtn->click(); }, graphic},
        {"corrections' graphic", [&] { corrections->MonatGrafikZeBtn->click(); }, graphic},
        {"card's external times", [&] { card->PfeilnuImageClick(); }, mainWindow->lBoxMessageForm()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        // Must be cleared for each case. The options' and the breaks' cases both expect the hour
        // picker, so a leftover pointer would let the second one pass without opening anything.
        opened = nullptr;
        c.open();
        // Compares addresses, not types: the opener has to show the very instance the main window
        // holds.
        EXPECT_EQ(opened, c.window);
    }
}
