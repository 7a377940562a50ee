#pragma once
#include <QString>
#include <functional>

// Where a window hands the main window's commands (core/commands.h) their
// handlers; an empty handler disables the command again.
class CommandTarget {
  public:
    virtual ~CommandTarget() = default;
    virtual void SetCommandHandler(const QString& name, std::function<void()> handler) = 0;
};
