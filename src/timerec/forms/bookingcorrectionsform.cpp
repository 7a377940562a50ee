/*
 * Lets the user cancel, delete or add bookings of the shown month for one employee. Choosing an
 * employee loads the bookings through ShowMonthBookings, which fills the list, the sums and the
 * marks. Each change is written by a correction function and, once saved, followed by the same
 * reload, so the view shows stored data. Rows are tied together by index: the names with
 * ZK_AlleMaLBox, and the tree rows with ZeitKorrLBox (shown text) and ZeitKorrPlusLBox (account
 * line). Manual entry needs a past date first, which opens the time fields.
 */
#include "timerec/forms/bookingcorrectionsform.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "appointments/appointmentclipboard.h"
#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/systemsettings.h"
#include "core/targethours.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/bookingcorrections.h"
#include "timerec/bookingdisplay.h"
#include "timerec/bookinglimits.h"
#include "timerec/forms/timegraphicform.h"
#include "timerec/monthbookings.h"
#include "timerec/timerecordingsession.h"

namespace {

// The constructor connects the form under this code and ZKomStdEditClick sets it as the picker's
// target; the two must agree for the picked times to arrive here.
constexpr unsigned kPickerCode = 22;
constexpr char16_t kDateCode = u'r';

// Sets the enabled state, the write protection and the background together. For the date field the
// callers put the write protection back afterwards.
void SetOpen(QLineEdit* e, bool open) {
    e->setEnabled(open);
    e->setReadOnly(!open);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, open ? QColor(Qt::white) : QColor(0xD8, 0xD8, 0xD8));
    e->setPalette(p);
}

// Enter moves on like Tab and is swallowed.
class EnterMovesOn : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto* w = qobject_cast<QWidget*>(watched))
                    w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                // Passed on, Enter would reach the dialog, where it can press the default button
                // in the middle of an entry.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// The three windows handed in are not owned and may be null; each use checks for that. The session
