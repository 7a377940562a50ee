#pragma once
// The system-wide settings of the data folder (dvconfig.vld) as the program
// holds them: the settings list itself, the options that many units read, and
// the table of appointment kinds with its colours.
#include <QList>
#include <QString>
#include <array>

#include "core/listedit.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

constexpr int kKindSlots = 20;  // kinds 1..20; only the first twelve are in use
constexpr int kKindsInUse = 12;
constexpr int kRecurringKinds = 9;             // kinds 1..3 and 7..12: absences never recur
constexpr int kFrameColourMissing = 6569020;   // (60, 60, 100)
constexpr int kFrameColourStandard = 9845258;  // (10, 58, 150)

struct FolderSettings {
    StringList settingsLines;                   // lines of dvconfig.vld, looked up by name ignoring case
    bool fiveMinuteGrid = true;                 // 5-minute steps (else 15)
    bool vacationInYearOverview = false;        // vacation figures in the year overview
    bool employeeReadOnlyInForce = false;       // the per-employee read-only flag is in force
    bool vacationByAdministratorOnly = false;   // vacation entries by the vacation administrator only
    bool sickLeaveByAdministratorOnly = false;  // sick-leave entries by the sick-leave administrator only
    bool cloudMode = false;                     // "Cloud-Modus aktivieren"
    bool encipherAppointmentFiles = false;      // "Termindaten verschlüsseln"

    // The live colour table: background and text colour of kind n at index n-1
    // (the kind labels Farbe1SText .. Farbe20SText). Kinds 13..20 keep their
    // design colours, silver on black.
    std::array<int, kKindSlots> KindColour;
    std::array<int, kKindSlots> KindTextColour;
    int frameColour = kFrameColourMissing;  // frames, titles and counters

    // The kind names offered: item i of KindNames is kind i+1 (the one-time kind
    // boxes); RecurringKindNames holds kinds 1..3 and 7..12 (the recurring boxes).
    StringList KindNames;
    StringList RecurringKindNames;

    FolderSettings();
};

// ---- The settings file -----------------------------------------------------------
// One change of a key: a key without a line gets "key=value" appended (also
// with an empty value); a key with a line gets the value on its first line, or
// loses that line when the value is empty.
struct SettingChange {
    QString name;
    QString value;
    bool keepMissing = false;  // an empty value adds no line for a missing key (secrets)
};
void SetSettingLine(StringList& list, const QString& name, const QString& value);

// The reading rules of the settings list; a key without a line gives the
// default handed in, a key with a line is read from its value.
class SettingsReader {
  public:
    explicit SettingsReader(const StringList& list) : list_(list) {}
    bool Has(const QString& key) const { return list_.IndexOfName(key) >= 0; }
    QString Text(const QString& key, const QString& missing = QString()) const;
    bool Switch(const QString& key, bool missing) const;       // on only for exactly "an"
    int Integer(const QString& key, int missing) const;        // as C's atoi reads it
    double Decimal(const QString& key, double missing) const;  // with "." as separator
    int Colour(const QString& key, int missing) const;         // a name or a number

  private:
    const StringList& list_;
};

// The longest leading "[sign]digits[.digits]" of text as a number (C's atof,
// but white space before it is not skipped); 0.0 when there is none.
double LeadingDecimal(const QString& text);
// That leading part itself; empty when there is none.
QString LeadingDecimalText(const QString& text);

// The one way dvconfig.vld is changed (SaveSettings): take "~dvconfig.vld",
// read the file afresh into the settings list, apply the changes, save it,
// rewrite the change marker (when asked) and give the lock back. The refusal
// when the lock is held, or the re-read or the save failed: then no change
// marker is written. The two halves for dialogs that hold the lock while they
// are open: the re-read when they show (ReloadSettings), and the changes, save
// and marker when they save (StoreSettings); the caller holds "~dvconfig.vld".
// The saves say as SaveListMarkingChange (core/listedit.h) whether the file
// was saved.
[[nodiscard]] MarkedSave SaveSettings(CoreSession& session, const QList<SettingChange>& changes,
                                      bool rewriteChangeMarker = true);
[[nodiscard]] Refusal ReloadSettings(CoreSession& session);
[[nodiscard]] MarkedSave StoreSettings(CoreSession& session, const QList<SettingChange>& changes,
                                       bool rewriteChangeMarker = true);

// ---- Appointment kinds -----------------------------------------------------------
// Kind n (1..20) has the letter at position n-1 of "EISGUKOFTPARLMNXYZVW".
QChar KindLetter(int kindNumber);
// 1..20 for a kind letter, 0 for any other character.
int KindNumberOfLetter(QChar letter);
// Name of the kind at index i of the one-time list; empty when the list has no such item.
QString KindName(const FolderSettings& settings, int index);
// Name of the kind in use (1..12) with the letter; "???" for any other character.
QString KindNameOfLetterInUse(const FolderSettings& settings, QChar letter);
// Item i of a list of kind names for the letter of kind i+1; "???" for any
// other text and for a list without that item.
QString KindNameInList(const StringList& kindNames, const QString& letter);
// The recurring lists place E, I, S, O, F, T, P, A, R at items 0..8 and
// L, M, N, X, Y, Z, V, W at 9..16; -1 for any other letter.
int RecurringItemOfLetter(QChar letter);
// Kind number of a recurring item: items 0..2 are kinds 1..3, item i from 3 on kind i+4.
int KindNumberOfRecurringItem(int item);

struct KindDefaults {
    QString name;
    int colour;
    int textColour;
};
// What a kind takes when its keys are missing (kinds 1..12).
KindDefaults MissingKind(int kindNumber);
// What the options window's standard button sets (kinds 1..20).
KindDefaults StandardKind(int kindNumber);

// Fills the kind names, the recurring names, the colours of kinds 1..12 and the
// frame colour from a settings list, with the defaults for missing keys.
void LoadAppointmentKinds(FolderSettings& folderSettings, const StringList& settings);
