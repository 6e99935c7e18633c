// Internal to the os layer: the process-wide state every backend shares.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Backend.h"

namespace QEL::os {

struct Desktop {
    std::deque<Message> queue;
    std::map<std::string, WindowProcedure> classes;
    std::vector<std::unique_ptr<Window>> windows;
    int cursorCounter = 0;
};

Desktop& desktop();
Backend& backend();

}  // namespace QEL::os
