#include "timerec/forms/timerecordingwindows.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "appointments/forms/hourpickerform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/forms/modal.h"
#include "core/messages.h"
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

void CreateTimeRecordingWindows(Session& session, QWidget* parent, TimeRecordingLinks& windows) {
    auto* graphic = new TMonatGrafikZeForm(session, parent);
    auto* card = new TMaAnzTelForm(session, graphic, windows.lBoxMessageForm(), parent);
    auto* menu = new TZeitVerwForm(session, parent);
    auto* breaks = new TZeitPauseForm(session, windows.auswStdForm(), menu);
    auto* kinds = new TZeitVorgabeForm(session, menu);
    auto* limits = new TZeitGrenzenForm(session, windows.auswZeitForm(), menu);
    auto* page = new TMaSeiteForm(session, parent);
    auto* corrections =
        new TZeitKorrForm(session, windows.auswZeitForm(), graphic, windows.lBoxMessageForm(), menu);
    auto* targets = new TZeitSollForm(session, menu);
    auto* evaluation = new TZeitMonatForm(session, menu);

    session.planner.contactCard.Connect(*card);
    card->AskExportPath = [card](const QString& proposed) {
        return QFileDialog::getSaveFileName(card, QStringLiteral("Speichern als"), proposed,
                                            QStringLiteral("Textdatei (*.txt)"));
    };

    if (TSteuerForm* s = windows.steuerForm())
        s->SetButtonOpener(AdminButton::TimeRecording, [menu] { ShowModal(*menu); });
    menu->OpenExternalKinds = [kinds] { (void)kinds->ShowModalLocked(); };
    menu->OpenBreakWindows = [breaks] { (void)breaks->ShowModalLocked(); };
    menu->OpenBookingLimits = [limits] { ShowModal(*limits); };
    menu->OpenTargets = [targets] { (void)targets->ShowModalLocked(); };
    menu->OpenCorrections = [corrections] { ShowModal(*corrections); };
    menu->OpenEvaluation = [evaluation] {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            evaluation->setGeometry(EvaluationWindowGeometry(screen->availableGeometry().width(),
                                                             screen->availableGeometry().height()));
        ShowModal(*evaluation);
    };
    auto askWorkbook = [](QWidget* parent) {
        return [parent](const QString& proposed) {
            return QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern als"), proposed);
        };
    };
    targets->AskWorkbookPath = askWorkbook(targets);
    evaluation->AskWorkbookPath = askWorkbook(evaluation);
    evaluation->ZeitExternForm->AskWorkbookPath = askWorkbook(evaluation->ZeitExternForm);
    corrections->AskExportPath = askWorkbook(corrections);

    windows.SetCommandHandler(QStringLiteral("SeiteSText"), [page, &session] {
        page->SeiteEdit->clear();
        Dialogs().noModalDialogOpen = 0;
        ShowModal(*page);
        Dialogs().noModalDialogOpen = 1;
    });
}
