#include "timerec/forms/timerecordingwindows.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "appointments/forms/hourpickerform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/forms/listmessageform.h"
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
    auto* card = new TMaAnzTelForm(session, parent);
    auto* menu = new TZeitVerwForm(session, parent);
    auto* breaks = new TZeitPauseForm(session, menu);
    auto* kinds = new TZeitVorgabeForm(session, menu);
    auto* limits = new TZeitGrenzenForm(session, menu);
    auto* page = new TMaSeiteForm(session, parent);
    auto* corrections = new TZeitKorrForm(session, menu);
    auto* targets = new TZeitSollForm(session, menu);
    auto* evaluation = new TZeitMonatForm(session, menu);
    auto* graphic = new TMonatGrafikZeForm(session, parent);
    TimeRecordingLinks* main = &windows;

    session.planner.contactCard.Connect(*card);
    card->AskExportPath = [card](const QString& proposed) {
        return QFileDialog::getSaveFileName(card, QStringLiteral("Speichern als"), proposed,
                                            QStringLiteral("Textdatei (*.txt)"));
    };
    card->ShowLeftAligned = [card](const QString& text) {
        // The notice's look with its lines left-aligned, so the tab columns stand.
        QDialog notice(card);
        notice.setWindowTitle(QStringLiteral("VELORIN"));
        auto* box = new QVBoxLayout(&notice);
        auto* label = new QLabel(text, &notice);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        box->addWidget(label);
        auto* ok = new QPushButton(QStringLiteral("OK"), &notice);
        QObject::connect(ok, &QPushButton::clicked, &notice, &QDialog::accept);
        box->addWidget(ok, 0, Qt::AlignCenter);
        ShowModal(notice);
    };
    card->ShowTextWindow = [main](const QStringList& lines) {
        TLBoxMessageForm* f = main->lBoxMessageForm();
        if (!f) return;
        f->MessageREdit->setPlainText(lines.join(u'\n'));
        ShowModal(*f);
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
    auto showGraphic = [graphic](const QString& name, const QString& key) { graphic->ShowFor(name, key); };
    card->ShowGraphic = showGraphic;
    corrections->ShowGraphic = showGraphic;
    auto askWorkbook = [](QWidget* parent) {
        return [parent](const QString& proposed) {
            return QFileDialog::getSaveFileName(parent, QStringLiteral("Speichern als"), proposed);
        };
    };
    targets->AskWorkbookPath = askWorkbook(targets);
    evaluation->AskWorkbookPath = askWorkbook(evaluation);
    evaluation->ZeitExternForm->AskWorkbookPath = askWorkbook(evaluation->ZeitExternForm);
    corrections->AskExportPath = askWorkbook(corrections);
    corrections->ShowLeftAligned = card->ShowLeftAligned;
    corrections->ShowTextWindow = card->ShowTextWindow;
    breaks->PickHour = [main](QChar target, QLineEdit* field, const QPoint& at) {
        return main->auswStdForm() && main->auswStdForm()->Pick(target, at, field, nullptr, nullptr);
    };
    limits->ShowTimePicker = [main](const QPoint& at) {
        TAuswZeitForm* picker = main->auswZeitForm();
        if (!picker) return false;
        picker->move(at);
        return ShowModal(*picker) == QDialog::Accepted;
    };
    corrections->ShowTimePicker = limits->ShowTimePicker;

    windows.SetCommandHandler(QStringLiteral("SeiteSText"), [page, &session] {
        page->SeiteEdit->clear();
        Dialogs().noModalDialogOpen = 0;
        ShowModal(*page);
        Dialogs().noModalDialogOpen = 1;
    });
}
