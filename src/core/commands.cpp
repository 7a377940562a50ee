/*
 * Holds the main window's commands as one fixed table, and the rules for what a few of its
 * controls do when used. The table is built on the first call and not changed after that; lookups
 * by name hand out pointers into it. The other functions keep no state: they turn a view mode, a
 * mouse press or a control's name into a help topic, an action or a message, and leave acting on
 * it to the caller.
 */
#include "core/commands.h"

// The two leading spaces belong to the text. ClipboardCaptionPress compares the whole caption with
// it to tell an empty clipboard, so a caption written in any other way counts as filled. Keep it
// to ASCII, as it is compared as Latin-1.
const char* const kEmptyClipboardCaption = "  Zwischenablage ist leer";
const char* const kNoClipboardEntryNotice = "Kein Termin in der Zwischenablage !";

namespace {
// A command with a control on the window. The one name serves as handler key and as control name.
// Left at its default, menu is -1 and the command gets no menu entry, as with the week steps.
MainCommand Control(const char* name, const QString& caption, const QString& hint, int menu = -1,
                    const QString& menuCaption = {}, bool separatorBefore = false) {
    // The values fill MainCommand by position. Several neighbours are strings, so a changed field
    // order there would still compile and put texts in the wrong place.
    return {QString::fromLatin1(name),
            QString::fromLatin1(name),
            caption,
            hint,
            menu,
            menuCaption,
            separatorBefore};
}
// A command found only in a menu: control, caption and hint stay empty, and the name is just the
// handler key.
MainCommand Menu(const char* name, int menu, const QString& menuCaption, bool separatorBefore = false) {
    return {QString::fromLatin1(name), {}, {}, {}, menu, menuCaption, separatorBefore};
}
}  // namespace

// The table lives until the program ends, so references to it and pointers to its rows may be
// kept. Names must be unique, because FindMainCommand stops at the first match and a second row of
// the same name would never be found.
const QList<MainCommand>& MainCommands() {
    static const QList<MainCommand> table = {
        Menu("MenuOpen", kMenuDatei, QStringLiteral("Mitarbeiter-Liste &öffnen")),
        Menu("MenuClose", kMenuDatei, QStringLiteral("Programm &schließen"), true),
        Menu("MenuEinstell", kMenuBearbeiten, QStringLiteral("&Einstellungen")),
        Menu("MenuVorgabe", kMenuBearbeiten, QStringLiteral("Interne &Vorgaben")),
        Menu("MenuSuchen", kMenuBearbeiten, QStringLiteral("S&uchen"), true),
        Menu("MenuFilter", kMenuBearbeiten, QStringLiteral("&Filter")),
        Menu("MenuMonat", kMenuAnzeige, QStringLiteral("Monatsü&bersicht")),
        Menu("MenuWoche", kMenuAnzeige, QStringLiteral("&Wochenübersicht")),
        Menu("MenuTag", kMenuAnzeige, QStringLiteral("Tagesüb&ersicht")),
        // The date steps: a button each, and all but the week steps in the menu.
        Control("JahrM_SBtn", QStringLiteral("-"), {}, kMenuAnzeige, QStringLiteral("Jah&r -"), true),
        Control("JahrP_SBtn", QStringLiteral("+"), {}, kMenuAnzeige, QStringLiteral("Ja&hr +")),
        Control("MonatM_SBtn", QStringLiteral("-"), {}, kMenuAnzeige, QStringLiteral("Mo&nat -")),
        Control("MonatP_SBtn", QStringLiteral("+"), {}, kMenuAnzeige, QStringLiteral("M&onat +")),
        Control("TagM_SBtn", QStringLiteral("-"), {}, kMenuAnzeige, QStringLiteral("T&ag -")),
        Control("TagP_SBtn", QStringLiteral("+"), {}, kMenuAnzeige, QStringLiteral("&Tag +")),
        Control("WocM_SBtn", QStringLiteral("-"), {}),
        Control("WocP_SBtn", QStringLiteral("+"), {}),
        // Its caption is today's date, written at construction and by the clock.
        Control("HeuteSBtn", {}, {}, kMenuAnzeige, QStringLiteral("Heuti&ger Tag")),
        // The page caption; its go-to-page dialog belongs to the time recording.
        Control("SeiteSText", {}, {}),
        Control("JahrKalSBtn", QStringLiteral("Kalender"), QStringLiteral("Jahreskalender anzeigen"),
                kMenuAnzeige, QStringLiteral("&Jahreskalender"), true),
        Control("LaTeChSBtn", QStringLiteral("Termin?"), QStringLiteral("Terminhinweise anzeigen"),
                kMenuAnzeige, QStringLiteral("Terminhinweise an&zeigen")),
        Control("UeJahrSBtn", QStringLiteral("Jahresübersicht"), QStringLiteral("Übersicht anzeigen"),
                kMenuAnzeige, QStringLiteral("Jahres&urlaub")),
        Control("JahrTermSBtn", QStringLiteral("Jahrestermine"), QStringLiteral("Übersicht anzeigen"),
                kMenuAnzeige, QStringLiteral("Jahrester&mine")),
        Control("ZwiAblageSBtn", QStringLiteral("Zwischenablage"), QStringLiteral("Inhalt anzeigen")),
        Control("AnsichtSBtn", QStringLiteral("Druck"), QStringLiteral("der aktuellen Ansicht")),
        Control("IcalSBtn", QStringLiteral("iCal"), QStringLiteral("ics-Datei im-/exportieren")),
        Control("PWortSBtn", QStringLiteral("Passwort"), {}),
        Control("HilfeSBtn", {}, QStringLiteral("Hilfedatei öffnen")),
        Control("InTrayLegenSBtn", {}, QStringLiteral("Verkleinern in SysTray (Taskleiste rechter Bereich)")),
        Control("Hin_linImage", {},
                QStringLiteral(" Klicken Sie auf den linken Teil eines Mitarbeiterfeldes ")),
        Control("Hin_mitImage", {},
                QStringLiteral(" Klicken Sie auf den mittleren Teil eines Mitarbeiterfeldes ")),
        Control("Hin_recImage", {},
                QStringLiteral(" Klicken Sie auf den rechten Teil eines Mitarbeiterfeldes ")),
        Control("WEBLabel", QStringLiteral("auto web 10"),
                QStringLiteral(" Noch keine Aktualisierung in dieser Sitzung ")),
        Menu("MenuHilfeInhalt", kMenuHilfe, QStringLiteral("Hilf&e öffnen")),
        Menu("HilfeOrdner", kMenuHilfe, QStringLiteral("Hilfe - Ordner und Dateinamen anzeigen")),
        Menu("MenuInfo", kMenuHilfe, QStringLiteral("&Info"), true),
    };
    return table;
}

