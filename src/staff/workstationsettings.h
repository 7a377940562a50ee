#pragma once
// The settings window's workstation controls as the program holds them: read
// from the workstation's settings at the first opening of a run, shown and
// changed by the settings window, read by the rest of the program.
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

#include "core/hooks.h"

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

// ---- The settings window's workstation pages ------------------------------------
// Everything the window does besides showing its controls; the controls are
// the fields above.

// Every showing: the layout choices remembered, the first page, and the
// centimetre label filled (no restart notice then).
void SteuerFormShow(double dotsPerInch);

// The restart notices of the three layout choices; each also takes the new index.
void AnordnungCBoxChange(int index);
void AnzMapsCBoxChange(int index);
// Also shows the chosen extra width in StaticText19.
void BreiteMainCBoxChange(int index, double dotsPerInch);
// " %3.1f cm " for the number at the start of item's text, in pixels.
QString ExtraWidthCentimetres(const QString& item, double dotsPerInch);

// Help topic of a page (0..5); 0 for none.
int HelpTopicOfPage(int page);

// The neighbouring months' days of the month and week views, kept in step with
// their globals; ticking one makes the next repaint look at the month files.
enum class NeighbourDays { MonthBefore, MonthAfter, WeekBefore, WeekAfter };
void SetNeighbourDays(NeighbourDays which, bool on);
// Department colours switched: the main window's button and "auch im
// Terminbereich" follow.
void CBoxAbtFarbenClick();

// "&Auswählen" done: when the chooser set another key than previousKey, the
// other units learn of the new employee (the timer's checks and, outside
// cloud mode, every workstation through the change marker).
void WorkstationEmployeeChosen(const QString& previousKey);
// "X": no employee at this PC, its personal filters gone, all employees shown.
void DelSBtnClick();

// Cloud mode while the synchronisation is not known to run: shows the
// no-synchronisation notice and gives true; the caller opens nothing.
bool RefusedWithoutSync();

// The buttons of page 4 that open windows of other units, each through the
// opener given (the window shown modally). Each returns 1 when it opened it.
// "&Mitarbeiter - Passwort ändern": under "~dvmapass.vld", or in cloud mode
// only while synchronisation runs.
int PassWBtnClick(const std::function<void()>& showOwnPassword);
// "&Eigene Filter verwalten": needs an employee at this PC. The editor takes
// "~dvfil-<key>.vld" itself; takeLockAndShow returns whether it could.
int EigeneFilterBtnClick(const std::function<int()>& takeLockAndShow);
// "Urlaubsantrag": needs an employee at this PC and the right to change its
// appointments.
int UrlAntragBtnClick(const std::function<void()>& showRequest);

// "&Schließen": false (after the message) while reminders or the presence
// lamp are on without an employee at this PC.
bool CloseBtnAllowsClose();

// The values the window's close writes, in their fixed order, as stored.
QList<std::pair<QString, QString>> WorkstationValues();
// The window's close: the reminder image, the reminder kinds, then every
// value written in order. 1 when all were written; 0 after "Registrierung kann
// nicht gelesen werden [2174]" (the values written before the failure stay).
int WriteWorkstationSettings();

// Steps of units built later; an unset hook does nothing.
struct SteuerHooks {
    // The main timer's share of another employee at this PC.
    Hook<void()> WorkstationEmployeeChanged{"SteuerOwners().WorkstationEmployeeChanged"};
};
SteuerHooks& SteuerOwners();
