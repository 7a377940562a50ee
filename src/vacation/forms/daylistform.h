#pragma once
// The read-only text window of the planned vacation days and the sick days,
// which saves its text as a file.
#include <QDialog>
#include <QStringList>

#include "vacation/absenceyear.h"

struct Session;
class QPlainTextEdit;
class QPushButton;

class TUrlEinzelUeForm : public QDialog {
    Q_OBJECT
  public:
    explicit TUrlEinzelUeForm(Session& session, QWidget* parent = nullptr);

    QPlainTextEdit* UrlEinzelUeREdit;
    QPushButton* UeDruckenBtn;
    QPushButton* CloseBtn;
    // Which list the text is: it names the proposed file and the empty-list text.
    AbsenceYearKind shownKind = AbsenceYearKind::Vacation;

    // Sets caption, text and kind, then shows the window modally.
    void ShowList(const QString& caption, const QStringList& lines, AbsenceYearKind kind);
    void UeDruckenBtnClick();

  private:
    Session& session_;
    QString lastFolder_;
};
