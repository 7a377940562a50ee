#pragma once
// Extra free days of a year (a works outing, a bridge day): dvzfYYYY.vld, one
// line "DDMM=name" per day, at most 12. They count like public holidays.
#include <QString>
#include <QStringList>

#include "core/listedit.h"
#include "core/stringlist.h"

struct CoreSession;

struct ExtraFreeDayListState {
    StringList ExtraFreeDays;  // lines of the shown year's file; the holiday test reads them
    // The lines of the neighbouring year's file while the view shows days of
    // December before or January after the shown year (TMaSuchForm::FreeDayNames).
    StringList FreeDayNames;
};

// The poll's step for a neighbouring year: its extra free days into
// FreeDayNames (one plain read); a missing file or an empty path empties them.
void LoadFreeDayNames(CoreSession& session, const QString& path);

constexpr int kMaxExtraFreeDays = 12;

// The extra-free-days dialog's rules over a copy of one year's file; the
// shared list changes only through Save.
class ExtraFreeDayEditor {
  public:
    explicit ExtraFreeDayEditor(int year) : year_(year) {}

    StringList Lines;
    int ExtraFreeDaysChanged = 0;

    int Year() const { return year_; }
    // The store's refusal (value Failed) when the file could not be read.
    Outcome<ListLoad> Load(CoreSession& session);
    // List items in calendar order: "DD.MM. > name".
    QStringList Items() const;
    // "%i von max 12 Tagen".
    QString CounterText() const;

    // Each returns "" when done, else the text for the dialog's error label.
    // date is "DD.MM.YYYY"; its year is not used (the day belongs to Year()).
    QString Add(const QString& date, const QString& name);
    // item is the selected list item, empty when none is selected.
    QString Delete(const QString& item);

    // Date ("DD.MM." and the year) and name of a list item, for changing it.
    struct Fields {
        QString date, name;
    };
    Fields FieldsOfItem(const QString& item) const;

    // Writes the year's file and the change marker, then makes the lines the
    // shared list when the year is the shown one. saved, and why not (or why
    // the marker was not written).
    MarkedSave Save(CoreSession& session);

  private:
    int year_;
};