// The name must match exactly, case included: "menuopen" does not find "MenuOpen".
const MainCommand* FindMainCommand(const QString& name) {
    for (const MainCommand& c : MainCommands())
        if (c.name == name) return &c;
    return nullptr;
}

int HelpTopicOfView(ViewMode viewMode) {
    switch (viewMode) {
        case ViewMode::Day:
            return 50;
        case ViewMode::Month:
            return 30;
        case ViewMode::Week:
            return 40;
        // Every other view mode gets topic 20, including one added to ViewMode later, without a
        // compiler warning.
        default:
            return 20;
    }
}

// The left button is tested first, so it wins when both are given, and the caption matters only
// for the right one. A right press on "  Zwischenablage ist leer" gives NoEntryNotice; on any
// other text, even an empty one, it gives PickTime.
ClipboardCaptionAction ClipboardCaptionPress(bool leftButton, bool rightButton, const QString& caption) {
    if (leftButton) return ClipboardCaptionAction::OpenClipboard;
    if (!rightButton) return ClipboardCaptionAction::None;
    return caption != QLatin1String(kEmptyClipboardCaption) ? ClipboardCaptionAction::PickTime
                                                            : ClipboardCaptionAction::NoEntryNotice;
}

// The names compared here are those of the three picture rows in MainCommands. Renaming one there
// without changing it here makes its message come back empty.
QString HintPictureMessage(const QString& control) {
    if (control == QLatin1String("Hin_linImage"))
        return QStringLiteral(
            "Hinweis:\nKlicken Sie mit der linken Maustaste auf den linken Teil eines Mitarbeiterfeldes\n"
            "um die Monatsübersicht des Mitarbeiters angezeigt zu bekommen.\n\n"
            "Klicken Sie mit der rechten Maustaste auf den linken Teil eines Mitarbeiterfeldes\n"
            "um die Jahres-Urlaubswerte des Mitarbeiters angezeigt zu bekommen.");
    if (control == QLatin1String("Hin_mitImage"))
        return QStringLiteral(
            "Hinweis:\nKlicken Sie auf den mittleren Teil eines Mitarbeiterfeldes\n"
            "um die Wochenübersicht des Mitarbeiters angezeigt zu bekommen!");
    if (control == QLatin1String("Hin_recImage"))
        return QStringLiteral(
            "Hinweis:\nKlicken Sie auf den rechten Teil eines Mitarbeiterfeldes\n"
            "um die Kontaktdaten des Mitarbeiters angezeigt zu bekommen!");
    // A control that is not one of the three pictures gets an empty text, not an error.
    return {};
}
