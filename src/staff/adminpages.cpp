/*
 * Decides which administrator buttons are usable and supplies their names and captions. A typed
 * password is compared with the system administrator's first, which unlocks every button, and then
 * with the two role passwords, which unlock one button each. The result lies in
 * session.staff.adminPages, where passwordFieldsEnabled also tells the mode: while it is false,
 * the next check locks again instead of comparing. The role passwords come from passwordLines,
 * which must be loaded beforehand.
 */
#include "staff/adminpages.h"

#include <QFileInfo>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "staff/passwords.h"
#include "staff/staffsession.h"

namespace {

struct ButtonText {
    // A row too few still compiles and leaves null pointers at the end, so the enum, the count and
    // this table have to change together.
    const char* name;
    const char* caption;
};

// In the order of AdminButton.
constexpr ButtonText kButtons[kAdminButtonCount] = {
    {"ChgMListeBtn", "&Mitarbeiter-Liste"},
    {"ChgLBezBtn", "Mitarbeiter - &Langer Name"},
    {"ChgMaTelefBtn", "Mitarbeiter - &Information - Abteilung"},
    {"ChgWoPlanBtn", "Mitarbeiter - &Wochenplan"},
    {"ChgMaPWResetBtn", "Mitar&beiter-Passworte verwalten"},
    {"ChgNeueListeBtn", "&Neue Mitarbeiter - Liste"},
    {"ChgFilterBtn", "&Filter verwalten"},
    {"ChgVorgabeBtn", "Interne &Vorgaben ändern"},
    {"ChgZRaumBtn", "Optionen, Zeiträume, Terminarten"},
    {"ChgFerienBtn", "Sch&ulferien eintragen"},
    {"ChgTAuslesBtn", "Termine auslesen in &Datei"},
    {"ChgResetBtn", "Dateisperren aufh&eben"},
    {"ChgAPasswBtn", "Administrator - Passworte &ändern"},
    {"ChgRestUrlBtn", "Mitarbeiter - U&rlaubsanspruch"},
    {"ChgFeiertageBtn", "Feiert&age und freie Tage"},
    {"ChgJahrUeBtn", "Jahresübersicht  "},
    {"ChgZeiterfassBtn", "Mitarbeiter - &Zeiterfassung"},
    {"ChgWebansichtBtn", "VELORIN WEB - Einstellungen"},
    {"ChgBackupBtn", "Datensi&cherung"},
    {"TerminProtosBtn", "Ereignisanzeige"},
    {"WocheUeBtn", "Auswertung - Tage und Woche"},
    {"MonatUeBtn", "Auswertung - Monate und Jahr"},
    {"ChgEmailVerbBtn", "E-Mail - Verbindung einrichten"},
    {"ChgFtpVerbBtn", "FTP - Verbindung einrichten"},
    {"ChgGelTermineBtn", "Übersicht Terminänderungen"},
};

const QString kCheckCaption = QStringLiteral("Passwort prüfen");
const QString kResetCaption = QStringLiteral("Passwort reset");

// The same position selects the row in kButtons and the flag in Unlocked.
constexpr int Index(AdminButton b) {
    return static_cast<int>(b);
}

// Only button b usable (none for a negative index).
void UnlockOnly(StaffLayer& session, int button) {
    SystemPagesState& s = session.staff.adminPages;
    s.Unlocked.fill(false);
    if (button >= 0) s.Unlocked[button] = true;
}

// The system administrator's password: the first line of dvadpass.vld;
// none when it could not be read (refused says why).
QString SystemAdminPassword(StaffLayer& session, Refusal& refused) {
    SystemPagesState& s = session.staff.adminPages;
    refused = LoadData(session, session.catalogue.AdminPasswordFilePath, s.AdminPasswordLines);
    // Drops whatever lines the list holds after a refused load, so the password is not taken from
    // them.
    if (refused) s.AdminPasswordLines.Clear();
    return ReadSystemAdminPassword(s.AdminPasswordLines);
}

}  // namespace

QString AdminButtonName(AdminButton b) {
    return QString::fromLatin1(kButtons[Index(b)].name);
}

QString AdminButtonCaption(StaffLayer& session, AdminButton b) {
    QString caption = QString::fromUtf8(kButtons[Index(b)].caption);
    // The sick-leave kind's year overview is named after that kind.
    const StringList& kinds = session.folderSettings.KindNames;
    // The sixth kind needs at least six names; with fewer the caption stays general. The table's
    // text ends in blanks, so the name can follow directly.
    if (b == AdminButton::SickLeaveYearOverview && kinds.Count() > 5) caption += kinds[5];
    return caption;
}

