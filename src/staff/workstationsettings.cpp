#include "staff/workstationsettings.h"

#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/colours.h"
#include "core/lockfiles.h"
#include "core/mainstate.h"
#include "core/messages.h"
#include "core/presence.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/viewhooks.h"
#include "core/workstation.h"
#include "core/noticewindow.h"
#include "platform/registry.h"
#include "staff/passwords.h"
#include "staff/employeeselection.h"
#include "core/foldersettings.h"
#include "staff/namedfilters.h"

// ---- The settings window's workstation pages ------------------------------------

namespace {

const QString kRestartNotice = QStringLiteral("Um die Änderung anzuzeigen, ist ein Neustart des Programms erforderlich !");

QString OnOff(bool on) { return on ? QStringLiteral("an") : QStringLiteral("aus"); }

// A choice as stored: its item index, or the fallback when none is chosen.
QString ItemIndex(int index, const char* none) {
    return index < 0 ? QString::fromLatin1(none) : QString::number(index);
}

const QString kChooseEmployeeFirst =
    QStringLiteral("\n\nBitte oben im Fenster 'Mitarbeiter(in) an diesem PC' auswählen !");

}  // namespace

bool RefusedWithoutSync() {
    if (!SyncroImageShown()) return false;
    ShowNotice(NoSyncNotice().text);
    return true;
}

SteuerHooks& SteuerOwners() {
    static SteuerHooks hooks;
    return hooks;
}

void SteuerFormShow(double dotsPerInch) {
    SteuerState& s = Steuer();
    s.ActivePage = 0;
    s.AnordnungCBox = Main().Layout;
    s.LayoutIndexAtShow = s.AnordnungCBox;
    s.RowsIndexAtShow = s.AnzMapsCBox;
    s.WidthIndexAtShow = s.BreiteMainCBox;
    BreiteMainCBoxChange(s.BreiteMainCBox, dotsPerInch);
}

void AnordnungCBoxChange(int index) {
    SteuerState& s = Steuer();
    s.AnordnungCBox = index;
    if (index == s.LayoutIndexAtShow) return;
    if (s.AnzMapsCBox >= 20)
        ShowMessageDialog(kRestartNotice +
                          QStringLiteral("\n\nÄndern Sie die Anzahl der Mitarbeiter pro Seite auf einen Wert unter 20 !"));
    else
        ShowMessageDialog(kRestartNotice);
}

void AnzMapsCBoxChange(int index) {
    SteuerState& s = Steuer();
    s.AnzMapsCBox = index;
    if (index != s.RowsIndexAtShow) ShowMessageDialog(kRestartNotice);
}

QString ExtraWidthCentimetres(const QString& item, double dotsPerInch) {
    const double pixels = CAtoi(item);
    const double cm = dotsPerInch > 0 ? pixels / dotsPerInch * 2.54 : 0.0;
    return QString::asprintf(" %3.1f cm ", cm);
}

void BreiteMainCBoxChange(int index, double dotsPerInch) {
    SteuerState& s = Steuer();
    s.BreiteMainCBox = index;
    const QString item = index >= 0 && index < s.BreiteMainItems.size() ? s.BreiteMainItems[index] : QString();
    s.StaticText19 = ExtraWidthCentimetres(item, dotsPerInch);
    if (index != s.WidthIndexAtShow) ShowMessageDialog(kRestartNotice);
}

int HelpTopicOfPage(int page) {
    constexpr int kTopics[] = {901, 902, 903, 904, 956, 957};
    return page >= 0 && page < 6 ? kTopics[page] : 0;
}

void SetNeighbourDays(NeighbourDays which, bool on) {
    struct Target {
        bool SteuerState::*box;
        int* flag;
    };
    // In the order of NeighbourDays.
    const Target targets[] = {{&SteuerState::CBoxMonMinus, &View().showPreviousMonthDays},
                              {&SteuerState::CBoxMonPlus, &View().showNextMonthDays},
                              {&SteuerState::CBoxWocMinus, &View().weekShowsPreviousMonth},
                              {&SteuerState::CBoxWocPlus, &View().weekShowsNextMonth}};
    const Target& t = targets[static_cast<int>(which)];
    Steuer().*t.box = on;
    *t.flag = on ? 1 : 0;
    if (on) Poll().lastMonthCheckSecond = 0;
}

