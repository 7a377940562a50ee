/*
 * Supplies the canned texts for a notice window, each bundled with a label height and a picture
 * choice, plus two small rules about that window. The text functions depend on no state and build
 * a new value per call; ResetNoticeLook alone writes to the session.
 */
#include "core/noticewindow.h"

#include "core/coresession.h"

QString SyncProgramName() {
    return QStringLiteral("VELORIN-Sync");
}

CannedNotice NoSyncNotice() {
    return {QStringLiteral("Im Moment erfolgt keine Synchronisierung der VELORIN-Termindaten !\n\n"
                           "Terminänderungen können daher nicht gespeichert werden.\n\n"
                           "Nach Start des Terminplaners kann es bis zu 2 Minuten\n"
                           "dauern, bis das Speichern von Änderungen möglich ist !"),
            132, CannedNotice::Picture::Shown};
}

CannedNotice ChooseEmployeeNotice() {
    return {QStringLiteral("Um Termine ändern zu können, müssen Sie einen Mitarbeiternamen auswählen\n\n"
                           "Programm-Einstellungen (Schalter Werkzeug) -> Lokale Einstellungen 4 -> "
                           "Mitarbeiter an diesem PC"),
            132, CannedNotice::Picture::Unchanged};
}

// The program name comes from SyncProgramName, so the text follows a rename. This is the longest
// notice, hence the label height of 260 against 132.
CannedNotice NoSyncReasons() {
    return {QStringLiteral("Im Moment erfolgt keine Snychronisierung!\n"
                           "Dies kann folgende Gründe haben:\n\n"
                           "- Der Terminplaner wurde gerade erst gestartet\n"
                           "(es kann bis 2 min. dauern bis Synchro läuft)\n\n"
                           "- Es besteht keine Internetverbindung\n\n"
                           "- Der Cloud-Dienst ist nicht aktiv\n\n") +
                QStringLiteral("- Am Hauptstandort ist das Programm ") + SyncProgramName() +
                QStringLiteral(" nicht gestartet") +
                QStringLiteral("\n\n- Es ist ein falscher VELORIN-Ordner ausgewählt"),
            260, CannedNotice::Picture::Hidden};
}

// Plain, like a purpose added later, gives false until it is named here.
bool ConfirmationAllowsOverwrite(NoticePurpose purpose) {
    return purpose == NoticePurpose::OverwriteQuestion;
}

// Assigning a fresh NoticeLook restores every default at once, such as LabelHeight 72 and an empty
// Title.
void ResetNoticeLook(CoreSession& session) {
    session.noticeLook = NoticeLook{};
}
