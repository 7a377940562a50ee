/*
 * Loads this workstation's stored values into the session, and also manages the autostart file and
 * the extra-width list. LoadWorkstationSettings makes one WorkstationReader, stops before changing
 * the session when the store is unreadable, and otherwise copies values into the settings, view,
 * main-window and poll state. Its order matters: the employee and the lead time must be read
 * before the reminder hint and the presence lamp that depend on them. The autostart functions
 * share AutostartEntryPath, so checking, writing and deleting concern the same file.
 */
#include "core/workstation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/coresession.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "platform/wholefile.h"

namespace {

// The two kinds of switches and the other rules of the workstation's values.
class WorkstationReader {
  public:
    bool Has(const char* name) const { return reg_.ValueExists(QString::fromLatin1(name)); }
    QString Text(const char* name) const { return reg_.ReadString(QString::fromLatin1(name)); }
    // On unless the value is exactly "aus".
    bool AusSwitch(const char* name, bool missing) const {
        // The default counts for an absent value alone: a present but empty text is not "aus" and
        // so switches on, whereas AnSwitch reads the same empty text as off.
        return Has(name) ? Text(name) != QLatin1String("aus") : missing;
    }
    // On only when the value is exactly "an".
    bool AnSwitch(const char* name, bool missing) const {
        return Has(name) ? Text(name) == QLatin1String("an") : missing;
    }
    int Integer(const char* name, int missing) const { return Has(name) ? CAtoi(Text(name)) : missing; }
    int ColourValue(const char* name, int missing) const {
        return Has(name) ? StringToColor(Text(name), missing) : missing;
    }
    bool Readable() const { return reg_.IsReadable(); }

  private:
    Registry reg_{Registry::Key::Velorin};
};

// The display name of the employee at this computer: the long name, else the key.
Refusal TakeEmployeeOfThisComputer(CoreSession& session, const WorkstationReader& r) {
    WorkstationSettings& s = session.workstation;
    if (!r.Has("te_name")) {
        s.workstationEmployee.clear();
        s.workstationEmployeeName.clear();
        return {};
    }
    s.workstationEmployee = r.Text("te_name");
    const QString& path = session.catalogue.LongNameFilePath;
    // A missing long-name file is no refusal. One that exists but fails to load is, and the lookup
    // below still runs on whatever the list then holds.
    Refusal refusal;
    if (QFileInfo::exists(path) && !LoadTextFileOnce(path, session.employeeLists.longNames))
        refusal = Refusal::Of(RefusalReason::ReadFailed, path);
    const QString longName = session.employeeLists.longNames.Value(s.workstationEmployee, kEmployeeLineMatch);
    s.workstationEmployeeName = longName.isEmpty() ? s.workstationEmployee : longName;
    return refusal;
}

// A later hit overwrites an earlier one: with both pdf_email and pdf_upload2 at "an" the result is
// Upload2. Without a hit the action is NoAction2.
void ChoosePdfAction(WorkstationSettings& s, const WorkstationReader& r) {
    PdfAction& a = s.pdfAction;
    a = PdfAction::NoAction2;
    if (r.AnSwitch("pdf_email", false)) a = PdfAction::Email;
    if (r.AnSwitch("pdf_upload2", false)) a = PdfAction::Upload2;
    if (r.AnSwitch("pdf_uplnachricht2", false)) a = PdfAction::UplNachricht2;
}

}  // namespace

// Ticks are 30 seconds long, so item 3 gives 10 ticks or 5 minutes and item 5 gives 120 ticks or
// 60 minutes. An index outside 0 to 5, such as -1, falls back to 2 ticks, one minute. The bound 6
// must follow the table's length.
int TickIntervalOfItem(int item) {
    constexpr int kTicks[] = {1, 2, 4, 10, 20, 120};
    return item >= 0 && item < 6 ? kTicks[item] : 2;
}

