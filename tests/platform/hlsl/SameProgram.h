// Field-by-field comparison of compiled programs, for tests that store and reload them.
#pragma once

#include "platform/gpu/ShaderCode.h"
#include "platform/hlsl/ConstantPacking.h"

#include <gtest/gtest.h>

#include <vector>

namespace QEL::hlsl {

// The compiled program comes first and the expected one second. The two ASSERT checks leave only
// this helper, so a test that calls it goes on afterwards unless it looks for a fatal failure
// itself.
inline void expectSameProgram(const gpu::ShaderCode& code, const std::vector<Constant>& constants,
                              const gpu::ShaderCode& expectedCode, const std::vector<Constant>& expectedConstants)
{
    EXPECT_EQ(code.stage, expectedCode.stage);
    EXPECT_EQ(code.dialect, expectedCode.dialect);
    EXPECT_EQ(code.glsl, expectedCode.glsl);
    EXPECT_EQ(code.constantBlockName, expectedCode.constantBlockName);
    EXPECT_EQ(code.constantBlockSize, expectedCode.constantBlockSize);
    // The counts must agree before the loop, which uses the same index for both lists and would
    // otherwise read past the end of a shorter expected one.
    ASSERT_EQ(code.samplers.size(), expectedCode.samplers.size());
    for (size_t i = 0; i < code.samplers.size(); ++i) {
        EXPECT_EQ(code.samplers[i].glslName, expectedCode.samplers[i].glslName);
        EXPECT_EQ(code.samplers[i].samplerIndex, expectedCode.samplers[i].samplerIndex);
    }
    ASSERT_EQ(constants.size(), expectedConstants.size());
    for (size_t i = 0; i < constants.size(); ++i) {
        EXPECT_EQ(constants[i].desc, expectedConstants[i].desc);
        EXPECT_EQ(constants[i].storage, expectedConstants[i].storage) << constants[i].desc.name;
    }
}

}  // namespace QEL::hlsl
