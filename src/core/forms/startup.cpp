#include "core/forms/startup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "core/forms/lboxmessageform.h"
#include "core/forms/mainform.h"
#include "core/forms/modal.h"
#include "core/forms/zeigebotschaftform.h"
#include "core/forms/zeigenachrichtform.h"
#include "core/busycursor.h"
#include "core/messages.h"
#include "staff/forms/steuerform.h"

void ShowPlainMessage(const QString& caption, const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    if (headless && !HasModalHook()) return;
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    ShowModal(box);
}

void CreateForms() {
    MainForm = new TMainForm;
    // TermNeuForm, MaTerminForm, MaPassForm, AktPassForm
    SteuerForm = new TSteuerForm;
    // AdminPassForm, MaOpenForm, MaSuchForm, MaFilterForm, MaSeiteForm, ZRaumForm, MListeForm,
    // MaWochPlanForm, AboutForm, MaTelefForm, MaAnzTelForm, VorgabeForm, MonatDruckForm,
    // MaPwResetForm, TermAusForm, MaWocheForm, FerienForm, JahrKalForm, WdhTerminForm,
    // ExtWdhTerminForm, ZusFilterForm, UeJahrForm, JahrTermForm, AuswTagForm, ZFeiertageForm,
    // FilterWahlForm, MasuTermForm, MaLBezForm, UeDruckForm, MaWahlForm, TimerForm, MonPlusForm,
    // M_AutoTagForm, AbtFarbenForm, RestUrlForm, FeiertagForm, SchnellForm, AuswZeitForm,
    // AuswStdForm, ExcelRemoteControlForm, ErwBesForm, AllErwBesForm, UrlTabelleForm,
    // UrlUebertragForm, UrlEinzelUeForm, LaTeChgForm, ExpOutlookForm, BackupForm, RechteForm,
    // MonatFO2Form, WocheFO1Form, OlDirectForm
    ZeigeBotschaftForm = new TZeigeBotschaftForm;
    // ZeitExternForm, ZeitMonatForm, ZeitSollVorbelForm, ZeitUeberForm
    LBoxMessageForm = new TLBoxMessageForm;
    // ZeitKorrForm, ZeitPauseForm, ZeitSollForm, ZeitVorgabeForm, ZeitVerwForm, ZeitGrenzenForm,
    // TermProtoForm, WebAnsichtForm, MaWebIDForm, WebMailProtoForm, IcalTerminForm, OlAuswKalForm
    ZeigeNachrichtForm = new TZeigeNachrichtForm;
    // SshSftpForm, EmailVerbForm, PdfEmailForm, FtpVerbForm, MonatGrafikForm, TermDatKopForm,
    // MonatGrafikZeForm, GelTerminForm, UrlAntragForm, UrlGenehmForm, UrlGenMaForm,
    // TermDatDelForm, ZeigeWebProtoForm, WebHtAccessForm

    InstallMessageHandler([](const QString& text, int kind) { return ZeigeNachrichtForm->Ask(text, kind); });
    InstallNoticeHandler([](const QString& text) { ZeigeBotschaftForm->ShowText(text); });
    InstallBusyCursorHandler([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

template <typename Form>
static void DeleteForm(Form*& form) {
    delete form;
    form = nullptr;
}

void DestroyForms() {
    InstallBusyCursorHandler(nullptr);
    InstallMessageHandler(nullptr);
    InstallNoticeHandler(nullptr);
    DeleteForm(ZeigeNachrichtForm);
    DeleteForm(LBoxMessageForm);
    DeleteForm(ZeigeBotschaftForm);
    DeleteForm(SteuerForm);
    DeleteForm(MainForm);
}
