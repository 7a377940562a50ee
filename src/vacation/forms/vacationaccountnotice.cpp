/*
 * Reads an employee's account through the session, sets the shared notice look, shows the text and
 * puts the look back.
 */
#include "vacation/forms/vacationaccountnotice.h"

#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/noticewindow.h"
#include "core/viewdate.h"
#include "staff/employees.h"
#include "vacation/vacationaccounts.h"
#include "vacation/vacationsession.h"

void VacationAccountNotice::ShowVacationAccount(const QString& employeeKey) {
    // An account file that cannot be read is told first; the summary still
    // shows the days planned.
    for (const Refusal& unread :
         ::ShowVacationAccount(session_, employeeKey, VacationAccountShow::FiguresOnly))
        ShowRefusal(unread);
    // A reference to the session's own look, so the settings must be in place before ShowNotice
    // and are undone after it.
    NoticeLook& look = session_.noticeLook;
    look.AccountLook = true;
    look.LabelHeight = 196;
    look.ChipColour = session_.folderSettings.KindColour[4];
    look.Title = QStringLiteral("    Urlaub ") + QString::number(session_.view.shownYear);
    ShowNotice(VacationAccountText(DisplayNameOf(session_, employeeKey),
                                   session_.vacation.accounts.VacationFigures));
    // Without this the next notice would inherit the account look, its height and its title.
    ResetNoticeLook(session_);
}
