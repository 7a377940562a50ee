/*
 * Lets the user connect to a calendar server and choose the calendar for the direct exchange.
 * Connecting saves the server settings and holds the new store and its calendar table as pending;
 * taking over a row opens that calendar and moves store, table and folder into the session's
 * DirectExchangeState. Without a new connection the choice is made from the table already bound
 * there. Leaving by cancel keeps the binding, though settings saved while connecting remain.
 */
#include "exchange/forms/calendarchoiceform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/busycursor.h"
#include "core/forms/messagebox.h"
#include "exchange/caldavstore.h"
#include "exchange/calendarchoice.h"
#include "recurring/forms/runwidgets.h"
#include "session/session.h"
#include "staff/passwords.h"

TOlAuswKalForm::TOlAuswKalForm(Session& session, QWidget* parent)
    : QDialog(parent),
      ServerEdit(new QLineEdit(this)),
      UserEdit(new QLineEdit(this)),
      PasswordEdit(new QLineEdit(this)),
      VerbindenBtn(new QPushButton(QStringLiteral("&Verbinden"), this)),
      SaveBtn(new QPushButton(QStringLiteral("&Übernehmen"), this)),
      CancelBtn(new QPushButton(QStringLiteral("&Abbrechen"), this)),
      AlleKalenderLBox(new QListWidget(this)),
      StaticText2(new QLabel(
          QStringLiteral(
              "Wählen Sie den Outlook - Kalender aus,  mit dem Termine ausgetauscht werden sollen"),
          this)),
      ErrLabel(new QLabel(this)),
      session_(session) {
    setWindowTitle(QStringLiteral("  Auswahl Outlook-Kalender"));
    setObjectName(QStringLiteral("OlAuswKalForm"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    ServerEdit->setPlaceholderText(QStringLiteral("https://server/"));
    // Sorting makes the row order differ from the table's, so a calendar is identified by its row
    // text and never by its row number.
    AlleKalenderLBox->setSortingEnabled(true);
    ShowInRed(ErrLabel);
    ErrLabel->setWordWrap(true);

    auto* server = new QGridLayout;
    server->addWidget(new QLabel(QStringLiteral("Kalender-Server"), this), 0, 0);
    server->addWidget(ServerEdit, 0, 1, 1, 3);
    server->addWidget(new QLabel(QStringLiteral("Benutzer"), this), 1, 0);
    server->addWidget(UserEdit, 1, 1);
    server->addWidget(new QLabel(QStringLiteral("Passwort"), this), 1, 2);
    server->addWidget(PasswordEdit, 1, 3);
    server->addWidget(VerbindenBtn, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addWidget(SaveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(server);
    layout->addWidget(StaticText2);
    layout->addWidget(AlleKalenderLBox, 1);
    layout->addWidget(ErrLabel);
    layout->addLayout(buttons);
    setFixedSize(720, 300);

    connect(VerbindenBtn, &QPushButton::clicked, this, &TOlAuswKalForm::VerbindenBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TOlAuswKalForm::SaveBtnClick);
    connect(AlleKalenderLBox, &QListWidget::itemDoubleClicked, this, &TOlAuswKalForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the fields from the stored settings and the list from the table bound in the session, so
// the calendar can be changed without connecting again.
void TOlAuswKalForm::showEvent(QShowEvent* event) {
    const CalendarServerSettings s = LoadCalendarServerSettings();
    ServerEdit->setText(s.address);
    UserEdit->setText(s.user);
    PasswordEdit->clear();  // a stored password is never shown
    PasswordEdit->setPlaceholderText(s.storedPassword.isEmpty() ? QString() : QStringLiteral("gesetzt"));
    ErrLabel->clear();
    AlleKalenderLBox->clear();
    for (const QString& line : session_.exchange.direct.calendarTable.Lines())
        AlleKalenderLBox->addItem(line.section(u'=', 0, 0));
    QDialog::showEvent(event);
}

void TOlAuswKalForm::VerbindenBtnClick() {
    ErrLabel->clear();
    // Starts from the stored settings, so that an empty password field keeps the stored password.
    // A typed one goes through InvertWideChars first, the form in which storedPassword is kept.
    CalendarServerSettings s = LoadCalendarServerSettings();
    s.address = ServerEdit->text().trimmed();
    s.user = UserEdit->text().trimmed();
    if (!PasswordEdit->text().isEmpty()) s.storedPassword = InvertWideChars(PasswordEdit->text());
    if (!IsCalendarServerAddress(s.address)) {
        ErrLabel->setText(QStringLiteral("Bitte die Adresse des Kalender-Servers mit https:// angeben !"));
        return;
    }
    // A failed save is reported but does not stop the connection, which takes its settings from s
    // and not from the store.
    if (!SaveCalendarServerSettings(s))
        ShowMessageDialog(QStringLiteral("Einstellungen konnten nicht gespeichert werden !"));
    auto store = std::make_shared<CalDavStore>(s);
    ShowBusyCursor(true);
    const StoreResult connected = store->Connect();
    ShowBusyCursor(false);
    AlleKalenderLBox->clear();
    if (connected != StoreResult::Done) {
        ErrLabel->setText(StoreResultText(connected));
        return;
    }
    // The new connection is only used once a calendar of it is taken over.
    pending_ = store;
    // Table and store are replaced together, since SaveBtnClick looks up the chosen path in this
    // table and opens it on that store.
    pendingTable_ = CalendarTableOf(*store);
    for (const QString& line : pendingTable_.Lines()) AlleKalenderLBox->addItem(line.section(u'=', 0, 0));
}

// Runs for the button and for a double click on a row. An unusable selection or a path not in the
// table leaves the dialog open and the session unchanged.
void TOlAuswKalForm::SaveBtnClick() {
    DirectExchangeState& direct = session_.exchange.direct;
    const bool fresh = pending_ != nullptr;
    const StringList& table = fresh ? pendingTable_ : direct.calendarTable;
    QListWidgetItem* row = AlleKalenderLBox->currentItem();
    const QString path = row ? row->text() : QString();
    const QString problem = CalendarSelectionProblem(row != nullptr, table, path);
    if (!problem.isEmpty()) {
        ShowMessageDialog(problem);
        return;
    }
    std::shared_ptr<CalendarStore> store = fresh ? pending_ : direct.store;
    if (!store) return;
    const BoundCalendar bound = OpenChosenCalendar(*store, table, path);
    if (bound.binding == CalendarBinding::NotInList) {
        ShowMessageDialog(QStringLiteral("Kalender in Liste nicht vorhanden !"));
        return;
    }
    direct.folderPath = path;
    // The folder belongs to its store, so the old pointer is cleared before direct.store is
    // replaced and the old store may be destroyed. If opening failed, the path is kept but the
    // folder stays null, which the exchange dialog reports as no calendar chosen.
    direct.calendarFolder = nullptr;
    if (bound.binding != CalendarBinding::Bound) {
        ShowMessageDialog(QStringLiteral("catch-Meldung: Fehler beim Ermitteln der Ordner-ID"));
    } else {
        direct.store = store;
        direct.calendarTable = table;
        direct.calendarFolder = bound.folder;
    }
    // Closes the dialog even when the calendar could not be opened; the caller then shows the new
    // path.
    accept();
}
