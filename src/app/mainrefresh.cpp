/*
 * Runs the file poll, then copies its clock caption and poll hint from the session's PollState
 * into the labels and refreshes the status.
 */
#include <QLabel>

#include "app/mainform.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "planner/forms/pollandtell.h"
#include "session/session.h"

void TMainForm::RefreshChangedFiles() {
    PollAndTell(session_);
    const PollState& p = session_.poll;
    auto setText = [this](const char* name, const QString& text) {
        // An empty text leaves the label as it was.
        if (text.isEmpty()) return;
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    };
    setText("ZeitSText", p.clockCaption);
    if (auto* b3 = findChild<QLabel*>(QStringLiteral("B3Label"))) b3->setToolTip(p.pollTimeHint);
    ShowMainStatus();
}
