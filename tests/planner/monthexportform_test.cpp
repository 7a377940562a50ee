#include "planner/forms/monthexportform.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "app/mainform.h"
#include "core/forms/modal.h"
#include "core/viewdate.h"
#include "session/session.h"
#include "support/testenv.h"

namespace {
class MonthExportForm : public ProgramWindowsTest {};
}  // namespace

TEST_F(MonthExportForm, TheMainWindowsMonthFollowsTheStepsAndComesBackOnClosing) {
    session().view.shownYear = 2024;
    session().view.shownMonth = 3;
    TTermAusForm form(session(), mainWindow->maWahlForm());
    const ScopedModalHook hook([&](QDialog& shown) {
        if (&shown != &form) return;  // a notice of the month view
        form.MonatM_SBtn->click();
        form.JahrP_SBtn->click();
        EXPECT_EQ(session().view.shownYear * 100 + session().view.shownMonth, 202502);
        EXPECT_EQ(form.MonatSText->text(), "02");
        shown.reject();
    });
    ShowModal(form);
    EXPECT_EQ(session().view.shownYear * 100 + session().view.shownMonth, 202403);
}
