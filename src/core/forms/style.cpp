/*
 * Switches the whole application between two looks and remembers the active one by name. Both run
 * on Qt's Fusion style and differ in palette and style sheet. TrySetStyle does the switch,
 * ApplyStoredStyle feeds it the stored choice, and ColourTitleStrip reads the active name, so a
 * title strip coloured before a switch keeps its colours until it is called again.
 */
#include "core/forms/style.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

#include "platform/registry.h"

// Stands outside the unnamed namespace because Q_INIT_RESOURCE must not be used inside a
// namespace.
static void InitStyleResources() {
    Q_INIT_RESOURCE(style);
}

namespace {
QString& activeName() {
    static QString name = kStyleWindows;
    return name;
}

// The platform's palette, taken before any style of ours changed it.
const QPalette& systemPalette() {
    // Copied once, at the first call. TrySetStyle therefore calls this before it sets a palette; a
    // later first call would capture the grey one.
    static const QPalette palette = QApplication::palette();
    return palette;
}

QPalette GreyPalette() {
    QPalette p;
    const QColor face(0xBD, 0xBD, 0xBD), base(0xF2, 0xF2, 0xF2), dark(0x6E, 0x6E, 0x6E);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0xE2, 0xE2, 0xE2));
    p.setColor(QPalette::Text, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Button, QColor(0xC8, 0xC8, 0xC8));
    p.setColor(QPalette::ButtonText, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Light, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Midlight, QColor(0xD4, 0xD4, 0xD4));
    p.setColor(QPalette::Mid, QColor(0x9A, 0x9A, 0x9A));
    p.setColor(QPalette::Dark, dark);
    p.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Highlight, dark);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xF4, 0xF4, 0xE0));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // setColor without a group writes the active, inactive and disabled groups alike, so these
    // disabled colours must come after the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

QString GreyStyleSheet() {
    InitStyleResources();
    QFile f(QStringLiteral(":/style/kumra_grau.qss"));
    // Without the sheet the grey style still gets its palette, as an empty sheet is valid.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
}  // namespace

QString ActiveStyleName() {
    return activeName();
}

bool TrySetStyle(const QString& name) {
    if (name != kStyleWindows && name != kStyleGrey) return false;
    const QPalette& system = systemPalette();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (name == kStyleGrey) {
        QApplication::setPalette(GreyPalette());
        qApp->setStyleSheet(GreyStyleSheet());
    } else {
        QApplication::setPalette(system);
        // An empty sheet removes the grey rules; the palette alone would leave them in force.
        qApp->setStyleSheet(QString());
    }
    activeName() = name;
    return true;
}

void ApplyStoredStyle() {
    Registry reg(Registry::Key::Style);
    const QString name = QStringLiteral("velpro_style");
    if (!reg.IsReadable() || !reg.ValueExists(name)) return;
    const QString stored = reg.ReadString(name);
    // An unknown stored name is refused by TrySetStyle and the current look stays: "windows", for
    // example, differs from "Windows" and matches neither known name.
    if (stored != ActiveStyleName()) TrySetStyle(stored);
}

void SetColours(QWidget* widget, const QColor& face, const QColor& text) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::WindowText, text);
    widget->setPalette(p);
    // Without this a plain child widget would not paint its Window colour, and the parent's
    // background would show through.
    widget->setAutoFillBackground(true);
}

void ColourTitleStrip(QWidget* title) {
    if (ActiveStyleName() == kStyleGrey) {
        SetColours(title, QColor(0x9A, 0x9A, 0x9A), Qt::white);
        return;
    }
    const QPalette& app = QGuiApplication::palette();
    SetColours(title, app.color(QPalette::Active, QPalette::Highlight),
               app.color(QPalette::Active, QPalette::HighlightedText));
}
