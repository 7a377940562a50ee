/*
 * Shows the web action log as read-only text, fetched through log_ each time the window is shown.
 */
#include "webpublish/forms/weblogviewform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "webpublish/webupload.h"

// An empty log argument falls back to the web upload state of session_. The lambda names its
// reference return type because a plain lambda would return a copy, and log_ would then hand out a
// reference to a temporary. It captures this, so log_ must not be used beyond the window's life.
TZeigeWebProtoForm::TZeigeWebProtoForm(Session& session, QWidget* parent,
                                       std::function<const WebUploadState&()> log)
    : QDialog(parent),
      session_(session),
      ZeigeWebProtokollREdit(new QPlainTextEdit(this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)),
      log_(log ? std::move(log)
               : [this]() -> const WebUploadState& { return session_.webPublish.webUpload; }) {
    setObjectName(QStringLiteral("ZeigeWebProtoForm"));
    setWindowTitle(QStringLiteral("  VELORIN Web - Protokoll"));
    ZeigeWebProtokollREdit->setObjectName(QStringLiteral("ZeigeWebProtokollREdit"));
    ZeigeWebProtokollREdit->setReadOnly(true);
    ZeigeWebProtokollREdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    ZeigeWebProtokollREdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ZeigeWebProtokollREdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("   Protokoll der letzten Aktionen"), this));
    layout->addWidget(ZeigeWebProtokollREdit, 1);
    layout->addLayout(ButtonRow({CloseBtn}));
    resize(620, 480);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// setPlainText replaces the earlier text; lines logged while the window is open appear at its next
// showing.
void TZeigeWebProtoForm::showEvent(QShowEvent* event) {
    ZeigeWebProtokollREdit->setPlainText(WebLogCopyText(log_()));
    QDialog::showEvent(event);
}