WorkstationRead LoadWorkstationSettings(CoreSession& session) {
    const WorkstationReader r;
    if (!r.Readable())
        return {false, Refusal::Stated(QStringLiteral("Registrierung kann nicht gelesen werden [3455]"))};
    WorkstationRead read{true, {}};
    WorkstationSettings& s = session.workstation;
    MainState& m = session.main;
    ViewState& view = session.view;

    s.tickerOnAtStart = r.AusSwitch("tticker", true);
    if (s.tickerOnAtStart) {
        // The ticker button's switch from off to on.
        session.windowLayout.tickerHeight = 76.0;
        m.status.tickerButtonCaption = QStringLiteral("Terminticker aus");
    }
    s.departmentColours = r.AusSwitch("abtfarben", false);
    s.departmentColoursInAppointmentAreaEnabled = s.departmentColours;
    m.status.departmentColoursButtonEnabled = s.departmentColours;
    s.departmentColoursInAppointmentArea = r.AusSwitch("farbetbereich", true);
    s.nextDayInTicker = r.AusSwitch("ntticker", true);
    s.descriptionsInDayView = r.AusSwitch("tbes", true);
    s.descriptionsInWeekView = r.AusSwitch("wtbes", true);
    s.monthShowsPreviousMonthDays = r.AusSwitch("vormonat", true);
    // The view state keeps its own 0/1 copy of the switch, so both must be set together, here and
    // in the three pairs that follow.
    view.showPreviousMonthDays = s.monthShowsPreviousMonthDays ? 1 : 0;
    s.monthShowsNextMonthDays = r.AusSwitch("folgemonat", true);
    view.showNextMonthDays = s.monthShowsNextMonthDays ? 1 : 0;
    s.weekShowsPreviousMonthDays = r.AusSwitch("vorwoche", true);
    view.weekShowsPreviousMonth = s.weekShowsPreviousMonthDays ? 1 : 0;
    s.weekShowsNextMonthDays = r.AusSwitch("folgewoche", true);
    view.weekShowsNextMonth = s.weekShowsNextMonthDays ? 1 : 0;

    view.viewMode = static_cast<ViewMode>(r.Integer("uebersicht", 1));
    s.startWithMonthView = view.viewMode == ViewMode::Month;
    s.startWithWeekView = view.viewMode == ViewMode::Week;
    s.startWithDayView = !s.startWithMonthView && !s.startWithWeekView;

    s.restoreDepartmentOrFilter = r.AusSwitch("tfilter", false);
    if (s.restoreDepartmentOrFilter) {
        // A stored department wins over a stored filter, so at most one of the two indices is set
        // here; with neither stored, both keep their values.
        if (r.Has("tfilter_abtnr"))
            session.poll.restoreDepartmentIndex = CAtoi(r.Text("tfilter_abtnr"));
        else if (r.Has("tfilter_filternr"))
            session.poll.restoreFilterIndex = CAtoi(r.Text("tfilter_filternr"));
    }

    read.refusal = TakeEmployeeOfThisComputer(session, r);
    s.reminderLeadTimeItem = r.Integer("te_min", 0);
    s.remindersOn = r.AnSwitch("te_memo", false);
    m.status.reminderMarkVisible = s.remindersOn;
    // Name and lead time go in through one arg call, which leaves a percent sign inside the name
    // alone. With lead time item 2 the hint says 30 minutes.
    if (s.remindersOn)
        m.status.reminderMarkHint = QStringLiteral(" Terminerinnerung aktiviert für %1  %2 Min. vorher")
                                        .arg(s.workstationEmployeeName, WarnzeitText(s));
    // The text is cut to 20 flags, but a shorter stored one stays short, so code that indexes it
    // must check its length.
    s.reminderKindFlags =
        r.Has("alarmbox") ? r.Text("alarmbox").left(20) : QStringLiteral("11111111111111111111");
    s.reminderSoundItem = r.Integer("tesound", 0);
    s.refreshIntervalItem = r.Integer("autoaktu", 0);
    s.autoRefreshTickInterval = TickIntervalOfItem(s.refreshIntervalItem);
    s.coreWorkingTimeLines = r.AnSwitch("lin_arbzeit", true);
    s.fiveMinuteTimeAxes = r.AnSwitch("raster5", true);
    // Presence needs an employee at this computer.
    s.showPresenceLamp = r.AnSwitch("alampe", false) && !s.workstationEmployee.isEmpty();
    // A present value other than "2" turns the clock face on, even an empty one; an absent value
    // leaves it off.
    s.minuteClockFace = r.Has("anord_min") && r.Text("anord_min") != QLatin1String("2");
    s.weekSeparatorLines = r.AnSwitch("woctrenn", false);
    s.weekSeparatorColour = r.ColourValue("woctrennfarbe", Colour::Gray);
    s.monthDayGrid = r.AnSwitch("monatraster", false);
    s.outlookExchange = false;  // the direct Outlook exchange is not offered
    m.status.outlookButtonEnabled = false;
    s.timeButtonsEnabled = r.AnSwitch("uzeittaste", false) ? 1 : 0;
    s.presetTimeFromWorkingHours = r.AnSwitch("uzeitvorbel", false);
    s.extendedDescriptionsInEmployeeMonth = r.AnSwitch("erwbesmonatue", false);
    // Taken from the autostart file itself and not from a stored value, so an entry deleted by
    // hand shows as off at the next load.
    s.startWithSystem = AutostartEntryExists();
    s.notificationAreaAtStart = r.AnSwitch("app_in_systray", false);
    s.noCopyCutQuestion = r.Has("sicher_abfrage") && r.Text("sicher_abfrage") == QLatin1String("aus");
    s.pdfFolderDialog = r.AnSwitch("pdf_ordnerdialog", false);
    s.pdfPassword = r.AnSwitch("pdf_passwort", false);
    ChoosePdfAction(s, r);
    return read;
}

