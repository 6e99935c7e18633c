// A real OpenGL device on a hidden SDL window, with helpers to draw quads and read pixels
// back, shared by the pixel tests.
#pragma once

#include "platform/gpu/Adapter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace QEL::gpu::test {

// Transformed vertices: position, normal, diffuse colour, one texture coordinate set.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    Color diffuse;
    float u, v;
};

// Pretransformed vertices: screen pixels, depth 0..1 and 1/w.
struct ScreenVertex {
    float x, y, z, rhw;
    Color diffuse;
    Color specular;
    float u, v;
};

using Rgba = std::array<int, 4>;

class GLDeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t width = 64;
    static constexpr uint32_t height = 64;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Two clockwise triangles covering the screen rectangle [left, right) x [top, bottom).
    void drawScreenQuad(float left, float top, float right, float bottom, float z, Color diffuse, Color specular = 0,
                        float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // A quad of the given corners (clockwise as seen by the camera), drawn with the
    // transformed declaration.
    void drawQuad(const std::array<LitVertex, 4>& corners);
    void drawVertices(const void* vertices, uint32_t bytes, uint32_t stride, VertexDeclaration* declaration,
                      uint32_t triangles);

    std::unique_ptr<Texture> solidTexture(const std::vector<Color>& texels, uint32_t texWidth, uint32_t texHeight);
    Rgba pixel(uint32_t x, uint32_t y);
    void setOrthographic();

    static std::unique_ptr<Adapter> adapter;
    static void* window;
    std::unique_ptr<Device> device;
    std::unique_ptr<VertexDeclaration> screenDeclaration;
    std::unique_ptr<VertexDeclaration> litDeclaration;
    std::unique_ptr<VertexBuffer> vertexBuffer;
};

// Expected 8-bit channel of a float colour value, as the GL stores it.
int channel(float value);

#define EXPECT_RGBA_NEAR(actual, expected, tolerance)                                                                  \
    do {                                                                                                               \
        const ::QEL::gpu::test::Rgba a_ = (actual), e_ = (expected);                                                   \
        for (int c_ = 0; c_ < 4; ++c_)                                                                                 \
            EXPECT_NEAR(a_[c_], e_[c_], (tolerance))                                                                   \
                << "channel " << c_ << " of (" << a_[0] << ", " << a_[1] << ", " << a_[2] << ", " << a_[3] << ")";     \
    } while (0)

}  // namespace QEL::gpu::test
