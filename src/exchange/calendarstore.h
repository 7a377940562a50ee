#pragma once
// The calendar store the direct exchange dialogs work with: folders on up to
// three levels, their appointment items with the properties the dialogs read
// and write, and an item's recurrence pattern. The one implementation speaks
// CalDAV (caldavstore.h); the names follow the dialogs' use of them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <memory>

// How a request of the store ended. Only Done is a success; nothing is counted otherwise.
enum class StoreResult {
    Done,
    NoConnection,        // the server could not be reached
    LoginRefused,        // user or password refused
    CertificateRefused,  // the server's certificate was not trusted
    NoCalendar,          // the folder is not (or no longer) a calendar
    Changed,             // the item was changed by someone else meanwhile
    Refused,             // the server refused this one item (its content); others may still be taken
    NoItemsTaken,        // the folder takes no items at all
    SlowDown,            // the server asked to slow down, and again after its wait
    Failed,              // any other refusal or fault
};

// The recurrence pattern with the numbering of the dialogs: RecurrenceType
// 0 daily, 1 weekly, 2 monthly, 3 monthly on the n-th weekday, 5 yearly,
// 6 yearly on the n-th weekday, -1 none; DayOfWeekMask bits 1 Sunday,
// 2 Monday … 64 Saturday; Interval in days, weeks or months (12 for yearly).
struct RecurrencePattern {
    int RecurrenceType = -1;
    int Interval = 0;
    int DayOfWeekMask = 0;
    int DayOfMonth = 0;
    int Instance = 0;  // 1..4, 5 for the last
    int MonthOfYear = 0;
    QDate PatternStartDate, PatternEndDate;  // no end: 31.12.4500
    bool NoEndDate = false;
};

struct CalendarItem {
    QString Subject, Location, Body, Categories;
    QDateTime Start, End;  // local time
    bool AllDayEvent = false;
    bool ReminderSet = false;
    int Duration = 0;  // minutes
    QDateTime CreationTime, LastModificationTime;
    bool IsRecurring = false;
    RecurrencePattern pattern;
    QVector<QDate> exceptionDays;  // days a recurring item leaves out
    // An item read from the store: its calendar object as the store holds it,
    // which the import judges as the file import judges a file's event.
    QString calendarText;
    // What the store keeps to find the item again.
    QString uid, href, etag;

    RecurrencePattern& GetRecurrencePattern() {
        IsRecurring = true;
        return pattern;
    }
};

class CalendarFolder {
  public:
    virtual ~CalendarFolder() = default;
    virtual QString Name() const = 0;
    // "<user>@<host>\<name>" and further levels, the path the chooser lists.
    virtual QString FolderPath() const = 0;
    virtual QString StoreID() const = 0;
    virtual QString EntryID() const = 0;
    // Whether the folder holds appointment items (the account level does not).
    virtual bool IsCalendar() const = 0;
    // The sub-folders, Item(n) 1-based; nullptr out of range.
    virtual int FolderCount() const = 0;
    virtual CalendarFolder* Item(int n) = 0;

    // Reads the items of the folder into items (in the store's order).
    [[nodiscard]] virtual StoreResult Items(QVector<CalendarItem>& items) = 0;
    // A new item's Add and Save: stores it under a fresh identity; item gets its href and etag.
    [[nodiscard]] virtual StoreResult Save(CalendarItem& item) = 0;
    // The server's answer to the last Save it refused (Refused), shortened for one line.
    virtual QString RefusalAnswer() const = 0;
    // Deletes the item as it was read; Changed when it was changed since.
    [[nodiscard]] virtual StoreResult Delete(const CalendarItem& item) = 0;
};

class CalendarStore {
  public:
    virtual ~CalendarStore() = default;
    // Reads the folder tree; the folders stay valid until the next Connect.
    [[nodiscard]] virtual StoreResult Connect() = 0;
    virtual int FolderCount() const = 0;
    virtual CalendarFolder* Item(int n) = 0;  // the level-1 folders, 1-based
    // The folder with these identities, checked with the server again; nullptr when gone.
    virtual CalendarFolder* GetFolderFromID(const QString& entryId, const QString& storeId) = 0;
};

// The German message for a failed request (never with a password or an address with one).
QString StoreResultText(StoreResult result);
