#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>

struct Session;

class TMasuTermForm;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// "  Übersicht Terminänderungen": the change history of one month, newest
// first, with a search, month steps, a text file and the day of a record.
class TGelTerminForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
    TMasuTermForm* foundDay_;

  public:
    explicit TGelTerminForm(Session& session, TMasuTermForm* foundDay, QWidget* parent = nullptr);

    QLabel* MonatJahrLabel;
    QToolButton* MonatM_SBtn;
    QToolButton* MonatP_SBtn;
    QLineEdit* SuchEdit;
    QTreeWidget* UebersichtListView;
    QLabel* Label5;
    QPushButton* InDateiSpeichernSBtn;
    QPushButton* CloseBtn;

    const QStringList& FilteredList() const { return filtered_; }
    const QStringList& TextVersion() const { return text_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void LoadMonth();
    void StepMonth(int step);
    void ApplySearch();
    void BuildChangeList();
    void SaveToFile();
    void OpenDayOfRow();

    QDate month_;
    QStringList workList_;  // the month's records as shown, newest first
    QStringList filtered_;
    QStringList text_;
};
