#include "core/forms/startup.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>
#include <cstdio>

#include "appointments/forms/timerangepickerform.h"
#include "appointments/forms/extendeddescriptionform.h"
#include "appointments/forms/daydialogform.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/dayeditorform.h"
#include "core/forms/aboutform.h"
#include "core/forms/listmessageform.h"
#include "core/forms/mainform.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/forms/messageboxform.h"
#include "appointments/eventlog.h"
#include "core/busycursor.h"
#include "core/hooks.h"
#include "core/extrafreedays.h"
#include "planner/neighbourmonths.h"
#include "recurring/recurringstore.h"
#include "staff/weekplans.h"
#include "staff/employeeselection.h"
#include "office/mailconnection.h"
#include "office/uploadconnection.h"
#include "timerec/contactcaptions.h"
#include "webpublish/websettings.h"
#include "vacation/vacationaccounts.h"
#include "core/refresh.h"
#include "core/messages.h"
#include "staff/forms/passwordform.h"
#include "staff/forms/employeeselectionform.h"
#include "staff/forms/longnamesform.h"
#include "staff/forms/contactsform.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/employeelistform.h"
#include "office/forms/folderpickerdialog.h"
#include "staff/forms/settingsform.h"
#include "staff/staffstate.h"
#include "core/forms/publicholidaysform.h"
#include "core/forms/schoolholidaysform.h"
#include "core/forms/extrafreedaysform.h"
#include "planner/forms/timerform.h"
#include "planner/maintimer.h"
#include "staff/workstationsettings.h"

#include <functional>
#include <vector>

void ShowPlainMessage(const QString& caption, const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    if (headless && !HasModalHook()) return;
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    ShowModal(box);
}

bool LoadGermanQtTexts() {
    const QString name = QStringLiteral("qtbase_de");
    // The application owns the translator, so a second call finds it.
    if (QCoreApplication::instance()->findChild<QTranslator*>(name)) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(name);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {
// Every created window, in creation order, so the end deletes them last first.
std::vector<std::function<void()>>& Deleters() {
    static std::vector<std::function<void()>> d;
    return d;
}

template <typename Form>
void Create(Form*& global) {
    global = new Form;
    Deleters().push_back([&global] {
        delete global;
        global = nullptr;
    });
}
}  // namespace

// One line per window of the program, in its fixed creation order; a window
// not built yet stays a comment at its place.
void InstallStepOwners() {
    InstallRecurringListOwner();
    InstallWeekPlanOwner();
    InstallVacationAccountOwner();
    InstallNeighbourMonthOwner();
    InstallChosenSelectionOwner();
    InstallContactCaptionsOwner();
    InstallMailConnectionOwner();
    InstallUploadConnectionOwner();
    InstallWebSettingsOwner();
}

void CreateForms() {
    InstallStepOwners();
    InstallStaffPollSteps();
    InstallExtraFreeDayPollSteps();
    InstallNeighbourMonthPollSteps();
    Create(MainForm);
    Create(TermNeuForm);
    Create(MaTerminForm);
    // MaPassForm
    Create(AktPassForm);
    Create(SteuerForm);
    // AdminPassForm
    Create(MaOpenForm);
    // MaSuchForm
    Create(MaFilterForm);
    // MaSeiteForm
    // ZRaumForm
    Create(MListeForm);
    // MaWochPlanForm
    Create(AboutForm);
    Create(MaTelefForm);
    // MaAnzTelForm
    // VorgabeForm
    // MonatDruckForm
    // MaPwResetForm
    // TermAusForm
    // MaWocheForm
    Create(FerienForm);
    // JahrKalForm
    // WdhTerminForm
    // ExtWdhTerminForm
    // ZusFilterForm
    // UeJahrForm
    // JahrTermForm
    // AuswTagForm
    Create(ZFeiertageForm);
    // FilterWahlForm
    // MasuTermForm
    Create(MaLBezForm);
    // UeDruckForm
    Create(MaWahlForm);
    Create(TimerForm);
    // MonPlusForm
    // M_AutoTagForm
    // AbtFarbenForm
    // RestUrlForm
    Create(FeiertagForm);
    Create(SchnellForm);
    Create(AuswZeitForm);
    // AuswStdForm
    // ExcelRemoteControlForm
    Create(ErwBesForm);
    // AllErwBesForm
    // UrlTabelleForm
    // UrlUebertragForm
    // UrlEinzelUeForm
    // LaTeChgForm
    // ExpOutlookForm
    // BackupForm
    // RechteForm
    // MonatFO2Form
    // WocheFO1Form
    // OlDirectForm
    Create(ZeigeBotschaftForm);
    // ZeitExternForm
    // ZeitMonatForm
    // ZeitSollVorbelForm
    // ZeitUeberForm
    Create(LBoxMessageForm);
    // ZeitKorrForm
    // ZeitPauseForm
    // ZeitSollForm
    // ZeitVorgabeForm
    // ZeitVerwForm
    // ZeitGrenzenForm
    // TermProtoForm
    // WebAnsichtForm
    // MaWebIDForm
    // WebMailProtoForm
    // IcalTerminForm
    // OlAuswKalForm
    Create(ZeigeNachrichtForm);
    // SshSftpForm
    // EmailVerbForm
    // PdfEmailForm
    // FtpVerbForm
    // MonatGrafikForm
    // TermDatKopForm
    // MonatGrafikZeForm
    // GelTerminForm
    // UrlAntragForm
    // UrlGenehmForm
    // UrlGenMaForm
    // TermDatDelForm
    // ZeigeWebProtoForm
    // WebHtAccessForm

    InstallMessageHandler([](const QString& text, int kind) { return ZeigeNachrichtForm->Ask(text, kind); });
    InstallNoticeHandler([](const QString& text) { ZeigeBotschaftForm->ShowText(text); });
    InstallFolderPickerDialog();
    InstallBusyCursorHandler([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    PollOwners().WriteEventLog = LogEvent;
    SteuerOwners().WorkstationEmployeeChanged = WorkstationEmployeeChanged;
    // From here on every step offered to the units above must have its owner.
    CheckHookOwners();
}

void DestroyForms() {
    SteuerOwners().WorkstationEmployeeChanged = nullptr;
    PollOwners().WriteEventLog = nullptr;
    InstallFolderPicker(nullptr);
    InstallBusyCursorHandler(nullptr);
    InstallMessageHandler(nullptr);
    InstallNoticeHandler(nullptr);
    auto& deleters = Deleters();
    for (auto it = deleters.rbegin(); it != deleters.rend(); ++it) (*it)();
    deleters.clear();
}
