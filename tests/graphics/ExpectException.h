#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Exception.h"

namespace QEL::test {

// Runs `action` and checks that it throws an Exception with exactly these texts.
template <typename Action>
void expectException(Action&& action, const std::string& module, const std::string& error,
                     const std::string& description = {})
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected \"" << error << "\"";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.module, module);
        EXPECT_EQ(exception.error, error);
        if (!description.empty()) {
            EXPECT_EQ(exception.description, description);
        }
    }
}

}  // namespace QEL::test
