/*
 * Opens the month export dialog modally over the main window, steps its month and year buttons
 * from a hook, and checks that the main view follows and returns to its earlier date, mode and
 * month grid on closing.
 */
#include "planner/forms/monthexportform.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "app/mainform.h"
#include "core/forms/modal.h"
#include "core/viewdate.h"
#include "planner/navigation.h"
#include "session/session.h"
#include "support/testenv.h"

namespace {
class MonthExportForm : public ProgramWindowsTest {};
}  // namespace

TEST_F(MonthExportForm, TheMainWindowsMonthFollowsTheStepsAndComesBackOnClosing) {
    // The user's week of 14.03.2024; the steps show months from their first day.
    const ShownView had{2024, 3, 14, ViewMode::Week, 1};
    TTermAusForm form(session(), mainWindow->maWahlForm());
    // The hook must exist before ShowModal, which returns only after reject.
    const ScopedModalHook hook([&](QDialog& shown) {
        if (&shown != &form) return;  // a notice of the month view
        form.MonatM_SBtn->click();
        form.JahrP_SBtn->click();
        // One month back and one year on from March 2024 is February 2025.
        EXPECT_EQ(session().view.shownYear * 100 + session().view.shownMonth, 202502);
        EXPECT_EQ(form.MonatSText->text(), "02");
        shown.reject();
    });
    ShowView(session(), had);
    ShowModal(form);
    EXPECT_EQ(CurrentShownView(session()), had);
    EXPECT_EQ(session().shownMonth.grid.DayCount, 31);
}
