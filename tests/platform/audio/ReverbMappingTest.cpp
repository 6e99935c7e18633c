/*
 * Checks the conversion of reverb records into the property structure of OpenAL's EFX extension.
 * One test converts four room presets and compares them field by field with the presets from the
 * EFX header. The other sets fields far outside the effect's limits and expects the nearest
 * permitted values. Both go through toEfxReverb, so a change there can show up in either.
 */
#include "platform/audio/ReverbMapping.h"

#include <gtest/gtest.h>

#include "platform/audio/ReverbPresets.h"

namespace QEL::audio {
namespace {

// Pairs a record with the EFX preset it must convert to. The environment number and size are kept
// separately, because they are compared with the record itself and not with the converted result.
struct PresetCase {
    const char* name;
    ReverbProperties record;
    std::uint32_t environment;
    float environmentSize;
    EFXEAXREVERBPROPERTIES expected;
};

// The library's presets carry four decimals.
void expectSameReverb(const EFXEAXREVERBPROPERTIES& actual, const EFXEAXREVERBPROPERTIES& expected)
{
    // Half a unit in the fourth decimal, the most that rounding to four decimals can move a value.
    constexpr float tolerance = 5e-5f;
    EXPECT_NEAR(actual.flDensity, expected.flDensity, tolerance);
    EXPECT_NEAR(actual.flDiffusion, expected.flDiffusion, tolerance);
    EXPECT_NEAR(actual.flGain, expected.flGain, tolerance);
    EXPECT_NEAR(actual.flGainHF, expected.flGainHF, tolerance);
    EXPECT_NEAR(actual.flGainLF, expected.flGainLF, tolerance);
    EXPECT_NEAR(actual.flDecayTime, expected.flDecayTime, tolerance);
    EXPECT_NEAR(actual.flDecayHFRatio, expected.flDecayHFRatio, tolerance);
    EXPECT_NEAR(actual.flDecayLFRatio, expected.flDecayLFRatio, tolerance);
    EXPECT_NEAR(actual.flReflectionsGain, expected.flReflectionsGain, tolerance);
    EXPECT_NEAR(actual.flReflectionsDelay, expected.flReflectionsDelay, tolerance);
    EXPECT_NEAR(actual.flLateReverbGain, expected.flLateReverbGain, tolerance);
    EXPECT_NEAR(actual.flLateReverbDelay, expected.flLateReverbDelay, tolerance);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual.flReflectionsPan[i], expected.flReflectionsPan[i], tolerance);
        EXPECT_NEAR(actual.flLateReverbPan[i], expected.flLateReverbPan[i], tolerance);
    }
    EXPECT_NEAR(actual.flEchoTime, expected.flEchoTime, tolerance);
    EXPECT_NEAR(actual.flEchoDepth, expected.flEchoDepth, tolerance);
    EXPECT_NEAR(actual.flModulationTime, expected.flModulationTime, tolerance);
    EXPECT_NEAR(actual.flModulationDepth, expected.flModulationDepth, tolerance);
    EXPECT_NEAR(actual.flAirAbsorptionGainHF, expected.flAirAbsorptionGainHF, tolerance);
    EXPECT_NEAR(actual.flHFReference, expected.flHFReference, tolerance);
    EXPECT_NEAR(actual.flLFReference, expected.flLFReference, tolerance);
    EXPECT_NEAR(actual.flRoomRolloffFactor, expected.flRoomRolloffFactor, tolerance);
    // An integer switch, so it must match exactly.
    EXPECT_EQ(actual.iDecayHFLimit, expected.iDecayHFLimit);
}

TEST(ReverbMapping, OurRoomsAreTheStandardPresets)
{
    const PresetCase cases[] = {
        {"room", REVERB_PRESET_ROOM, 2, 1.9f, EFX_REVERB_PRESET_ROOM},
        {"auditorium", REVERB_PRESET_AUDITORIUM, 6, 21.6f, EFX_REVERB_PRESET_AUDITORIUM},
        {"cave", REVERB_PRESET_CAVE, 8, 14.6f, EFX_REVERB_PRESET_CAVE},
        {"sewer pipe", REVERB_PRESET_SEWERPIPE, 21, 1.7f, EFX_REVERB_PRESET_SEWERPIPE},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.environment, c.environment);
        // Exact comparison of floats holds here because the size is expected to be stored as
        // written, with no arithmetic on it.
        EXPECT_EQ(c.record.environmentSize, c.environmentSize);
        expectSameReverb(toEfxReverb(c.record), c.expected);
    }
}

TEST(ReverbMapping, ValuesOutsideTheEffectsRangesAreClamped)
{
    // Starts from the default record, so the fields not set below keep ordinary values.
    ReverbProperties wild;
    wild.environmentSize = 100.0f;
    // 600 millibels are +6 dB, a gain of about 2, while the effect's overall gain ends at 1.
    wild.room = 600;
    // 2000 millibels are +20 dB, a gain of 10. Reflections have a higher limit than the overall
    // gain, 3.16.
    wild.reflections = 2000;
    wild.decayTime = 50.0f;
    // The pan is limited as a vector: 3 and 4 have length 5, so scaling to length 1 gives 0.6 and
    // 0.8. Limiting each component alone would give 1 and 1 and change the direction.
    wild.reflectionsPan[0] = 3.0f;
    wild.reflectionsPan[1] = 4.0f;
    wild.hfReference = 100.0f;
    wild.airAbsorptionHF = -100.0f;

    const EFXEAXREVERBPROPERTIES efx = toEfxReverb(wild);
    EXPECT_FLOAT_EQ(efx.flDensity, 1.0f);
    EXPECT_FLOAT_EQ(efx.flGain, 1.0f);
    EXPECT_FLOAT_EQ(efx.flReflectionsGain, 3.16f);
    EXPECT_FLOAT_EQ(efx.flDecayTime, 20.0f);
    EXPECT_FLOAT_EQ(efx.flReflectionsPan[0], 0.6f);
    EXPECT_FLOAT_EQ(efx.flReflectionsPan[1], 0.8f);
    // Here the lower limit applies: 100 Hz is raised to 1000, just as the strong air absorption
    // below is held at the smallest gain, 0.892.
    EXPECT_FLOAT_EQ(efx.flHFReference, 1000.0f);
    EXPECT_FLOAT_EQ(efx.flAirAbsorptionGainHF, 0.892f);
}

}  // namespace
}  // namespace QEL::audio
