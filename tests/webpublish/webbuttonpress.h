#pragma once
// A click on one of the web window's buttons, as the user makes it: the
// button must be enabled, and the uploads it starts are waited for.
#include <gtest/gtest.h>

#include <QPushButton>

#include "session/session.h"
#include "support/testtime.h"
#include "webpublish/webpublishsession.h"

// The web log is emptied first, so that it holds the button's lines only.
inline void Press(Session& session, QPushButton* button) {
    session.webPublish.webUpload.log.clear();
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    button->click();
    EXPECT_TRUE(session.webPublish.uploads.WaitAll(TestWait(30000)));
    EXPECT_EQ(session.webPublish.webBusy, 0) << button->objectName().toStdString();
}
