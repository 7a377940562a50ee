/*
 * Creates the settings window object and defines its global pointer, initially null.
 */
#include "staff/forms/steuerform.h"

TSteuerForm* SteuerForm = nullptr;

TSteuerForm::TSteuerForm(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("SteuerForm")); }
