#include "webpublish/websettings.h"

#include "core/systemsettings.h"

void InstallWebSettingsOwner() {
    InstallResetWebSettings([] { WebSettings() = WebSettingsState{}; });
}
