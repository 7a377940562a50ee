/*
 * Creates the time-recording windows under one parent and joins them to the file dialogs and to
 * the main window's command. The card and the menu share one month graphic, which therefore has to
 * exist before either. File choice is handed in as callbacks that return the chosen path, or an
 * empty text when the user cancels. Only menu and card are returned; the graphic and the page
 * dialog stay reachable through the pointers stored here.
 */
#include "timerec/forms/timerecordingwindows.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "appointments/forms/hourpickerform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/forms/modal.h"
#include "core/modaldialog.h"
#include "planner/hover.h"
#include "session/session.h"
#include "staff/adminpages.h"
#include "staff/forms/settingsform.h"
#include "timerec/forms/bookingcorrectionsform.h"
#include "timerec/forms/bookinglimitsform.h"
#include "timerec/forms/breakwindowsform.h"
#include "timerec/forms/employeecardform.h"
#include "timerec/forms/externalkindsform.h"
#include "timerec/forms/gotopageform.h"
#include "timerec/forms/monthevaluationform.h"
#include "timerec/forms/targeteditorform.h"
#include "timerec/forms/timegraphicform.h"
#include "timerec/forms/timerecordingmenuform.h"

TimeRecordingWindows CreateTimeRecordingWindows(Session& session, QWidget* parent,
                                                TimeRecordingLinks& windows) {
    auto* graphic = new TMonatGrafikZeForm(session, parent);
    auto* card = new TMaAnzTelForm(session, graphic, windows.lBoxMessageForm(), parent);
    auto* menu = new TZeitVerwForm(session, windows.auswStdForm(), windows.auswZeitForm(), graphic,
                                   windows.lBoxMessageForm(), parent);
    auto* page = new TMaSeiteForm(session, parent);

    card->AskExportPath = [card](const QString& proposed) {
        return QFileDialog::getSaveFileName(card, QStringLiteral("Speichern als"), proposed,
                                            QStringLiteral("Textdatei (*.txt)"));
    };

    // Builds one callback per window. The inner lambda copies the parent pointer, so it stays
    // usable after this function returns.
    auto askWorkbook = [](QWidget* parent) {
        return [parent](const QString& proposed) {
            return QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern als"), proposed);
        };
    };
    menu->Targets->AskWorkbookPath = askWorkbook(menu->Targets);
    menu->Evaluation->AskWorkbookPath = askWorkbook(menu->Evaluation);
    menu->Evaluation->ZeitExternForm->AskWorkbookPath = askWorkbook(menu->Evaluation->ZeitExternForm);
    menu->Corrections->AskExportPath = askWorkbook(menu->Corrections);

    // The handler keeps a reference to session, which must outlive it. The dialog is reused, so
    // the last entry is cleared before each showing.
    windows.SetCommandHandler(QStringLiteral("SeiteSText"), [page, &session] {
        page->SeiteEdit->clear();
        {
            // Lives in its own block so that it ends as soon as the modal dialog returns.
            const ModalDialogShown shown;
            ShowModal(*page);
        }
    });
    return {menu, card};
}
