#pragma once
// The online-entry files of the site: the new-entry page, the display
// chooser, and the PHP scripts that dispatch a chosen appointment, show the
// change and delete pages, receive entries and list the entries still waiting
// on the server; besides them the server-side PIN hashes and attempt counts.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/stringlist.h"
#include "website/sitetext.h"

// The marker for "no mail address" in the receiver.
inline const QString kNoMailAddress = QStringLiteral("n.vorh.");

struct OnlineEntryEmployee {
    QString key;
    QString webName;  // the file-name form of the key
    QString mail;     // a plain address, or kNoMailAddress
};

struct WebMonthChoice {
    QString yearMonth;  // "YYYY_MM"
    QString name;       // the month's name, at most 10 characters
    int year = 0;
};

struct OnlineEntrySiteInput {
    QString webRoot;
    QList<OnlineEntryEmployee> employees;  // as shown in the planner, in order
    QStringList kindNames;                 // display names by kind index
    bool fiveMinuteGrid = true;
    int workHoursFrom = 800, workHoursTo = 1600;  // HHMM
    ColourFragments colours;
    QList<WebMonthChoice> months;  // the web period, in order
    StringList pins;               // dvmawebid.vld: key=PIN
};

// The files, in the order they are written.
[[nodiscard]] QStringList OnlineEntryFileNames();
inline const QString kPinFileName = QStringLiteral("termin_pins.php");
inline const QString kAttemptFileName = QStringLiteral("termin_sperren.php");

struct OnlineEntryWriteResult {
    bool written = false;
    QString failedFile;  // the first file that could not be written
};
// Writes every file into the web folder; stops at the first failure.
[[nodiscard]] OnlineEntryWriteResult WriteOnlineEntryScripts(const OnlineEntrySiteInput& input);
// Rewrites only termin_pins.php from the PIN lines (hashes of unchanged PINs kept).
[[nodiscard]] bool WriteOnlinePinFile(const QString& webRoot, const StringList& pins);

// The employees as the scripts know them: shown employees in order, their
// file-name form and their mail address from the contact lines.
[[nodiscard]] QList<OnlineEntryEmployee> OnlineEntryEmployees(
    const QStringList& shownEmployees, const StringList& contactLines,
    const std::function<QString(const QString&)>& webNameOf);

// The mail address of key from the contact lines: the "e_" line of the exact
// key (cut to 20), cut to 60; kNoMailAddress unless it is one plain local@domain.
[[nodiscard]] QString EmployeeMailAddress(const StringList& contactLines, const QString& key);
