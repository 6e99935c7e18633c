// Installs a fresh scripted backend for each test and the default one afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/os/Os.h"
#include "platform/os/ScriptedBackend.h"

class ScriptedDesktop : public ::testing::Test {
protected:
    void SetUp() override { QEL::os::setBackend(&scripted); }
    void TearDown() override { QEL::os::setBackend(nullptr); }

    QEL::os::ScriptedBackend scripted;
};