QString AutostartEntryPath() {
    // The entry is named after the program file, so a renamed program neither finds nor removes
    // the one written under its former name.
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program.isEmpty()) program = QStringLiteral("velorin");
    return Registry::ConfigFolder() + QStringLiteral("/autostart/") + program + QStringLiteral(".desktop");
}

bool AutostartEntryExists() {
    return QFileInfo::exists(AutostartEntryPath());
}

namespace {
// A path as one argument of the entry's Exec line: quoted, with the
// characters the desktop entry format reserves escaped.
QString ExecArgument(const QString& path) {
    QString quoted;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QStringLiteral("\\\\");
        // In an Exec line a single percent sign introduces a field code, so it is doubled: a
        // folder 50%x is written as 50%%x.
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}
}  // namespace

void AddAutostartEntry() {
    const QString path = AutostartEntryPath();
    // The folder is made first because a new desktop account may have none. A failed write is not
    // reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=VELORIN\nExec=") +
                         ExecArgument(QCoreApplication::applicationFilePath()) +
                         QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    (void)WriteWholeFile(path, text.toUtf8());
}

void RemoveAutostartEntry() {
    QFile::remove(AutostartEntryPath());
}

void FillExtraWidthChoice(CoreSession& session, int screenWidth) {
    WorkstationSettings& s = session.workstation;
    WindowLayoutState& layout = session.windowLayout;
    s.extraWidthItems = QStringList{QStringLiteral("0 Pixel")};
    if (screenWidth <= 1000) {
        s.extraWidthEnabled = false;
    } else {
        // For a width of 1920 this gives (1920 - 846) / 100 = 10, and the loop stops before it, so
        // the list runs from "0 Pixel" to "900 Pixel". From 1001 to 1045 the quotient is 1 and "0
        // Pixel" stays alone.
        layout.maxDeltaPixel = (screenWidth - 846) / 100;
        for (int step = 1; step < layout.maxDeltaPixel; ++step)
            s.extraWidthItems << QString::asprintf("%i Pixel", step * 100);
    }
    // deltaPixel counts steps of 100 pixels and so doubles as the item index: 3 selects "300
    // Pixel".
    s.extraWidthItem = layout.deltaPixel;
}
