#pragma once
// The workstation's settings as the program holds them: read by core from the
// workstation's settings at the first opening of a run, shown and changed by
// the settings window, read by the rest of the program.
#include <QString>
#include <QStringList>

// The workstation's PDF action: one of four radio buttons.
enum class PdfAction { NoAction2, Email, Upload2, UplNachricht2 };

struct SteuerState {
    // Views
    bool CBoxTicker = true;      // ticker on after start
    bool CBoxAbtFarben = false;  // department colours
    bool CBoxTBereich = true;    // ... also in the appointment area
    bool CBoxTBereichEnabled = false;
    bool CBoxNTTicker = true;                               // next day's appointments in the ticker
    bool CBoxTBes = true;                                   // descriptions in the day view
    bool CBoxWBes = true;                                   // descriptions in the week view
    bool CBoxMonMinus = true, CBoxMonPlus = true;           // previous/next month's days, month view
    bool CBoxWocMinus = true, CBoxWocPlus = true;           // the same, week view
    bool RBtnTag = false, RBtnMon = true, RBtnWoc = false;  // view shown first
    bool CBoxAbtFilter = false;                             // restore department or filter at start
    bool CBoxArbzeit = true;                                // core working time lines
    bool CBox5Raster = true;                                // 5-minute grid on time axes
    bool WocTrennCBox = false;                              // week separator lines
    int FarbeWTrennColour;                                  // their colour
    bool MonTagRasterCBox = false;                          // day grid of the month view
    bool CBoxNurUrlaub = false;                             // the month view shows only vacation (not stored)
    bool CBoxErwBesMonatDruck = false;

    // Employee at this computer: the key and its display name.
    QString MaNameSText;
    QString ViewMaNameSText;

    // Reminders and presence
    bool CBoxWecker = false;
    int WarnzeitCBox = 0;  // item index of the lead time
    QString ReminderTypeFlags = QStringLiteral("11111111111111111111");
    int TeSoundCBox = 0;
    bool CBoxALampe = false;    // presence lamp
    bool CBoxOlDirect = false;  // not offered
    bool CBoxOutlookAuto = false;
    int AutoOutlookComBox = -1;

    int AutoAktuCBox = 0;  // refresh interval item

    // Editing: the time picker's clock-face arrangement of the minutes
    // ("Anordnung Minuten ändern") and the day editor's "Uhrzeit mit
    // Arbeitszeit vorbelegen". Their windows change them; the main window's
    // close stores them.
    bool minuteClockFace = false;
    bool presetTimeFromWorkingHours = false;

    // Program
    bool AutostartInRegCBox = false;
    bool SysTrayCBox = false;  // into the notification area after start
    bool SicherAbfrageCBox = false;
    bool PdfOrdnerCBox = false;
    bool PdfPasswortCBox = false;
    PdfAction PdfActionChoice = PdfAction::NoAction2;
    bool PdfEmailRBtnEnabled = true;
    bool PdfUpload2RBtnEnabled = true;
    bool PdfUplNachricht2RBtnEnabled = true;

    // Main window layout choices; -1 is no item chosen.
    int AnordnungCBox = 0;        // 0 "oben und unten", 1 "links"
    int AnzMapsCBox = 3;          // rows per page item
    QStringList BreiteMainItems;  // extra width items, "0 Pixel", "100 Pixel", ...
    bool BreiteMainEnabled = true;
    int BreiteMainCBox = 0;
    QString StaticText19 = QStringLiteral("in cm");  // the extra width in centimetres
    // The three layout choices as the window showed them last; a change
    // against them needs a restart.
    int LayoutIndexAtShow = 0, RowsIndexAtShow = 3, WidthIndexAtShow = 0;

    int ActivePage = 0;  // 0..3 the workstation pages, 4 and 5 the system pages

    SteuerState();
};

SteuerState& Steuer();
void ResetSteuerState();

// Items of the reminder lead time, in minutes.
const QStringList& WarnzeitItems();
// Text of the chosen lead time; empty when the index is no item.
QString WarnzeitText();

