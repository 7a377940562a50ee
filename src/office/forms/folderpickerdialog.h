#pragma once
// The program's folder picker behind TSelectDir: a directory dialog placed at
// a quarter of the screen's width and a sixth of its height.
#include "core/folderpicker.h"

class FolderPickerDialog : public FolderPickerWindow {
  public:
    std::optional<QString> PickFolder(const QString& title, const QString& root,
                                      const QString& start) override;
};