// must outlive the form, since the handlers below keep using it.
TZeitKorrForm::TZeitKorrForm(Session& session, TimeRangePickerWindow* timePicker, TMonatGrafikZeForm* graphic,
                             TLBoxMessageForm* textWindow, QWidget* parent)
    : QDialog(parent),
      session_(session),
      timePicker_(timePicker),
      graphic_(graphic),
      textWindow_(textWindow),
      dateTargets_(session.views.datePicker) {
    setObjectName(QStringLiteral("ZeitKorrForm"));
    setWindowTitle(QStringLiteral("  Zeitbuchungen ändern"));
    auto* grid = new QGridLayout(this);
    auto named = [this](QLabel* l, const char* name) {
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    auto* left = new QVBoxLayout;
    left->addWidget(named(new QLabel(QStringLiteral("   Mitarbeiterliste"), this), "BezAbtLabel"));
    ZK_ViewAlleMaLBox = new QListWidget(this);
    ZK_ViewAlleMaLBox->setObjectName(QStringLiteral("ZK_ViewAlleMaLBox"));
    ZK_ViewAlleMaLBox->setMinimumWidth(170);
    left->addWidget(ZK_ViewAlleMaLBox, 1);
    left->addWidget(named(new QLabel(QStringLiteral("Mitarbeiter markieren"), this), "StaticText26"));
    grid->addLayout(left, 0, 0, 3, 1);

    auto* middle = new QVBoxLayout;
    Label1 = named(new QLabel(this), "Label1");
    Label4 = named(new QLabel(this), "Label4");
    Label2 = named(new QLabel(this), "Label2");
    Label2->setStyleSheet(QStringLiteral("color: #800000"));
    auto* heading = new QHBoxLayout;
    heading->addWidget(Label1);
    heading->addWidget(Label4, 1);
    heading->addWidget(Label2);
    middle->addLayout(heading);
    ZeitKorrListView = BookingRowsList("ZeitKorrListView", this);
    middle->addWidget(ZeitKorrListView, 1);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(
        named(new QLabel(QStringLiteral("Zeile für Änderung markieren"), this), "StaticText12"));
    StornoBtn = PlainButton(QStringLiteral("&Stornieren / Aktivieren"), this);
    StornoBtn->setObjectName(QStringLiteral("StornoBtn"));
    LoeschenBtn = PlainButton(QStringLiteral("Löschen"), this);
    LoeschenBtn->setObjectName(QStringLiteral("LoeschenBtn"));
    rowButtons->addWidget(StornoBtn);
    rowButtons->addWidget(LoeschenBtn);
    middle->addLayout(rowButtons);

    Label3 = named(new QLabel(QStringLiteral("   Buchung manuell erfassen"), this), "Label3");
    middle->addWidget(Label3);
    middle->addWidget(
        named(new QLabel(QStringLiteral("Datum             Kommen      Gehen"), this), "StaticText4"));
    auto* manual = new QHBoxLayout;
    ZDatumEdit = new QLineEdit(this);
    ZDatumEdit->setObjectName(QStringLiteral("ZDatumEdit"));
    ZDatumEdit->setReadOnly(true);
    ZDatumEdit->setFixedWidth(90);
    manual->addWidget(ZDatumEdit);
    // Qt's focus chain follows the order of creation, so the calls below also decide where Enter
    // leads: hour and minute of the come, then hour and minute of the go.
    auto timeEdit = [this, manual](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(2);
        e->setFixedWidth(32);
        // The filter is a child of its field and is deleted along with it.
        e->installEventFilter(new EnterMovesOn(e));
        manual->addWidget(e);
        return e;
    };
    ZKomStdEdit = timeEdit("ZKomStdEdit");
    ZKomMinEdit = timeEdit("ZKomMinEdit");
    ZGehStdEdit = timeEdit("ZGehStdEdit");
    ZGehMinEdit = timeEdit("ZGehMinEdit");
    // A go before the come is taken as the next day, and says so.
    NextDayLabel = named(new QLabel(this), "NextDayLabel");
    NextDayLabel->setToolTip(QStringLiteral("Gehen am Folgetag"));
    // The fixed width keeps the save button from moving when "+1" appears or goes.
    NextDayLabel->setFixedWidth(NextDayLabel->fontMetrics().horizontalAdvance(QStringLiteral("+1 ")));
    manual->addWidget(NextDayLabel);
    SaveBtn = PlainButton(QStringLiteral("&Speichern"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    manual->addWidget(SaveBtn);
    manual->addStretch(1);
    middle->addLayout(manual);
    grid->addLayout(middle, 0, 1, 3, 1);

    grid->addLayout(BuildAccountSums(
                        this, {"= Ist-Zeit", "- Soll-Zeit ", "= Ist  minus  Soll"},
                        [this] {
                            QStringList names;
                            // The names and the account are read at the click, so the explanation
                            // belongs to the account computed last.
                            for (int i = 0; i < 12; ++i) names << KindName(session_.folderSettings, i);
                            ShowInTextWindow(textWindow_,
                                             BuildExternalTimesExplanation(
                                                 session_.systemSettings.externalTimeTypeFlags,
                                                 session_.timeRecording.lastAccount.minutesPerKind, names));
                        },
                        sums_),
                    0, 2);
    // These members point to labels that sums_ holds as well; they are not further widgets.
    StaticText2 = sums_.overlap;
    StaticText18Caption = sums_.vacationCaption;
    StaticText19Caption = sums_.sickCaption;
    ErlaeuterungListView = BookingLegendList(this);
    ErlaeuterungListView->topLevelItem(0)->setText(2, QStringLiteral("Bezug akt.Serverzeit"));
    grid->addWidget(ErlaeuterungListView, 1, 2);

    QLabel* info = InfoImage(QStringLiteral("InfoImage"), this);
    OnClick(info, [this] {
        Refusal unread;
        const QString information = ShownMonthBookingInformation(session_, unread);
        // A read failure is reported first, and the information is still shown after it.
        ShowRefusal(unread);
        ShowLeftAlignedNotice(this, information);
    });
    auto* buttons = new QVBoxLayout;
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(info);
    pictures->addWidget(HelpImage(session_, 340, this));
    pictures->addStretch(1);
    buttons->addLayout(pictures);
    SaveBuchBtn = PlainButton(QStringLiteral("Buchungen in &Datei exportieren"), this);
    SaveBuchBtn->setObjectName(QStringLiteral("SaveBuchBtn"));
    MonatGrafikZeBtn = PlainButton(QStringLiteral("&Monatsgrafik anzeigen"), this);
    MonatGrafikZeBtn->setObjectName(QStringLiteral("MonatGrafikZeBtn"));
    CloseBtn = PlainButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    for (QPushButton* b : {SaveBuchBtn, MonatGrafikZeBtn, CloseBtn}) buttons->addWidget(b);
    grid->addLayout(buttons, 2, 2);

    // Also fires for changes made by code, which is why showEvent blocks the signals while it
    // fills the list.
    connect(ZK_ViewAlleMaLBox, &QListWidget::currentRowChanged, this, [this] { ShowEmployeeBookings(); });
    connect(ZeitKorrListView, &QTreeWidget::currentItemChanged, this, [this] { ZeitKorrListViewClick(); });
    connect(StornoBtn, &QPushButton::clicked, this, [this] { StornoBtnClick(); });
    connect(LoeschenBtn, &QPushButton::clicked, this, [this] { LoeschenBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(SaveBuchBtn, &QPushButton::clicked, this, [this] { SaveBuchBtnClick(); });
    connect(MonatGrafikZeBtn, &QPushButton::clicked, this, [this] {
        if (graphic_) graphic_->ShowFor(Label4->text(), session_.view.currentEmployeeKey);
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : TimeEdits()) {
        // All four fields share one handler, so a click on any of them fills or picks both times.
        OnClick(e, [this] { ZKomStdEditClick(); });
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Saving is offered only with a date and four filled fields. Whether the times are
            // valid is checked again in SaveBtnClick.
            bool filled = !ZDatumEdit->text().isEmpty();
            for (QLineEdit* t : TimeEdits()) filled = filled && !t->text().isEmpty();
            SaveBtn->setEnabled(filled);
            // This check only feeds the next-day hint: with a come at 22:00 and a go at 06:00 it
            // shows "+1". A failed check just clears the hint, so no message interrupts the
            // typing.
            const ManualTimesCheck c = CheckManualTimes(
                {ZKomStdEdit->text(), ZKomMinEdit->text(), ZGehStdEdit->text(), ZGehMinEdit->text()});
            NextDayLabel->setText(c.ok && c.nextDay ? QStringLiteral("+1") : QString());
        });
    }
    // The field sits low in the dialog: the picker opens above it.
    dateTargets_.Register(
        QChar(kDateCode), ZDatumEdit, [this](bool filled) { AfterDatePicked(filled); },
        DatePickerPlace::AboveField);
    // Hands out a reference to this form, which the destructor has to take back.
    session_.appointments.windows.pickerTargets.Connect(kPickerCode, kPickerCode, *this);
}

TZeitKorrForm::~TZeitKorrForm() {
    // Without this the picker targets could still refer to the form after its end.
    session_.appointments.windows.pickerTargets.Release(*this);
}

void TZeitKorrForm::TakePickedTimes(unsigned, const QStringList& texts) {
    const auto edits = TimeEdits();
    // The texts go into the fields in the order of TimeEdits(); with fewer than four, the
    // remaining fields keep their content. Each changed text runs the textChanged handler, which
    // updates the save button and the hint.
    for (int i = 0; i < 4 && i < texts.size(); ++i) edits[i]->setText(texts[i]);
}

// Everything is rebuilt at each showing, because month, employees and captions may have changed
// since the last one. The form opens with no employee chosen and nothing to edit.
void TZeitKorrForm::showEvent(QShowEvent* event) {
    Label2->clear();
    StaticText2->hide();
    // Unblocked, clearing and filling could start ShowEmployeeBookings, which would load an
    // employee nobody chose or ask for a choice.
    ZK_ViewAlleMaLBox->blockSignals(true);
    ZK_ViewAlleMaLBox->clear();
    ZK_AlleMaLBox.clear();
    for (const QString& key : session_.employeeLists.allEmployees.Lines()) {
        const QString name = session_.employeeLists.longNames.Value(key, kEmployeeLineMatch);
        // Key and name are added in the same pass, so a row number in the list is also the index
        // of the key. An employee without a long name appears under the key.
        ZK_AlleMaLBox << key;
        ZK_ViewAlleMaLBox->addItem(name.isEmpty() ? key : name);
    }
    ZK_ViewAlleMaLBox->setCurrentRow(-1);
    ZK_ViewAlleMaLBox->blockSignals(false);
    Label1->setText(QString::asprintf("  Zeitbuchungen in %.2i / %.4i", session_.view.shownMonth,
                                      session_.view.shownYear));
    Label4->clear();
    ZeitKorrLBox.clear();
    ZeitKorrPlusLBox.clear();
    ZeitKorrListView->clear();
    for (QPushButton* b : {StornoBtn, LoeschenBtn, MonatGrafikZeBtn, SaveBuchBtn}) b->setEnabled(false);
    ResetTimeEdits();
    ZDatumEdit->clear();
    SetOpen(ZDatumEdit, false);
    ZDatumEdit->setReadOnly(true);
    ClearAccountSums(sums_, QStringLiteral("für Zeitraum:"));
    ErlaeuterungListView->topLevelItem(0)->setText(2, QStringLiteral("Bezug akt.Serverzeit"));
    // KindName counts from 0: 4 and 5 are kinds 5 and 6, vacation and sickness.
    StaticText18Caption->setText(QStringLiteral("+ ") + KindName(session_.folderSettings, 4));
    StaticText19Caption->setText(QStringLiteral("+ ") + KindName(session_.folderSettings, 5));
    QDialog::showEvent(event);
}

// The close button's reject ends up here too, so the bookings are dropped however the dialog is
// closed.
void TZeitKorrForm::done(int result) {
    ZeitKorrLBox.clear();
    ZeitKorrListView->clear();
    QDialog::done(result);
}

void TZeitKorrForm::ResetTimeEdits() {
    for (QLineEdit* e : TimeEdits()) {
        e->clear();
        SetOpen(e, false);
    }
    // Needed in addition to the textChanged handler, which does not run when the fields were empty
    // already.
    SaveBtn->setEnabled(false);
}

// Runs when an employee is chosen and again after each saved change. It also empties the date and
// the time fields, so every manual booking starts with picking a date.
void TZeitKorrForm::ShowEmployeeBookings() {
    SetOpen(ZDatumEdit, true);
    // SetOpen has just lifted the write protection; it is set again because the date may come only
    // from the date picker.
    ZDatumEdit->setReadOnly(true);
    ZDatumEdit->clear();
    const int row = ZK_ViewAlleMaLBox->currentRow();
    if (row < 0 || row >= ZK_AlleMaLBox.size()) {
        ShowMessageDialog(QStringLiteral("Bitte Mitarbeiter auswählen"));
        return;
    }
    Label4->setText(ZK_ViewAlleMaLBox->item(row)->text());
    const QString key = ZK_AlleMaLBox[row];
    // Choosing an employee here makes it the one other dialogs treat as selected.
    session_.view.currentEmployeeKey = key;
    const MonthBookingsView v = ShowMonthBookings(session_, key);
    ShowRefusal(v.unread);
    if (!v.loaded) return;
    // Kept for the export, which writes the same reference text into its header.
    referenceText_ = v.referenceText;
    ErlaeuterungListView->topLevelItem(0)->setText(2, v.referenceText);
    ShowAccountSums(v.account.labels, sums_);
    ZeitKorrListView->clear();
    for (QPushButton* b : {StornoBtn, LoeschenBtn, SaveBuchBtn}) b->setEnabled(false);
    // Fills both lists with matching indexes. An empty entry in ZeitKorrPlusLBox marks a row that
    // is no booking and cannot be changed.
    ZeitKorrLBox = DisplayLines(v.account.lines, false, &ZeitKorrPlusLBox);
    if (v.HasBookings()) {
        Label2->clear();
        MonatGrafikZeBtn->setEnabled(true);
        SaveBuchBtn->setEnabled(true);
        // Empty lines get a row as well; leaving them out would shift the tree rows against the
        // two lists.
        for (const QString& line : ZeitKorrLBox)
            new QTreeWidgetItem(ZeitKorrListView, line.isEmpty() ? QStringList() : DisplayRowCells(line));
        for (int c = 0; c < 14; ++c) ZeitKorrListView->resizeColumnToContents(c);
    } else {
        // The placeholder texts go into the lists only, and the tree stays empty. Their empty
        // account lines keep them from being taken for bookings.
        ZeitKorrLBox = QStringList{QString(), kNoBookingsText};
        ZeitKorrPlusLBox = QStringList{QString(), QString()};
        Label2->setText(QStringLiteral("Keine Buchungen vorhanden"));
        MonatGrafikZeBtn->setEnabled(false);
    }
    ResetTimeEdits();
    StaticText2->setVisible(v.overlap);
}

void TZeitKorrForm::ZeitKorrListViewClick() {
    // Clearing the tree can lead here too, then without a current row; the buttons go off and
    // nothing else happens.
    const int row = ZeitKorrListView->currentIndex().isValid() ? ZeitKorrListView->currentIndex().row() : -1;
    StornoBtn->setEnabled(false);
    LoeschenBtn->setEnabled(false);
    if (row < 0 || row >= ZeitKorrPlusLBox.size()) return;
    if (ZeitKorrPlusLBox[row].isEmpty()) {
        Label2->setText(QStringLiteral("Keine Buchung ausgewählt"));
        return;
    }
    const QString& d = ZeitKorrLBox[row];
    // A damaged line cannot be cancelled, only removed and entered anew.
    const bool damaged = IsDamagedDisplayLine(d);
    StornoBtn->setEnabled(!damaged);
    // Deleting needs the manual mark "m" at both positions, 15 and 23. A booking with only one of
    // them can be cancelled but not deleted. The length test comes first so that a short line is
    // not read past its end.
    LoeschenBtn->setEnabled(damaged || (d.size() > 23 && d[15] == u'm' && d[23] == u'm'));
}

// Serves both buttons. The row is checked anew here, since the selection alone does not guarantee
// a booking behind it.
void TZeitKorrForm::ChangeBooking(bool remove) {
    const int row = ZeitKorrListView->currentIndex().isValid() ? ZeitKorrListView->currentIndex().row() : -1;
    if (row < 0 || row >= ZeitKorrPlusLBox.size() || ZeitKorrPlusLBox[row].isEmpty()) return;
    const QString& account = ZeitKorrPlusLBox[row];
    // The account line holds day and month only, so the year comes from the month shown.
    const int year = session_.view.shownYear, day = account.left(2).toInt(),
              month = account.mid(3, 2).toInt();
    const QDate date(year, month, day);
    // Bookings of today or later are refused before anything is written, as AfterDatePicked does
    // for manual entries.
    if (!IsBeforeToday(date, Clock::Now().date())) {
        ShowMessageDialog(
            QStringLiteral("Die Änderung von Buchungen ist nur an zurückliegenden Tagen möglich!"));
        return;
    }
    // The key is date, the two characters at 6 and the employee key. Day 05, month 03 and "02" in
    // 2024 give "2024030502" followed by the employee key.
    const QString key =
        date.toString(QStringLiteral("yyyyMMdd")) + account.mid(6, 2) + session_.view.currentEmployeeKey;
    StringList list;
    const Written<CorrectionResult> r =
        CorrectBooking(session_, session_.dataFolder.path, year, month, key,
                       remove ? BookingCorrection::DeleteManual : BookingCorrection::ToggleCancel, list);
    ShowRefusal(r.refusal);
    // Reloading brings the list, the sums and the overlap mark into line with the stored change.
    // With any other result the view stays as it was.
    if (r == CorrectionResult::Saved) ShowEmployeeBookings();
}

void TZeitKorrForm::StornoBtnClick() {
    // The same action cancels an active booking and brings a cancelled one back.
    ChangeBooking(false);
}
void TZeitKorrForm::LoeschenBtnClick() {
    ChangeBooking(true);
}

void TZeitKorrForm::AfterDatePicked(bool filled) {
    // Comes first, so that times entered for an earlier date are never carried over to a new one.
    ResetTimeEdits();
    if (!filled) return;
    const QDate d = QDate::fromString(ZDatumEdit->text(), QStringLiteral("dd.MM.yyyy"));
    if (!IsBeforeToday(d, Clock::Now().date())) {
        ShowMessageDialog(QStringLiteral("Manuelle Buchungen sind nur an zurückliegenden Tagen möglich!"));
        // With the refused date removed, the time fields stay closed.
        ZDatumEdit->clear();
        return;
    }
    for (QLineEdit* e : TimeEdits()) SetOpen(e, true);
    SaveBtn->setEnabled(true);
    ZKomStdEdit->setFocus();
}

void TZeitKorrForm::ZKomStdEditClick() {
    if (!ZKomStdEdit->isEnabled() || session_.appointments.quickEntries.keyboardTimeEntry) return;
    const SystemSettingsState& s = session_.systemSettings;
    // The first click on empty fields takes the working hours and opens no picker. Once the come
    // hour is filled, the next click goes on to the picker.
    if (session_.appointments.quickEntries.presetTimes && ZKomStdEdit->text().isEmpty()) {
        // The working hours are numbers of the form HHMM: 730 gives hour 730 / 100 = 7 and minute
        // 730 % 100 = 30.
        ZKomStdEdit->setText(QString::number(s.workHoursFrom / 100));
        ZKomMinEdit->setText(QString::asprintf("%.2i", s.workHoursFrom % 100));
        ZGehStdEdit->setText(QString::number(s.workHoursTo / 100));
        ZGehMinEdit->setText(QString::asprintf("%.2i", s.workHoursTo % 100));
        return;
    }
    TimeRangePickerState& p = session_.appointments.timeRangePicker;
    // The picker's state is shared, so target and start values must be set before it is shown. An
    // empty field starts at 0.
    p.target = kPickerCode;
    p.hourFrom = ZKomStdEdit->text().toInt();
    p.minuteFrom = ZKomMinEdit->text().toInt();
    p.hourTo = ZGehStdEdit->text().toInt();
    p.minuteTo = ZGehMinEdit->text().toInt();
    // The fields are closed while the picker is open; TakePickedTimes can still set their texts,
    // as that works on disabled fields too.
    for (QLineEdit* e : TimeEdits()) SetOpen(e, false);
    // Places the picker 32 pixels from the left edge of the dialog and 288 (8 + 280) above the
    // time fields.
    const QPoint at = mapToGlobal(QPoint(32, ZKomStdEdit->mapTo(this, QPoint(0, 0)).y() - 8 - 280));
    // A go before the come is taken as the next day's, here only.
    p.endMayFallOnNextDay = true;
    if (timePicker_) (void)timePicker_->ShowAt(at);
    // Reset at once, since the shared state would otherwise allow a next-day end for other users
    // of the picker.
    p.endMayFallOnNextDay = false;
    for (QLineEdit* e : TimeEdits()) SetOpen(e, true);
}

void TZeitKorrForm::SaveBtnClick() {
    if (ZDatumEdit->text().isEmpty()) {
        ShowMessageDialog(QStringLiteral(" Datum fehlt "));
        return;
    }
    const auto edits = TimeEdits();
    const ManualTimesCheck c =
        CheckManualTimes({edits[0]->text(), edits[1]->text(), edits[2]->text(), edits[3]->text()});
    if (!c.ok) {
        ShowMessageDialog(c.message);
        // c.field is an index into the same order in which the texts were passed, so the cursor
        // lands in the field the message is about.
        edits[c.field]->setFocus();
        return;
    }
    const QDate d = QDate::fromString(ZDatumEdit->text(), QStringLiteral("dd.MM.yyyy"));
    StringList list;
    const Written<CorrectionResult> r = AddManualBooking(
        session_, session_.dataFolder.path, d, session_.view.currentEmployeeKey, c.comeHhmm, c.goHhmm, list);
    ShowRefusal(r.refusal);
    // After a failed save the entries stay in place for another try.
    if (!(r == CorrectionResult::Saved)) return;
    // Shows the new booking and also clears the date and the times.
    ShowEmployeeBookings();
}

void TZeitKorrForm::SaveBuchBtnClick() {
    // Taken once, so that the file name and the header carry the same time.
    const QDateTime now = Clock::Now();
    const QString key = session_.view.currentEmployeeKey;
    const QString proposed =
        BookingExportFileName(session_.view.shownYear, session_.view.shownMonth, now, key);
    // AskExportPath may be unset. That and an empty answer both end the export without a message.
    const QString path = AskExportPath ? AskExportPath(proposed) : QString();
    if (path.isEmpty()) return;
    BookingExportHeader h{session_.view.shownYear, session_.view.shownMonth, key, now, referenceText_, true};
    // Writes the lines as they are displayed; the bookings are not read again for the export.
    if (const Refusal refused = SaveBookingExport(path, BookingExportLines(h, ZeitKorrLBox))) {
        ShowRefusal(refused);
        return;
    }
    ShowMessageDialog(QStringLiteral("Daten wurden gespeichert!"));
}
