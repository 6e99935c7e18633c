/*
 * Follows pixels from engine textures to the recording device for 2D, cube and volume textures. A
 * texture is created in memory, its levels are written, and finish makes the device texture and
 * copies the levels into it; after that it can be bound or, with the right usage, drawn into. The
 * tests read the logged call arguments and compare the bytes the recorder holds for a texture id
 * with the engine's own pixels. Failure cases check which module and error the exception carries.
 */
#include "../graphics/ExpectException.h"
#include "ModuleFixture.h"
#include "render_d3d9/Texture2D.h"
#include "render_d3d9/Texture3D.h"
#include "render_d3d9/TextureCube.h"

namespace QEL::test {
namespace {

using gpu::Call;

// Also the module expected when a cube texture is refused as a render target, whereas a cube that
// cannot be created reports the TextureCube module.
const char* const TargetModule = "QEL Renderer D3D9 (Texture2D)";

class TextureTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        createDevice();
    }

    // Returns a square texture that is created but not finished, so a test can write pixels before
    // the upload or look at the unbuilt state. The cast to the d3d9 class gives access to
    // deviceTexture().
    std::unique_ptr<d3d9::Texture2D> texture(PixelFormat format, TextureUsage usage, int size, bool mipmaps)
    {
        auto result = std::unique_ptr<d3d9::Texture2D>(static_cast<d3d9::Texture2D*>(device->createTexture2D()));
        result->create(format, usage, size, size, mipmaps);
        return result;
    }

    // The edge is 4 and a pixel takes 4 bytes, so one face is 4 * 4 * 4 = 64 bytes, the size the
    // face comparison relies on. As with texture(), finish is left to the caller.
    std::unique_ptr<d3d9::TextureCube> cube(TextureUsage usage)
    {
        auto result = std::unique_ptr<d3d9::TextureCube>(static_cast<d3d9::TextureCube*>(device->createTextureCube()));
        result->create(PixelFormat::A8R8G8B8, usage, 4);
        return result;
    }

    // The ints of every call of that name, without the object id they start with.
    std::vector<std::vector<int64_t>> argumentsOf(const std::string& name) const
    {
        std::vector<std::vector<int64_t>> result;
        // Needs at least one int in the call, the object id, because the copy starts one past the
        // beginning.
        for (const Call& call : calls(name))
            result.emplace_back(call.ints.begin() + 1, call.ints.end());
        return result;
    }

    static std::vector<uint8_t> bytesOf(const uint8_t* pixels, int size) { return {pixels, pixels + size}; }
};

TEST_F(TextureTest, MipmappedTextureUploadsEveryLevel)
{
    auto image = texture(PixelFormat::A8R8G8B8, TextureUsage::Static, 256, true);
    // A red ramp along the diagonal gives level 0 uneven content to compare. It has to be written
    // before finish, which does the upload.
    for (int i = 0; i < 256; ++i)
        image->level(0).writePixel({i / 255.0f, 0, 1, 1}, i, i);
    image->finish();
    const uint64_t id = idOf(image->deviceTexture());
    // The ints are width, height, levels, usage, format, pool and the new id. Halving 256 down to
    // 1 gives 9 levels, so the last one is level 8.
    const std::vector<Call> expected = {{"createTexture", {256, 256, 9, 0, 21, 1, int64_t(id)}, {}}};
    EXPECT_EQ(calls("createTexture"), expected);
    const std::vector<std::vector<int64_t>> locks = argumentsOf("lockRect");
    ASSERT_EQ(locks.size(), 9u);
    EXPECT_EQ(locks[8], (std::vector<int64_t>{8, 0, 0}));  // level 8, whole level, no flags
    EXPECT_EQ(argumentsOf("unlockRect").size(), 9u);
    // Samples the largest, a middle (16 by 16) and the smallest level, comparing the device bytes
    // with the engine's level of the same number.
    for (int level : {0, 4, 8})
        EXPECT_EQ(*recorder->contents(id, level), bytesOf(image->level(level).pixels(), image->level(level).size()));
}

