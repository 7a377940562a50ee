/*
 * Declares the dialog that deletes appointments by months: the widgets are public, while the range
 * itself is kept in private integers that the month and year labels merely mirror.
 */
#pragma once
#include <QDialog>

struct Session;

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class TMaWahlForm;

// "  Termine löschen": a range of months of all employees or of one.
class TTermDatDelForm : public QDialog {
    Q_OBJECT
    Session& session_;  // the session the window works on
  public:
    explicit TTermDatDelForm(Session& session, TMaWahlForm* employeeChoice, QWidget* parent = nullptr);

    QLabel *vMonatLabel, *vJahrLabel, *bMonatLabel, *bJahrLabel;
    QToolButton *vMonMinusSBtn, *vMonPlusSBtn, *vJahrMinusSBtn, *vJahrPlusSBtn;
    QToolButton *bMonMinusSBtn, *bMonPlusSBtn, *bJahrMinusSBtn, *bJahrPlusSBtn;
    QCheckBox* SichOrdnerCBox;
    QRadioButton *NurMaRBtn, *AlleMaRBtn;
    QLabel *ViewMaNameLabel, *MaNameLabel, *ErrLabel;
    QPushButton *MaWahlBtn, *DelSBtn;
    QTextEdit* ProtokollREdit;
    QPushButton *ProtoLoeschenBtn, *StartBtn, *CancelBtn, *HilfeImage;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowRange();
    void MaWahlBtnClick();
    void ClearEmployee();
    void StartBtnClick();

    // May be null, in which case no employee can be chosen here; the form does not delete it.
    TMaWahlForm* employeeChoice_;
    // Placeholders until showEvent derives the years from the shown year; months count from 1.
    int fromYear_ = 0, fromMonth_ = 2, toYear_ = 0, toMonth_ = 1;
};
