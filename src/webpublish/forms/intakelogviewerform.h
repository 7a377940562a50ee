#pragma once
#include <QDialog>
#include <QSet>
#include <QStringList>

#include "appointments/datepicker.h"
#include "appointments/timerangepicker.h"
#include "core/forms/datepickertargets.h"
#include "planner/navigation.h"
#include "webpublish/intakelog.h"

struct Session;

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

// "  Protokoll der eingelesenen online erfassten Termine": the daily intake
// logs, one day at a time, picked in a month calendar that marks the days with
// a log. A click on a logged entry fills the editor and tells whether the
// entry is in the plan; "Speichern" / "Löschen" apply it again by hand.
class TWebMailProtoForm : public QDialog, public IntakeLogWindow, public TimePickerTarget {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    // timePicker opens on the entry's time fields (none where a test builds the form alone).
    explicit TWebMailProtoForm(Session& session, TimeRangePickerWindow* timePicker,
                               QWidget* parent = nullptr);
    ~TWebMailProtoForm() override;
    void ShowIntakeLog(const QDate& day) override;
    // The entry's four time fields.
    void TakePickedTimes(unsigned code, const QStringList& texts) override;

    // Opens modally on the log of day.
    void ShowForDay(const QDate& day);

    // The day whose log is shown; SelectedDay 99 = no day chosen.
    int SelectedDay = 99, SelectedMonth = 1, SelectedYear = 2000;
    // The planner's date, view and page at opening, given back at closing.
    ShownView SavedShownView;
    QStringList LogLines;
    // The entry being edited: its T0 line's text, as the log held it when clicked.
    std::optional<LoggedEntry> Entry;
    QString EntryT0Line;
    bool EditArmed = false;
    QChar EntryKindLetter = u'?';

    // The month calendar on the form: origin of the first cell, and the cell's
    // top-left corner of a day of the shown month.
    QPoint CalendarOrigin() const;
    QPoint DayCellTopLeft(int day) const;
    const PickerPage& CalendarPage() const { return page_; }
    const QSet<int>& DaysWithLog() const { return logDays_; }

    QFrame* KalenderBevel;
    QToolButton* MonMinusSBtn;
    QLabel* MonatSText;
    QToolButton* MonPlusSBtn;
    QToolButton* JahrMinusSBtn;
    QLabel* JahrSText;
    QToolButton* JahrPlusSBtn;
    QLabel* DatumLabel;
    QTextEdit* WebMailProtoREdit;
    QLabel* StaticText9;
    QLineEdit* EintragDatumZeitEdit;
    QLineEdit* MitarbeiterEdit;
    QLineEdit* TerminTagEdit;
    QLineEdit* NeuLoeEdit;
    QComboBox* ArtCBox1;
    QFrame* FarbeShape1;
    QLineEdit* UzvEdit1;
    QLineEdit* UmvEdit1;
    QLineEdit* UzbEdit1;
    QLineEdit* UmbEdit1;
    QLineEdit* BesEdit;
    QLineEdit* ErwBesEdit;
    QPlainTextEdit* ErwBesMemo;
    QLabel* ErrLabel;
    QPushButton* TermSpeichSBtn;
    QPushButton* TermLoeschSBtn;
    QPushButton* CloseBtn;

    void MonMinusSBtnClick();
    void MonPlusSBtnClick();
    void JahrMinusSBtnClick();
    void JahrPlusSBtnClick();
    // A click into the log: the line under the caret chooses the entry.
    void WebMailProtoREditClick();
    void UzvEdit1Click();
    void TermSpeichSBtnClick();
    void ShowDayLog();
    void ClearEntryEditor();

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Step(CalendarStep step);
    void LayOutCalendar();
    void PaintLogCalendar(class QPainter& p);
    void ShowLines(int caretLine = -1);
    void ArtCBox1Change();
    // The editor's entry; the kind and times as shown.
    LoggedEntry EditedEntry() const;
    void ShowLookup(const EntryLookup& lookup);
    void ShowKindColour(int item);

    TimeRangePickerWindow* timePicker_;
    DatePickerTargets dateTargets_;
    PickerPage page_;
    QSet<int> logDays_;
};
