#include "core/workstation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/filestore.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "platform/registry.h"
#include "core/workstationstate.h"

namespace {

// The two kinds of switches and the other rules of the workstation's values.
class WorkstationReader {
public:
    bool Has(const char* name) const { return reg_.ValueExists(QString::fromLatin1(name)); }
    QString Text(const char* name) const { return reg_.ReadString(QString::fromLatin1(name)); }
    // On unless the value is exactly "aus".
    bool AusSwitch(const char* name, bool missing) const {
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
void TakeEmployeeOfThisComputer(const WorkstationReader& r) {
    SteuerState& s = Steuer();
    if (!r.Has("te_name")) {
        s.MaNameSText.clear();
        s.ViewMaNameSText.clear();
        return;
    }
    s.MaNameSText = r.Text("te_name");
    const QString& path = Cat().LongNameFilePath;
    if (QFileInfo::exists(path) && !LoadTextFileOnce(path, Main().LongNames)) ShowReadFailure(path);
    const QString longName = Main().LongNames.Value(s.MaNameSText);
    s.ViewMaNameSText = longName.isEmpty() ? s.MaNameSText : longName;
}

void ChoosePdfAction(const WorkstationReader& r) {
    PdfAction& a = Steuer().PdfActionChoice;
    a = PdfAction::NoAction2;
    if (r.AnSwitch("pdf_email", false)) a = PdfAction::Email;
    if (r.AnSwitch("pdf_upload2", false)) a = PdfAction::Upload2;
    if (r.AnSwitch("pdf_uplnachricht2", false)) a = PdfAction::UplNachricht2;
}

}  // namespace

int TickIntervalOfItem(int item) {
    constexpr int kTicks[] = {1, 2, 4, 10, 20, 120};
    return item >= 0 && item < 6 ? kTicks[item] : 2;
}

int ReadWorkstationSettings() {
    const WorkstationReader r;
    if (!r.Readable()) {
        ShowMessageDialog(QStringLiteral("Registrierung kann nicht gelesen werden [3455]"));
        return 0;
    }
    SteuerState& s = Steuer();
    MainState& m = Main();

    s.CBoxTicker = r.AusSwitch("tticker", true);
    if (s.CBoxTicker) {
        // The ticker button's switch from off to on.
        WindowLayout().tickerHeight = 76.0;
        m.TickerSBtnCaption = QStringLiteral("Terminticker aus");
    }
    s.CBoxAbtFarben = r.AusSwitch("abtfarben", false);
    s.CBoxTBereichEnabled = s.CBoxAbtFarben;
    m.AbtFarbenSBtnEnabled = s.CBoxAbtFarben;
    s.CBoxTBereich = r.AusSwitch("farbetbereich", true);
    s.CBoxNTTicker = r.AusSwitch("ntticker", true);
    s.CBoxTBes = r.AusSwitch("tbes", true);
    s.CBoxWBes = r.AusSwitch("wtbes", true);
    s.CBoxMonMinus = r.AusSwitch("vormonat", true);
    View().showPreviousMonthDays = s.CBoxMonMinus ? 1 : 0;
    s.CBoxMonPlus = r.AusSwitch("folgemonat", true);
    View().showNextMonthDays = s.CBoxMonPlus ? 1 : 0;
    s.CBoxWocMinus = r.AusSwitch("vorwoche", true);
    View().weekShowsPreviousMonth = s.CBoxWocMinus ? 1 : 0;
    s.CBoxWocPlus = r.AusSwitch("folgewoche", true);
    View().weekShowsNextMonth = s.CBoxWocPlus ? 1 : 0;

    View().viewMode = r.Integer("uebersicht", 1);
    s.RBtnMon = View().viewMode == 1;
    s.RBtnWoc = View().viewMode == 2;
    s.RBtnTag = !s.RBtnMon && !s.RBtnWoc;

    s.CBoxAbtFilter = r.AusSwitch("tfilter", false);
    if (s.CBoxAbtFilter) {
        if (r.Has("tfilter_abtnr"))
            Poll().restoreDepartmentIndex = CAtoi(r.Text("tfilter_abtnr"));
        else if (r.Has("tfilter_filternr"))
            Poll().restoreFilterIndex = CAtoi(r.Text("tfilter_filternr"));
    }

    TakeEmployeeOfThisComputer(r);
    s.WarnzeitCBox = r.Integer("te_min", 0);
    s.CBoxWecker = r.AnSwitch("te_memo", false);
    m.AlarmImageVisible = s.CBoxWecker;
    if (s.CBoxWecker)
        m.AlarmImageHint = QStringLiteral(" Terminerinnerung aktiviert für %1  %2 Min. vorher")
                               .arg(s.ViewMaNameSText, WarnzeitText());
    s.ReminderTypeFlags =
        r.Has("alarmbox") ? r.Text("alarmbox").left(20) : QStringLiteral("11111111111111111111");
    s.TeSoundCBox = r.Integer("tesound", 0);
    s.AutoAktuCBox = r.Integer("autoaktu", 0);
    Main().autoRefreshTickInterval = TickIntervalOfItem(s.AutoAktuCBox);
    s.CBoxArbzeit = r.AnSwitch("lin_arbzeit", true);
    s.CBox5Raster = r.AnSwitch("raster5", true);
    // Presence needs an employee at this computer.
    s.CBoxALampe = r.AnSwitch("alampe", false) && !s.MaNameSText.isEmpty();
    Steuer().minuteClockFace = r.Has("anord_min") && r.Text("anord_min") != QLatin1String("2");
    s.WocTrennCBox = r.AnSwitch("woctrenn", false);
    s.FarbeWTrennColour = r.ColourValue("woctrennfarbe", Colour::Gray);
    s.MonTagRasterCBox = r.AnSwitch("monatraster", false);
    s.CBoxOlDirect = false;  // the direct Outlook exchange is not offered
    m.OlDirectSBtnEnabled = false;
    Main().timeButtonsEnabled = r.AnSwitch("uzeittaste", false) ? 1 : 0;
    Steuer().presetTimeFromWorkingHours = r.AnSwitch("uzeitvorbel", false);
    s.CBoxErwBesMonatDruck = r.AnSwitch("erwbesmonatue", false);
    s.AutostartInRegCBox = AutostartEntryExists();
    s.SysTrayCBox = r.AnSwitch("app_in_systray", false);
    s.SicherAbfrageCBox = r.Has("sicher_abfrage") && r.Text("sicher_abfrage") == QLatin1String("aus");
    s.PdfOrdnerCBox = r.AnSwitch("pdf_ordnerdialog", false);
    s.PdfPasswortCBox = r.AnSwitch("pdf_passwort", false);
    ChoosePdfAction(r);
    return 1;
}

QString AutostartEntryPath() {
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
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}
}  // namespace

void AddAutostartEntry() {
    const QString path = AutostartEntryPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=VELORIN\nExec=") +
                         ExecArgument(QCoreApplication::applicationFilePath()) +
                         QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    f.write(text.toUtf8());
    f.commit();
}

void RemoveAutostartEntry() {
    QFile::remove(AutostartEntryPath());
}

void FillExtraWidthChoice(int screenWidth) {
    SteuerState& s = Steuer();
    s.BreiteMainItems = QStringList{QStringLiteral("0 Pixel")};
    if (screenWidth <= 1000) {
        s.BreiteMainEnabled = false;
    } else {
        WindowLayout().maxDeltaPixel = (screenWidth - 846) / 100;
        for (int step = 1; step < WindowLayout().maxDeltaPixel; ++step)
            s.BreiteMainItems << QString::asprintf("%i Pixel", step * 100);
    }
    s.BreiteMainCBox = WindowLayout().deltaPixel;
}

void ResetWorkstationState() {
    ResetSteuerState();
}
