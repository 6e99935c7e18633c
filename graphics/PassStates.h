#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "graphics/Pass.h"

namespace QEL {

// Sets render states of a pass (index, value) and puts its render states in use.
inline void setPassStates(Pass& pass, std::initializer_list<std::pair<int, uint32_t>> states)
{
    for (const auto& [index, value] : states)
        pass.getRenderStates()->setState(index, value);
    pass.useRenderStates();
}

}  // namespace QEL
