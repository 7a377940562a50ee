/*
 * Shows a list of days as read-only text in a window of fixed size and writes that text to a file
 * on request. The caller hands caption, lines and list kind to ShowList, which fills the window
 * and shows it modally. The save button takes the text back from the edit field and uses the kind
 * kept in shownKind for the proposed file name and the empty-list message. The session supplies
 * the shown year for that name.
 */
#include "vacation/forms/daylistform.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/viewdate.h"
#include "platform/clock.h"
#include "session/session.h"
#include "vacation/daylist.h"
#include "vacation/forms/savepath.h"

TUrlEinzelUeForm::TUrlEinzelUeForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("UrlEinzelUeForm"));
    setWindowTitle(QStringLiteral("  Einzelübersicht verplante Urlaubstage"));
    setFixedSize(414, 577);
    UrlEinzelUeREdit = new QPlainTextEdit(this);
    UrlEinzelUeREdit->setObjectName(QStringLiteral("UrlEinzelUeREdit"));
    UrlEinzelUeREdit->setReadOnly(true);
    UrlEinzelUeREdit->setFrameShape(QFrame::NoFrame);
    UrlEinzelUeREdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    UrlEinzelUeREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The list replaces the system font's family; Qt takes the second name where the first is not
    // installed. Both are monospaced, so columns padded with spaces line up.
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setPixelSize(12);
    UrlEinzelUeREdit->setFont(font);
    QPalette palette = UrlEinzelUeREdit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    UrlEinzelUeREdit->setPalette(palette);
    UrlEinzelUeREdit->setGeometry(8, 8, 398, 520);

    UeDruckenBtn = new QPushButton(QStringLiteral("&Einzelübersicht in Datei speichern"), this);
    UeDruckenBtn->setObjectName(QStringLiteral("UeDruckenBtn"));
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    UeDruckenBtn->setGeometry(8, 540, 250, 27);
    CloseBtn->setGeometry(306, 540, 100, 27);
    connect(UeDruckenBtn, &QPushButton::clicked, this, [this] { UeDruckenBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TUrlEinzelUeForm::ShowList(const QString& caption, const QStringList& lines, AbsenceYearKind kind) {
    setWindowTitle(caption);
    // Set before the window shows, because a save during ShowModal already reads it.
    shownKind = kind;
    UrlEinzelUeREdit->clear();
    UrlEinzelUeREdit->setPlainText(lines.join(u'\n'));
    ShowModal(*this);
}

void TUrlEinzelUeForm::UeDruckenBtnClick() {
    const QString text = UrlEinzelUeREdit->toPlainText();
    if (text.isEmpty()) {
        ShowMessageDialog(EmptyDayListText(shownKind));
        return;
    }
    const QString path = AskSavePath(
        this,
        {QStringLiteral("Speichern als"), DayListFileName(shownKind, session_.view.shownYear, Clock::Now()),
         QStringLiteral("txt"), QStringLiteral("Text-Datei (*.txt)")},
        lastFolder_);
    // Cancelled: nothing is written and the text stays as it is.
    if (path.isEmpty()) return;

    // Taken before the path replaces the first line, so the file gets the list's own first line
    // and not the path.
    QStringList lines = text.split(u'\n');
    const QString firstLine = lines.value(0);
    // The window shows the path while the file is written.
    QTextCursor cursor(UrlEinzelUeREdit->document()->firstBlock());
    // Without wrapping a block is one line, so this selection covers the whole first block.
    cursor.select(QTextCursor::LineUnderCursor);
    cursor.insertText(QStringLiteral(" Datei  ") + path);
    if (const Refusal refused = SaveDayList(path, lines))
        ShowRefusal(refused);
    else
        ShowMessageDialog(QStringLiteral("Daten wurden gespeichert!"));
    // Runs after a success and a refusal alike, so a failed save also gives the first line back.
    QTextCursor restore(UrlEinzelUeREdit->document()->firstBlock());
    restore.select(QTextCursor::LineUnderCursor);
    restore.insertText(firstLine);
}
