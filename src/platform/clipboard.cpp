/*
 * Hands text to Qt's clipboard after a cast that fails for a null or non-GUI application object.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void CopyTextToClipboard(const QString& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}