void LockSystemPages(StaffLayer& session) {
    SystemPagesState& s = session.staff.adminPages;
    // Read before the fill and put back after it: the vacation accounts button, which
    // GrantVacationAccountsButton may have unlocked, survives this lock. The reset in
    // CheckAdminPassword clears it as well.
    const bool vacation = s.Unlocked[Index(AdminButton::VacationAccounts)];
    s.Unlocked.fill(false);
    s.Unlocked[Index(AdminButton::VacationAccounts)] = vacation;
    s.firstPasswordText.clear();
    s.secondPasswordText.clear();
    s.passwordFieldsEnabled = true;
    s.checkButtonCaption = kCheckCaption;
    s.errorText.clear();
    s.focusedPasswordField = 0;
}

// Sets the flag either way, so a password that does not fit also takes back an earlier unlock. The
// other buttons are left as they are.
void GrantVacationAccountsButton(StaffLayer& session) {
    session.staff.adminPages.Unlocked[Index(AdminButton::VacationAccounts)] =
        PasswordFits(session.staff.passwords.vacationAdminPassword, session.staff.passwords.enteredPassword);
}

// Both checks and locks, depending on passwordFieldsEnabled. The returned refusal only tells that
// the password file could not be read; a wrong or missing password is reported in errorText.
Refusal CheckAdminPassword(StaffLayer& session, int page) {
    SystemPagesState& s = session.staff.adminPages;
    s.errorText.clear();
    s.focusedPasswordField = 0;
    // The field of the page in use wins and is copied over the other, so both pages show the same
    // text.
    if (page == 2)
        s.firstPasswordText = s.secondPasswordText;
    else
        s.secondPasswordText = s.firstPasswordText;
    const QString typed = s.firstPasswordText;

    if (!s.passwordFieldsEnabled) {  // unlocked: "Passwort reset" locks again
        s.Unlocked.fill(false);
        s.checkButtonCaption = kCheckCaption;
        s.firstPasswordText.clear();
        s.secondPasswordText.clear();
        s.passwordFieldsEnabled = true;
        s.focusedPasswordField = page == 2 ? 2 : 1;
        return {};
    }
    if (typed.isEmpty()) {
        s.errorText = QStringLiteral("Kein Admin-Passwort eingegeben");
        return {};
    }
    if (!QFileInfo::exists(session.catalogue.AdminPasswordFilePath)) {
        s.errorText = QStringLiteral("Keine Admin-Passwortdatei vorhanden");
        return {};
    }
    // Kept and returned on each way out below, since a role password can still fit when the system
    // password could not be read.
    Refusal unread;
    const QString system = SystemAdminPassword(session, unread);
    if (PasswordFits(system, typed)) {
        s.Unlocked.fill(true);
        s.checkButtonCaption = kResetCaption;
        s.passwordFieldsEnabled = false;
        return unread;
    }
    const StringList& roles = session.staff.passwords.passwordLines;
    // Both role passwords are stored in the session, not just compared:
    // GrantVacationAccountsButton uses the vacation one later.
    session.staff.passwords.vacationAdminPassword = ReadRolePassword(roles, kVacationAdminRole);
    const bool vacation = PasswordFits(session.staff.passwords.vacationAdminPassword, typed);
    if (vacation) UnlockOnly(session, Index(AdminButton::VacationAccounts));
    session.staff.passwords.timeAdminPassword = ReadRolePassword(roles, kTimeAdminRole);
    const bool time = PasswordFits(session.staff.passwords.timeAdminPassword, typed);
    // When the text fits both roles, this UnlockOnly clears the vacation button set just before,
    // so time recording wins. The stored vacation password is emptied along with it.
    if (time) {
        UnlockOnly(session, Index(AdminButton::TimeRecording));
        session.staff.passwords.vacationAdminPassword.clear();
    }
    // Neither role fits: the fields stay enabled for another try, the focus returns to the page in
    // use, and Unlocked is not touched.
    if (!vacation && !time) {
        s.errorText = QStringLiteral("Admin-Passwort nicht richtig");
        s.firstPasswordText.clear();
        s.secondPasswordText.clear();
        s.focusedPasswordField = page == 2 ? 2 : 1;
        return unread;
    }
    // From here the button reads as reset, and the next call takes the locking branch at the top.
    s.passwordFieldsEnabled = false;
    s.checkButtonCaption = kResetCaption;
    return unread;
}