TEST_F(TextureTest, PixelFormatsTranslate)
{
    // Engine format on the left, device format on the right. The compressed formats are
    // four-character codes, and the unknown format 42 falls back to 22, the same as format 1.
    const std::pair<int, int64_t> cases[] = {{0, 23},
                                             {1, 22},
                                             {2, 21},
                                             {3, 111},
                                             {4, 113},
                                             {5, gpu::fourCC('D', 'X', 'T', '1')},
                                             {6, gpu::fourCC('D', 'X', 'T', '3')},
                                             {7, gpu::fourCC('D', 'X', 'T', '5')},
                                             {42, 22}};
    for (auto [format, expected] : cases) {
        // Cleared in each round, so that at(0) below is the creation call of the current format.
        recorder->clearLog();
        texture(static_cast<PixelFormat>(format), TextureUsage::Static, 4, false)->finish();
        EXPECT_EQ(calls("createTexture").at(0).ints[4], expected) << format;
    }
}

TEST_F(TextureTest, UsageChoosesDeviceUsagePoolAndWhetherLevelsAreCopied)
{
    struct Case {
        TextureUsage usage;
        int64_t deviceUsage, pool;
        size_t locks;
    };
    // An edge of 128 gives 8 levels in both cases. The dynamic texture is locked once per level.
    // The render target goes to pool 0, the default pool Direct3D requires for it, and is not
    // locked, since its content comes from drawing.
    for (Case c : {Case{TextureUsage::Dynamic, 0x200, 1, 8}, Case{TextureUsage::RenderTarget, 1, 0, 0}}) {
        recorder->clearLog();
        texture(PixelFormat::X8R8G8B8, c.usage, 128, true)->finish();
        const std::vector<int64_t> created = calls("createTexture").at(0).ints;
        EXPECT_EQ(created[2], 8);
        EXPECT_EQ(created[3], c.deviceUsage);
        EXPECT_EQ(created[5], c.pool);
        EXPECT_EQ(calls("lockRect").size(), c.locks);
    }
}

TEST_F(TextureTest, LaterFinishReusesTheDeviceTexture)
{
    auto image = texture(PixelFormat::X8R8G8B8, TextureUsage::Static, 4, false);
    image->finish();
    image->level(0).writePixel({1, 1, 1, 1}, 0, 0);
    image->finish();
    EXPECT_EQ(calls("createTexture").size(), 1u);
    // The first byte of an X8R8G8B8 pixel in memory is blue, so 0xFF shows that the white pixel
    // written after the first finish has reached the existing device texture.
    EXPECT_EQ(recorder->contents(idOf(image->deviceTexture()))->at(0), 0xFF);
}

TEST_F(TextureTest, RenderTargetsMustBeRenderTargetTexturesThatWereBuilt)
{
    auto still = texture(PixelFormat::X8R8G8B8, TextureUsage::Static, 4, false);
    still->finish();
    // This texture is finished, so the refusal comes from its usage alone. The next one has the
    // right usage but no device texture yet, which gives the other error.
    expectException([&] { still->setAsRenderTarget(); }, TargetModule, "Not a render target",
                    "trying render target a non render target texture.");
    auto target = texture(PixelFormat::X8R8G8B8, TextureUsage::RenderTarget, 4, false);
    expectException([&] { target->setAsRenderTarget(); }, TargetModule, "Texture not built",
                    "Trying to render target a texture that was not built.");
    auto targetCube = cube(TextureUsage::RenderTarget);
    expectException([&] { targetCube->setAsRenderTarget(0); }, TargetModule, "Texture not built");
}

