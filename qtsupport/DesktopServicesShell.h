#pragma once
// Hands a finished file to the application the desktop associates with it.
#include "common/RunContext.h"

namespace rv::ui {

class DesktopServicesShell : public DesktopShell {
public:
    void open(const std::string& path) override;
};

} // namespace rv::ui