void CBoxAbtFarbenClick() {
    SteuerState& s = Steuer();
    MainState& m = Main();
    const bool enable = !m.AbtFarbenSBtnEnabled;
    m.AbtFarbenSBtnEnabled = enable;
    s.CBoxTBereichEnabled = enable;
    ShowMainStatus();
}

void WorkstationEmployeeChosen(const QString& previousKey) {
    if (Steuer().MaNameSText == previousKey) return;
    if (SteuerOwners().WorkstationEmployeeChanged) SteuerOwners().WorkstationEmployeeChanged();
    if (!ZRaum().CacheModus) WriteChangeMarker();
}

void DelSBtnClick() {
    SteuerState& s = Steuer();
    s.MaNameSText.clear();
    s.ViewMaNameSText.clear();
    ZusFilterState& z = ZusFilter();
    z.PersonalFilterLines.Clear();
    JoinFilterLines();
    ShowAllEmployees();
}

int PassWBtnClick(const std::function<void()>& showOwnPassword) {
    if (ZRaum().CacheModus) {
        if (RefusedWithoutSync()) return 0;
        showOwnPassword();
        return 1;
    }
    LockFileGuard lock(Cat().PasswordLockName);
    if (!lock.Held()) {
        ShowMessageDialog(QStringLiteral("Mitarbeiter - Passwortdatei kann im Moment nicht bearbeitet werden."));
        return 0;
    }
    showOwnPassword();
    return 1;
}

int EigeneFilterBtnClick(const std::function<int()>& takeLockAndShow) {
    if (Steuer().MaNameSText.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Für welche(n) Mitarbeiter(in) sollen Filter bearbeitet werden ?") +
                          kChooseEmployeeFirst);
        return 0;
    }
    return takeLockAndShow();
}

int UrlAntragBtnClick(const std::function<void()>& showRequest) {
    const QString key = Steuer().MaNameSText;
    if (key.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Für welche(n) Mitarbeiter(in) soll ein Urlaubsantrag erstellt werden ?") +
                          kChooseEmployeeFirst);
        return 0;
    }
    AktPass().promptMode = 0;
    if (AskForRolePassword(key) != 1) return 0;
    showRequest();
    return 1;
}

bool CloseBtnAllowsClose() {
    const SteuerState& s = Steuer();
    if (!s.MaNameSText.isEmpty()) return true;
    if (s.CBoxWecker) {
        ShowMessageDialog(QStringLiteral("Für welche(n) Mitarbeiter(in) sollen Terminerinnerungen aktiviert werden ?") +
                          kChooseEmployeeFirst);
        return false;
    }
    if (s.CBoxALampe) {
        ShowMessageDialog(QStringLiteral("Für welche(n) Mitarbeiter(in) soll die Anwesenheitslampe aktiviert werden ?") +
                          kChooseEmployeeFirst);
        return false;
    }
    return true;
}

