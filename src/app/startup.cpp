/*
 * Prepares the German locale and Qt's German texts, builds all windows of the program and takes
 * them down again. UseGermanLocale has to run before Qt first reads the system locale, while
 * LoadGermanQtTexts needs the application object as the translator's owner. CreateForms makes the
 * main window, lets it create its owned windows, and only then connects them to the session's
 * slots. Each window made through CreateOwned leaves a deleter in ownedFormDeleters_, and
 * DestroyOwnedForms runs that list backwards. DestroyForms disconnects the slots before it deletes
 * the main window.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "app/mainform.h"
#include "app/wiring.h"
#include "appointments/eventlog.h"
#include "appointments/forms/clipboardeditorform.h"
#include "appointments/forms/datepickerform.h"
#include "appointments/forms/dayeditorform.h"
#include "appointments/forms/extendeddescriptionform.h"
#include "appointments/forms/hourpickerform.h"
#include "appointments/forms/timerangepickerform.h"
#include "core/datafolderchoice.h"
#include "core/extrafreedays.h"
#include "core/forms/aboutform.h"
#include "core/forms/datafolderchoiceform.h"
#include "core/forms/extrafreedaysform.h"
#include "core/forms/helpwindow.h"
#include "core/forms/listmessageform.h"
#include "core/forms/messageboxform.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/forms/publicholidaysform.h"
#include "core/forms/schoolholidaysform.h"
#include "core/refresh.h"
#include "core/upwardcalls.h"
#include "exchange/forms/icalendarform.h"
#include "office/forms/excelform.h"
#include "office/forms/mailaccountform.h"
#include "office/forms/mailform.h"
#include "office/forms/uploadconnectionform.h"
#include "office/mailconnection.h"
#include "office/uploadconnection.h"
#include "planner/forms/employeesearchform.h"
#include "planner/forms/quickchoiceform.h"
#include "planner/forms/timerform.h"
#include "planner/maintimer.h"
#include "planner/neighbourmonths.h"
#include "planner/tiles.h"
#include "platform/registry.h"
#include "printing/forms/monthgraphicform.h"
#include "printing/forms/monthoverviewform.h"
#include "printing/forms/printpreviewform.h"
#include "printing/forms/weekoverviewform.h"
#include "printing/forms/weekplanform.h"
#include "recurring/forms/daydialogform.h"
#include "recurring/forms/founddayform.h"
#include "recurring/forms/hintsform.h"
#include "recurring/forms/recurringeditorform.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/contactcaptions.h"
#include "staff/employeeselection.h"
#include "staff/forms/adminpasswordsform.h"
#include "staff/forms/backupform.h"
#include "staff/forms/contactsform.h"
#include "staff/forms/departmentcoloursform.h"
#include "staff/forms/employeechoiceform.h"
#include "staff/forms/employeelistform.h"
#include "staff/forms/employeeselectionform.h"
#include "staff/forms/filtereditorform.h"
#include "staff/forms/longnamesform.h"
#include "staff/forms/ownpasswordform.h"
#include "staff/forms/passwordadminform.h"
#include "staff/forms/passwordform.h"
#include "staff/forms/planningpresetsform.h"
#include "staff/forms/rightstestform.h"
#include "staff/forms/settingsform.h"
#include "staff/forms/systemoptionsform.h"
#include "staff/staffstate.h"
#include "staff/weekplans.h"
#include "staff/workstationsettings.h"
#include "statistics/forms/weekstatisticsform.h"
#include "statistics/forms/yearstatisticsform.h"
#include "timerec/forms/timerecordingwindows.h"
#include "vacation/forms/vacationoverviewwindows.h"
#include "vacation/forms/yearappointmentsform.h"
#include "vacation/vacationaccounts.h"
#include "webpublish/forms/intakelogviewerform.h"
#include "webpublish/forms/pincodeform.h"
#include "webpublish/forms/weblogviewform.h"
#include "webpublish/forms/webprotectionform.h"
#include "webpublish/forms/webwindowform.h"
#include "webpublish/onlineintake.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/webpublishing.h"
#include "webpublish/websettings.h"
#include "webpublish/webupload.h"
#include "website/sitewriters.h"

void ShowPlainMessage(const QString& caption, const QString& text) {
    // Only the text goes to stderr; the caption appears in the box alone.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    // On these platforms nobody could press OK, so a modal box would wait forever. With a modal
    // hook set, the box is still run so that the hook can answer it.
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
        // The translator already carries the name that findChild looks for. Left in place after a
        // failed load, it would make the next call report success.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void UseGermanLocale() {
    // Qt's own widgets, the file dialog's date column among them, format dates
    // by the system locale, which Qt reads from the environment once, on its
    // first use (setting the default uses it, so that comes last). It reads
    // German dates here and every other category as the system has it; the
    // environment is put back as it was, for the C library and for the
    // programs this one starts.
    static const char* const kNames[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES"};
    // An optional keeps "not set" apart from "set but empty", so both can be restored exactly.
    std::vector<std::optional<QByteArray>> saved;
    for (const char* name : kNames)
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    // LC_ALL overrides every single category, so LC_TIME would have no effect beside it. Its value
    // is therefore spread over the other three and LC_ALL removed. With LC_ALL=en_US.UTF-8,
    // numbers, money and messages stay en_US while dates become de_DE. An empty LC_ALL counts as
    // unset and needs no spreading.
    if (const QByteArray all = qgetenv("LC_ALL"); !all.isEmpty()) {
        for (const char* name : {"LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES"}) qputenv(name, all);
        qunsetenv("LC_ALL");
    }
    // Must stand before the QLocale::system() call below, which makes Qt read the environment; the
    // restoring loop may only follow after that.
    qputenv("LC_TIME", "de_DE.UTF-8");
    (void)QLocale::system().name();
    // saved has one entry per name in the order of kNames, so the index pairs them. A variable
    // changed above must be listed in kNames, or its change would outlive this function.
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            qputenv(kNames[i], *saved[i]);
        else
            qunsetenv(kNames[i]);
    }
    // Sets what a default-constructed QLocale uses; the system locale read above is a separate
    // object and stays as it was read.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// A window gets the session it works on, and the windows it opens (given here)
// or else the main window as its links to them, at construction.
template <typename Form, typename... Windows>
void TMainForm::CreateOwned(Form*& slot, Windows*... windows) {
    // The first matching case wins. Windows given by the caller are passed right after the
    // session, and the main window is then included only if the caller lists it:
    // CreateOwned(zRaumForm_, this, auswStdForm_) becomes new Form(session_, this, auswStdForm_).
    // Without given windows, the form's constructors decide. Where a QWidget* parent is taken
    // here, it is null, so no Qt parent deletes the form and the deleter below has to.
    if constexpr (sizeof...(Windows) > 0)
        slot = new Form(session_, windows...);
    else if constexpr (std::is_constructible_v<Form, Session&, TMainForm*, QWidget*>)
        slot = new Form(session_, this, nullptr);
    else if constexpr (std::is_constructible_v<Form, Session&>)
        slot = new Form(session_);
    else if constexpr (std::is_constructible_v<Form, TMainForm*, QWidget*>)
        slot = new Form(this, nullptr);
    else
        slot = new Form;
    // Captures the slot by reference, so slot must be a member that outlives the list, not a local
    // variable. Resetting it to null lets later checks such as the one in ShowMailConnection see
    // that the window is gone.
    ownedFormDeleters_.push_back([&slot] {
        delete slot;
        slot = nullptr;
    });
}

// One line per window of the program, in its fixed creation order after the
// main window.
void TMainForm::CreateOwnedForms() {
    // The order matters: pointers to other windows are copied when a form is constructed, so a
    // window must be created before the one that receives it.
    CreateOwned(termNeuForm_);
    CreateOwned(maTerminForm_);
    CreateOwned(maPassForm_);
    CreateOwned(aktPassForm_);
    CreateOwned(steuerForm_);
    CreateOwned(adminPassForm_);
    CreateOwned(maOpenForm_);
    CreateOwned(maSuchForm_);
    CreateOwned(maFilterForm_);
    CreateOwned(auswStdForm_);
    // Takes auswStdForm_ from the line above; swapping the two would hand over a pointer not yet
    // set.
    CreateOwned(zRaumForm_, this, auswStdForm_);
    CreateOwned(mListeForm_);
    CreateOwned(maWochPlanForm_);
    CreateOwned(aboutForm_);
    CreateOwned(abtFarbenForm_);
    CreateOwned(maTelefForm_, abtFarbenForm_);
    CreateOwned(vorgabeForm_);
    CreateOwned(monatDruckForm_);
    CreateOwned(maPwResetForm_);
    CreateOwned(maWocheForm_);
    CreateOwned(ferienForm_);
    CreateOwned(wdhTerminForm_);
    CreateOwned(zusFilterForm_);
    CreateOwned(jahrTermForm_);
    CreateOwned(auswTagForm_);
    CreateOwned(zFeiertageForm_);
    CreateOwned(filterWahlForm_);
    CreateOwned(masuTermForm_);
    CreateOwned(maLBezForm_);
    CreateOwned(ueDruckForm_);
    CreateOwned(maWahlForm_);
    CreateOwned(timerForm_);
    CreateOwned(feiertagForm_);
    CreateOwned(schnellForm_);
    CreateOwned(auswZeitForm_);
    CreateOwned(excelRemoteControlForm_);
    CreateOwned(erwBesForm_);
    CreateOwned(laTeChgForm_);
    // The handler reads laTeChgForm_ when the command runs, not now, so the window has to exist at
    // that moment.
    SetCommandHandler(QStringLiteral("LaTeChSBtn"), [this] { laTeChgForm_->ShowForWorkstation(); });
    CreateOwned(backupForm_);
    CreateOwned(rechteForm_);
    CreateOwned(monatFO2Form_);
    CreateOwned(wocheFO1Form_);
    CreateOwned(zeigeBotschaftForm_);
    CreateOwned(lBoxMessageForm_);
    CreateOwned(webAnsichtForm_);
    CreateOwned(maWebIDForm_);
    CreateOwned(webMailProtoForm_, auswZeitForm_);
    // maWahlForm_ is shared: ShowOutlookExport and ShowAppointmentExport pass the same window to
    // their dialogs.
    CreateOwned(icalTerminForm_, maWahlForm_);
    CreateOwned(zeigeNachrichtForm_);
    CreateOwned(emailVerbForm_);
    CreateOwned(pdfEmailForm_);
    CreateOwned(ftpVerbForm_);
    CreateOwned(monatGrafikForm_);
    CreateOwned(zeigeWebProtoForm_);
    SetCommandHandler(QStringLiteral("WEBLabel"), [this] { zeigeWebProtoForm_->exec(); });
    CreateOwned(webHtAccessForm_);
    // These windows are made by their own module instead of CreateOwned. Only the menu and the
    // employee card are kept here, for ShowTimeRecordingMenu and the planner's contact card slot.
    const TimeRecordingWindows timeRecording = CreateTimeRecordingWindows(session_, this, *this);
    timeRecordingMenu_ = timeRecording.menu;
    employeeCard_ = timeRecording.employeeCard;
    absenceOverview_ = CreateVacationOverviewWindows(session_, this, *this);
}

void TMainForm::DestroyOwnedForms() {
    // Backwards, so that a window goes before those it was given: icalTerminForm_ is deleted
    // before maWahlForm_.
    for (auto it = ownedFormDeleters_.rbegin(); it != ownedFormDeleters_.rend(); ++it) (*it)();
    // With the list empty, a second call does nothing.
    ownedFormDeleters_.clear();
}

std::unique_ptr<TMainForm> CreateForms(Session& session) {
    // The month files of the folder the main window opens are read while the
    // windows are made: with a large firm they take about as long.
    const Registry registry(Registry::Key::Velorin);
    // Without a stored folder nothing is read ahead. The slash is appended because the path is
    // passed on as a prefix: "D:/Daten" becomes "D:/Daten/".
    if (const std::optional<QString> folder = StoredDataFolder(registry))
        ReadStartMonthsAhead(session, *folder + u'/');
    auto mainWindow = std::make_unique<TMainForm>(session);
    // A separate step after construction, since the owned windows receive the session and a
    // pointer to the finished main window.
    mainWindow->CreateOwnedForms();
    TMainForm* w = mainWindow.get();
    // Follows the creation of the windows because the message functions reach the message box and
    // the notice window through the main window.
    ConnectDesktopWindows(*w);
    // Windows that are null are skipped silently here, so calling this before CreateOwnedForms
    // would leave their slots unconnected.
    ConnectUpwardCalls(session, *w);
    // From here on every step offered to the units above must have its owner.
    CheckUpwardCalls(&session.upwardScope);
    return mainWindow;
}

void DestroyForms(std::unique_ptr<TMainForm> mainWindow) {
    // The slots are released while the windows they point to still exist. This call also deletes
    // the unit implementers kept as a child of the main window; the desktop's implementers stay
    // until the main window deletes its children.
    DisconnectUpwardCalls(mainWindow->session(), *mainWindow);
    DisconnectDesktopWindows();
    mainWindow.reset();
}