TEST_F(TextureTest, CopyToRenderTargetFillsTheTargetTextureFromTheBackBuffer)
{
    device->create(640, 480, 1, 3, 0, 0);
    // Creating the device again puts a getBackBuffer call in the log; its last int is the id of
    // the back buffer surface, which the expected calls below need.
    const int64_t backBuffer = calls("getBackBuffer").at(0).ints.back();
    auto target = texture(PixelFormat::X8R8G8B8, TextureUsage::RenderTarget, 64, false);
    target->finish();
    recorder->clearLog();
    target->setAsRenderTarget();
    // The surface is fetched by setAsRenderTarget, so its id can be read only after that call.
    const int64_t surface = calls("getSurfaceLevel").at(0).ints.back();
    device->copyToRenderTarget();
    device->restoreDefaultTarget();
    device->copyToRenderTarget();  // the back buffer is the target again: nothing to copy
    // The copy goes from the back buffer to the texture's surface, with 0 for both rectangles,
    // meaning the whole surfaces, and filter 2, linear. The second copyToRenderTarget adds no
    // entry.
    const std::vector<Call> expected = {
        {"getSurfaceLevel", {int64_t(idOf(target->deviceTexture())), 0, surface}, {}},
        {"setRenderTarget", {0, surface}, {}},
        {"stretchRect", {backBuffer, 0, surface, 0, 2}, {}},
        {"setRenderTarget", {0, backBuffer}, {}},
    };
    EXPECT_EQ(recorder->calls(), expected);
}

TEST_F(TextureTest, CubeFacesMapToTheSwappedDeviceFaces)
{
    auto faces = cube(TextureUsage::Static);
    // Red rises with the face number, from 0 for face 0 to full for face 5, so a face uploaded to
    // the wrong place shows up in the bytes.
    for (int f = 0; f < 6; ++f)
        faces->face(0, f).writePixel({f / 5.0f, 0, 0, 1}, 0, 0);
    faces->finish();
    const uint64_t id = idOf(faces->deviceTexture());
    EXPECT_EQ(calls("createCubeTexture").at(0).ints, (std::vector<int64_t>{4, 1, 0, 21, 1, int64_t(id)}));
    std::vector<int64_t> lockedFaces;
    for (const std::vector<int64_t>& lock : argumentsOf("lockRect"))
        lockedFaces.push_back(lock[0]);
    // The two faces of each axis change places: engine face 0 is device face 1 and the other way
    // round, and likewise 2 with 3 and 4 with 5. The position in this list is the engine face,
    // which the loop below uses to find the matching device face.
    EXPECT_EQ(lockedFaces, (std::vector<int64_t>{1, 0, 3, 2, 5, 4}));
    for (int f = 0; f < 6; ++f) {
        const uint32_t deviceFace = static_cast<uint32_t>(lockedFaces[f]);
        EXPECT_EQ(*recorder->contents(id, 0, deviceFace), bytesOf(faces->face(0, f).pixels(), 64)) << f;
    }

    auto target = cube(TextureUsage::RenderTarget);
    target->finish();
    // The log still holds the six locks of the static cube, so an unchanged count means that
    // finishing the render target locked nothing.
    EXPECT_EQ(calls("lockRect").size(), 6u);  // none for the render target
    recorder->clearLog();
    target->setAsRenderTarget(0);
    target->setAsRenderTarget(5);
    EXPECT_EQ(argumentsOf("getCubeMapSurface")[0][0], 1);  // negative x
    EXPECT_EQ(argumentsOf("getCubeMapSurface")[1][0], 4);  // positive z
    EXPECT_EQ(calls("setRenderTarget").size(), 2u);
}