QList<std::pair<QString, QString>> WorkstationValues() {
    const SteuerState& s = Steuer();
    const QString view = s.RBtnMon ? QStringLiteral("1") : s.RBtnWoc ? QStringLiteral("2") : QStringLiteral("0");
    auto chosen = [&s](PdfAction a) { return OnOff(s.PdfActionChoice == a); };
    return {
        {QStringLiteral("tticker"), OnOff(s.CBoxTicker)},
        {QStringLiteral("ntticker"), OnOff(s.CBoxNTTicker)},
        {QStringLiteral("tbes"), OnOff(s.CBoxTBes)},
        {QStringLiteral("wtbes"), OnOff(s.CBoxWBes)},
        {QStringLiteral("abtfarben"), OnOff(s.CBoxAbtFarben)},
        {QStringLiteral("farbetbereich"), OnOff(s.CBoxTBereich)},
        {QStringLiteral("vormonat"), OnOff(s.CBoxMonMinus)},
        {QStringLiteral("folgemonat"), OnOff(s.CBoxMonPlus)},
        {QStringLiteral("vorwoche"), OnOff(s.CBoxWocMinus)},
        {QStringLiteral("folgewoche"), OnOff(s.CBoxWocPlus)},
        {QStringLiteral("uebersicht"), view},
        {QStringLiteral("tfilter"), OnOff(s.CBoxAbtFilter)},
        {QStringLiteral("anordnung"), ItemIndex(s.AnordnungCBox, "0")},
        {QStringLiteral("anzmaps"), ItemIndex(s.AnzMapsCBox, "5")},
        {QStringLiteral("te_name"), s.MaNameSText},
        {QStringLiteral("te_memo"), OnOff(s.CBoxWecker)},
        {QStringLiteral("te_min"), ItemIndex(s.WarnzeitCBox, "0")},
        {QStringLiteral("alarmbox"), s.ReminderTypeFlags},
        {QStringLiteral("tesound"), ItemIndex(s.TeSoundCBox, "0")},
        {QStringLiteral("deltapixel"), ItemIndex(s.BreiteMainCBox, "0")},
        {QStringLiteral("autoaktu"), ItemIndex(s.AutoAktuCBox, "0")},
        {QStringLiteral("raster5"), OnOff(s.CBox5Raster)},
        {QStringLiteral("lin_arbzeit"), OnOff(s.CBoxArbzeit)},
        {QStringLiteral("alampe"), OnOff(s.CBoxALampe)},
        {QStringLiteral("woctrenn"), OnOff(s.WocTrennCBox)},
        {QStringLiteral("woctrennfarbe"), QString::number(s.FarbeWTrennColour)},
        {QStringLiteral("monatraster"), OnOff(s.MonTagRasterCBox)},
        {QStringLiteral("oldirect"), OnOff(s.CBoxOlDirect)},
        {QStringLiteral("erwbesmonatue"), OnOff(s.CBoxErwBesMonatDruck)},
        {QStringLiteral("app_in_systray"), OnOff(s.SysTrayCBox)},
        // Stored the other way round: "aus" when the box is ticked.
        {QStringLiteral("sicher_abfrage"), OnOff(!s.SicherAbfrageCBox)},
        {QStringLiteral("pdf_ordnerdialog"), OnOff(s.PdfOrdnerCBox)},
        {QStringLiteral("pdf_passwort"), OnOff(s.PdfPasswortCBox)},
        {QStringLiteral("pdf_email"), chosen(PdfAction::Email)},
        {QStringLiteral("pdf_upload2"), chosen(PdfAction::Upload2)},
        {QStringLiteral("pdf_uplnachricht2"), chosen(PdfAction::UplNachricht2)},
        {QStringLiteral("oldirectauto"), OnOff(s.CBoxOutlookAuto)},
        {QStringLiteral("outlookauto_ivall"), ItemIndex(s.AutoOutlookComBox, "4")},
    };
}

int WriteWorkstationSettings() {
    SteuerState& s = Steuer();
    MainState& m = Main();
    m.AlarmImageVisible = s.CBoxWecker;
    if (s.CBoxWecker)
        m.AlarmImageHint = QStringLiteral(" Terminerinnerung aktiviert für %1  %2 min. vorher")
                               .arg(s.ViewMaNameSText, WarnzeitText());
    // Only the twelve kinds in use are offered; the rest are written off.
    QString flags(20, u'0');
    for (int i = 0; i < 12; ++i)
        if (s.ReminderTypeFlags.size() > i && s.ReminderTypeFlags[i] == u'1') flags[i] = u'1';
    s.ReminderTypeFlags = flags;

    Registry reg(Registry::Key::Velorin);
    bool written = reg.IsReadable();
    if (written) {
        for (const auto& [name, value] : WorkstationValues()) {
            if (reg.WriteString(name, value) != 1) {
                written = false;
                break;
            }
            if (name == QLatin1String("autoaktu")) Main().autoRefreshTickInterval = TickIntervalOfItem(s.AutoAktuCBox);
            if (name == QLatin1String("oldirect")) m.OlDirectSBtnEnabled = s.CBoxOlDirect;
        }
    }
    ShowMainStatus();
    if (!written) {
        ShowMessageDialog(QStringLiteral("Registrierung kann nicht gelesen werden [2174]"));
        return 0;
    }
    return 1;
}
