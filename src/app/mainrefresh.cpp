#include <QLabel>

#include "app/mainform.h"
#include "core/changefiles.h"
#include "core/forms/refusalview.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "session/session.h"

void TMainForm::RefreshChangedFiles() {
    for (const Refusal& refusal : PollChangedFiles(session_)) (void)ShowRefusal(refusal);
    const PollState& p = session_.poll;
    auto setText = [this](const char* name, const QString& text) {
        if (text.isEmpty()) return;
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    };
    setText("ZeitSText", p.clockCaption);
    if (auto* b3 = findChild<QLabel*>(QStringLiteral("B3Label"))) b3->setToolTip(p.pollTimeHint);
    session_.main.status.syncMarkVisible = SyncroImageShown(session_);
    ShowMainStatus();
}