TEST_F(TextureTest, VolumeUploadsEverySliceOfEveryLevel)
{
    auto volume = std::unique_ptr<d3d9::Texture3D>(static_cast<d3d9::Texture3D*>(device->createTexture3D()));
    volume->create(PixelFormat::X8R8G8B8, TextureUsage::Static, 8, 8, 8, true);
    // The colour depends on all three coordinates, so swapped axes or slices in the wrong order
    // would change the bytes.
    volume->level(0).fill([](const Volume&, int x, int y, int z) { return Vector4{x / 7.0f, y / 7.0f, z / 7.0f, 1}; });
    volume->finish();
    const uint64_t id = idOf(volume->deviceTexture());
    EXPECT_EQ(calls("createVolumeTexture").at(0).ints, (std::vector<int64_t>{8, 8, 8, 4, 0, 22, 1, int64_t(id)}));
    // One lock per level, covering all its slices: edges of 8, 4, 2 and 1 make four levels.
    EXPECT_EQ(calls("lockBox").size(), 4u);
    EXPECT_EQ(calls("unlockBox").size(), 4u);
    EXPECT_EQ(*recorder->contents(id, 0), bytesOf(volume->level(0).pixels(), volume->level(0).size()));
    // Level 3 is a single pixel, hence 4 bytes.
    EXPECT_EQ(*recorder->contents(id, 3), bytesOf(volume->level(3).pixels(), 4));
}

// A texture the device cannot make is a failure to report, not a texture that silently
// draws as nothing.
TEST_F(TextureTest, ADeviceTextureThatCannotBeMadeIsReported)
{
    // No failure is arranged for this one: the recording device itself refuses an edge of 8192.
    // The device texture must stay null after the exception.
    auto tooLarge = texture(PixelFormat::A8R8G8B8, TextureUsage::Static, 8192, false);
    expectException([&] { tooLarge->finish(); }, TargetModule, "Texture not created");
    EXPECT_EQ(tooLarge->deviceTexture(), nullptr);

    // Set before finish, because that is where the device texture is made; create alone does not
    // reach the device.
    recorder->failCall("createCubeTexture", 1);
    auto faces = cube(TextureUsage::Static);
    expectException([&] { faces->finish(); }, "QEL Renderer D3D9 (TextureCube)", "Texture not created");

    recorder->failCall("createVolumeTexture", 1);
    auto volume = std::unique_ptr<d3d9::Texture3D>(static_cast<d3d9::Texture3D*>(device->createTexture3D()));
    volume->create(PixelFormat::X8R8G8B8, TextureUsage::Static, 2, 2, 2, false);
    expectException([&] { volume->finish(); }, "QEL Renderer D3D9 (Texture3D)", "Texture not created");
}

// The engine keeps a half-float pixel as alpha, red, green, blue; the device format holds
// red, green, blue, alpha.
TEST_F(TextureTest, HalfFloatPixelsReachTheDeviceAsRedGreenBlueAlpha)
{
    auto image = texture(PixelFormat::A16B16G16R16F, TextureUsage::Static, 1, false);
    image->level(0).writePixel({1.0f, 0.5f, 0.25f, 0.75f}, 0, 0);
    image->finish();
    // Four little-endian half floats: 1.0 is 0x3C00, 0.5 is 0x3800, 0.25 is 0x3400 and 0.75 is
    // 0x3A00, so the alpha comes last.
    const std::vector<uint8_t> expected = {0x00, 0x3C, 0x00, 0x38, 0x00, 0x34, 0x00, 0x3A};
    EXPECT_EQ(*recorder->contents(idOf(image->deviceTexture())), expected);
}

TEST_F(TextureTest, BindPutsTheDeviceTextureOnTheStage)
{
    auto image = texture(PixelFormat::X8R8G8B8, TextureUsage::Static, 4, false);
    // Binding before finish is allowed and sends texture 0 for the stage, unlike
    // setAsRenderTarget, which throws for a texture that was not built.
    image->bind(2);  // never uploaded
    image->finish();
    image->bind(3);
    const std::vector<Call> expected = {{"setTexture", {2, 0}, {}},
                                        {"setTexture", {3, int64_t(idOf(image->deviceTexture()))}, {}}};
    EXPECT_EQ(calls("setTexture"), expected);
}

}  // namespace
}  // namespace QEL::test
