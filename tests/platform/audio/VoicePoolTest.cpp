/*
 * Checks which voice VoicePool hands out when voices are idle, ended or all busy, and how long a
 * channel number stays good for finding its voice. The pools are built from plain source numbers
 * and the caller's predicate says which voices still sound, so no audio device is involved.
 */
#include "platform/audio/VoicePool.h"

#include <gtest/gtest.h>

namespace QEL::audio {
namespace {

const auto allSounding = [](const Voice&) { return true; };

TEST(VoicePool, TakesIdleVoicesThenTheOldestNonLoopingSample)
{
    VoicePool pool({10, 11, 12});
    Voice* first = pool.claim(Voice::Use::sample, allSounding);
    Voice* looping = pool.claim(Voice::Use::sample, allSounding);
    looping->looping = true;
    ASSERT_NE(pool.claim(Voice::Use::stream, allSounding), nullptr);

    // Full: the oldest non-looping sample gives way, again and again; loops and music never do.
    EXPECT_EQ(pool.claim(Voice::Use::sample, allSounding), first);
    // The voice just claimed again is still the only sample that does not loop, so it has to give
    // way once more.
    Voice* again = pool.claim(Voice::Use::sample, allSounding);
    EXPECT_EQ(again, first);
    again->looping = true;
    EXPECT_EQ(pool.claim(Voice::Use::sample, allSounding), nullptr);
}

TEST(VoicePool, AVoiceWhoseSampleHasEndedIsTakenBeforeAnyIsStolen)
{
    VoicePool pool({10, 11});
    pool.claim(Voice::Use::sample, allSounding);
    Voice* ended = pool.claim(Voice::Use::sample, allSounding);
    // Only source 10 still sounds. The second voice must therefore be taken, although the first is
    // older and would be the one to steal.
    const auto onlyFirstSounds = [](const Voice& voice) { return voice.source == 10; };
    EXPECT_EQ(pool.claim(Voice::Use::sample, onlyFirstSounds), ended);
}

TEST(VoicePool, AChannelNamesOnlyTheSoundItWasGivenFor)
{
    VoicePool pool({10, 11});
    Voice* voice = pool.claim(Voice::Use::sample, allSounding);
    const Channel earlier = pool.channelOf(*voice);
    EXPECT_EQ(pool.find(earlier), voice);

    // This claim takes the other voice, so the next one steals the oldest, which is the voice
    // behind the earlier channel. The same voice then answers to a new number only.
    pool.claim(Voice::Use::sample, allSounding);
    const Channel later = pool.channelOf(*pool.claim(Voice::Use::sample, allSounding));
    EXPECT_EQ(pool.find(earlier), nullptr);
    EXPECT_EQ(pool.find(later), voice);

    voice->use = Voice::Use::idle;
    EXPECT_EQ(pool.find(later), nullptr);
    for (Channel invalid : {NO_CHANNEL, 0, later + 5, later | 0x7ff})
        EXPECT_EQ(pool.find(invalid), nullptr) << invalid;
}

TEST(VoicePool, ChannelsStayPositiveWhenGenerationsWrap)
{
    VoicePool pool({10});
    const Channel first = pool.channelOf(*pool.claim(Voice::Use::sample, allSounding));
    bool wrapped = false;
    // With a single voice each claim steals it again and gives it a new channel number, about a
    // million times over.
    for (int i = 0; i < 1 << 20; ++i) {
        const Channel channel = pool.channelOf(*pool.claim(Voice::Use::sample, allSounding));
        ASSERT_GT(channel, 0);
        wrapped = wrapped || channel == first;
    }
    // Meeting the first number again proves that the loop went past the wrap; without that the
    // check for positive numbers would not have covered it.
    EXPECT_TRUE(wrapped);
}

}  // namespace
}  // namespace QEL::audio
