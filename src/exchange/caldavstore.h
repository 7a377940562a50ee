#pragma once
// The calendar store on a CalDAV server (RFC 4791) over HTTPS: level 1 is the
// account "<user>@<host>", level 2 each calendar collection of the user's
// calendar home, level 3 a calendar collection inside one of those. A folder's
// EntryID is its href, its StoreID the account. Items are the collection's
// events; every write is conditional on the state that was read (ETag).
#include <QString>
#include <memory>
#include <vector>

#include "exchange/calendarstore.h"

// The workstation's calendar server: address (https only), user, and the
// password in its stored, scrambled form. Read and written as workstation
// settings; the password is never shown or logged.
struct CalendarServerSettings {
    QString address;
    QString user;
    QString storedPassword;  // InvertWideChars of the password
};
CalendarServerSettings LoadCalendarServerSettings();
[[nodiscard]] bool SaveCalendarServerSettings(const CalendarServerSettings& settings);

// Whether the address is one the store will contact: an https URL with a host.
bool IsCalendarServerAddress(const QString& address);

class CalDavFolder;

class CalDavStore : public CalendarStore {
  public:
    explicit CalDavStore(CalendarServerSettings settings);
    ~CalDavStore() override;

    [[nodiscard]] StoreResult Connect() override;
    int FolderCount() const override;
    CalendarFolder* Item(int n) override;
    CalendarFolder* GetFolderFromID(const QString& entryId, const QString& storeId) override;

    // "<user>@<host>"
    QString AccountName() const;

    struct Reply {
        StoreResult result = StoreResult::Failed;
        long status = 0;
        QByteArray body, etag, retryAfter;
    };
    // One request to href (relative to the server address); the result says how it ended.
    // Asked to slow down (429), it waits as the server says and tries once more.
    Reply Request(const QByteArray& method, const QString& href, const QByteArray& body,
                  const QList<QByteArray>& headers);

  private:
    Reply Send(const QByteArray& method, const QString& href, const QByteArray& body,
               const QList<QByteArray>& headers);
    StoreResult ReadChildren(CalDavFolder& parent, int level);

    CalendarServerSettings settings_;
    std::unique_ptr<CalDavFolder> account_;
    std::vector<std::unique_ptr<CalDavFolder>> bound_;  // folders found by GetFolderFromID
};
