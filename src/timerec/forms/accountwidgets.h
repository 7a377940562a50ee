#pragma once
// What the employee card and the booking corrections show alike of a month
// account: its value labels with their captions, the legend of the marks, the
// information notice and the external times in the text window.
#include <QString>
#include <QStringList>
#include <functional>

class QGridLayout;
class QLabel;
class QTreeWidget;
class QWidget;
class TLBoxMessageForm;
struct MonthAccountLabels;

// A grey, right-aligned value label in a fixed-width font.
QLabel* AccountValueLabel(const char* name, QWidget* parent);
// The 14 columns of a month's booking rows.
QTreeWidget* BookingRowsList(const char* name, QWidget* parent);
// The five legend rows (*, m, S, P, Z).
QTreeWidget* BookingLegendList(QWidget* parent);

// The account's value labels, named as on the card.
struct AccountSums {
    QLabel* overlap;  // StaticText2 "?"
    QLabel *StaticText23, *StaticText17, *StaticText18, *StaticText19, *StaticText31, *StaticText20,
        *StaticText34, *StaticText45, *StaticText21, *StaticText22, *StaticText25, *StaticText27,
        *StaticText29, *StaticText33;
    QLabel *vacationCaption, *sickCaption, *balanceCaption;
    QLabel* arrow;  // PfeilnuImage
};
// The captions that differ between the windows.
struct AccountSumsCaptions {
    const char* actual;        // "= Ist - Zeit"
    const char* periodTarget;  // "- Sollzeit Zeitraum"
    const char* balance;       // "Überstunden"
};
// Lays the labels out in a grid; onArrow runs on a click on the arrow.
QGridLayout* BuildAccountSums(QWidget* parent, const AccountSumsCaptions& captions,
                              std::function<void()> onArrow, AccountSums& sums);
// Writes the account's texts into the value labels.
void ShowAccountSums(const MonthAccountLabels& labels, const AccountSums& sums);
// Empties every value label, the period reading prefix and blanks.
void ClearAccountSums(const AccountSums& sums, const QString& periodPrefix);

// The month's booking information, modally, in the notice's look with its lines
// left-aligned so that the tab columns stand.
void ShowLeftAlignedNotice(QWidget* parent, const QString& text);
// The external times' explanation lines, modally in the text window (nothing without one).
void ShowInTextWindow(TLBoxMessageForm* window, const QStringList& lines);
