#pragma once
// Installs the program's folder picker behind TSelectDir: a directory dialog
// placed at a quarter of the screen's width and a sixth of its height.
struct CoreSession;

void InstallFolderPickerDialog(CoreSession& session);
