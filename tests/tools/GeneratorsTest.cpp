// Contracts of the content generators that the engine and the game rely on.

#include "tools/ContentError.h"
#include "tools/EffectTextures.h"
#include "tools/MaterialTextures.h"
#include "tools/MenuTextures.h"
#include "tools/ModelRecipe.h"
#include "tools/MusicScore.h"
#include "tools/SoundRecipe.h"
#include "tools/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace QEL::tools {
namespace {

std::vector<RecipeLine> recipe(const std::string& text)
{
    return parseRecipe(text, "test");
}

TEST(RecipeLines, SplitWordsOptionsAndQuotedTexts)
{
    RecipeLine line = parseRecipeLine(R"(message 1 w=2 text="two words\nand \"quotes\"" "a=b" x=)", "t", 3);
    EXPECT_EQ(line.words, (std::vector<std::string>{"message", "1", "a=b"}));
    EXPECT_EQ(line.text("text"), "two words\nand \"quotes\"");
    EXPECT_EQ(line.number("w"), 2.0f);
    EXPECT_EQ(line.text("x"), "");
    EXPECT_THROW(line.number("x"), ContentError);
    EXPECT_THROW(parseRecipeLine("a b=\"open", "t", 1), ContentError);
    for (const char* bad : {"#12345", "#1234567", "123456", "#12345g"})
        EXPECT_THROW(parseColour(bad), ContentError) << bad;
    Colour c = parseColour("#ff800040");
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6f);
}

// One brick fills the tile; its face is high and the mortar round it low.
TEST(MaterialTextures, NormalMapTiltsAwayFromRisingHeightWithGreenTowardsTheImageTop)
{
    MaterialTextures maps(recipe("size 64\nlayer bricks columns=1 rows=1 mortar=0.05 bevel=0.2 jitter=0\n"
                                 "colour 0 #000000\ncolour 1 #ffffff\nbump 4\n"));
    Image normal = maps.make("normal");
    const Colour& flat = normal.at(32, 32);
    EXPECT_NEAR(flat.r, 0.5f, 0.01f);
    EXPECT_NEAR(flat.b, 1.0f, 0.01f);
    EXPECT_LT(normal.at(8, 32).r, 0.45f) << "left bevel rises to the right: the normal leans left";
    EXPECT_GT(normal.at(56, 32).r, 0.55f);
    EXPECT_GT(normal.at(32, 8).g, 0.55f) << "top bevel rises downwards: the normal leans towards the top";
    EXPECT_LT(normal.at(32, 56).g, 0.45f);
    EXPECT_THROW(maps.make("emissive"), ContentError) << "no emissive ramp in this recipe";
}

// Counts that would divide by zero or overflow an int are refused with the recipe's own
// "file:line: message".
TEST(MaterialTextures, RejectsCountsOutsideTheirRange)
{
    const std::string colours = "colour 0 #000000\ncolour 1 #ffffff\n";
    const std::pair<std::string, std::string> cases[] = {
        {"size 64\nlayer bricks rows=0\n", "test:2: rows must be a whole number from 1 to 4096"},
        {"size 64\nlayer grate columns=1e10\n", "test:2: columns must be a whole number from 1 to 4096"},
        {"size 64\nlayer noise scale=-3\n", "test:2: scale must be a whole number from 1 to 4096"},
        {"size 64\nlayer noise octaves=40\n", "test:2: octaves must be a whole number from 1 to 16"},
        {"size 0\nlayer noise\n", "test:1: argument 1 must be a whole number from 1 to 4096"},
        {"size 64 1e10\nlayer noise\n", "test:1: argument 2 must be a whole number from 1 to 4096"},
        {"seed -1\nlayer noise\n", "test:1: argument 1 must be a whole number from 0 to 2147483647"},
        {"size 64\nlayer noise\ntint scale=0 amount=1\n", "test:3: scale must be a whole number from 1 to 4096"},
    };
    for (const auto& [text, message] : cases) {
        try {
            MaterialTextures(recipe(text + colours)).make("diffuse");
            ADD_FAILURE() << message << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    RecipeLine line = parseRecipeLine("x n=1e10 m=2.5 k=-7", "t", 4);
    EXPECT_EQ(line.integer("k", 0), -7);
    EXPECT_THROW(line.integer("m", 0), ContentError);
    try {
        line.integer("n", 0);
        ADD_FAILURE() << "1e10 taken as an int";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "t:4: n must be a whole number from -2147483648 to 2147483647");
    }
}

TEST(MaterialTextures, TilesWithoutASeam)
{
    MaterialTextures maps(recipe("size 64\nseed 3\nlayer noise scale=4\nlayer cracks scale=3\n"
                                 "colour 0 #000000\ncolour 1 #ffffff\n"));
    Image diffuse = maps.make("diffuse");
    float seam = 0.0f, inside = 0.0f;
    for (int y = 0; y < 64; ++y) {
        seam += std::fabs(diffuse.at(63, y).r - diffuse.at(0, y).r);
        inside += std::fabs(diffuse.at(31, y).r - diffuse.at(32, y).r);
    }
    EXPECT_LT(seam, 2.0f * inside + 0.5f);
}

// The exit's picture drawn over a black-to-white ramp, so that grey is the glow's
// intensity. Its doorway (the middle half of the width, two thirds of the height) has a
// bright frame at its sides and top and grows dark towards its middle and its foot, where
// a figure stands; around it a halo fades out to black at the picture's edge.
TEST(PortalGlow, FramesADarkDoorwayAndFadesAHaloOutToTheEdge)
{
    constexpr int size = 96, middle = size / 2;
    const Image picture = portalGlow(recipe("size 96\nseed 5\ncolour 0 #000000\ncolour 1 #ffffff\n"));
    auto grey = [&](int x, int y) { return picture.at(x, y).g; };
    // Pixels 24..71 across and 16..79 down lie within the doorway.
    for (int x : {24, 71})
        EXPECT_GE(grey(x, middle), 0.85f) << "the side of the frame at " << x;
    EXPECT_GE(grey(middle, 16), 0.85f) << "the top of the frame";
    EXPECT_LE(grey(middle, middle), 0.25f) << "the doorway's middle";
    EXPECT_LE(grey(middle, 79), 0.25f) << "the doorway's foot";
    EXPECT_LT(grey(middle, middle), grey(27, middle));
    EXPECT_LT(grey(27, middle), grey(25, middle));
    const std::vector<int> outwards = {22, 14, 6, 0};
    EXPECT_GE(grey(outwards.front(), middle), 0.5f) << "the halo just outside the frame";
    for (size_t i = 1; i < outwards.size(); ++i)
        EXPECT_LT(grey(outwards[i], middle), grey(outwards[i - 1], middle)) << outwards[i];
    for (int edge : {0, size - 1}) {
        EXPECT_LE(grey(edge, middle), 0.02f);
        EXPECT_LE(grey(middle, edge), 0.02f);
        EXPECT_EQ(toByte(grey(edge, edge)), 0) << "a black corner";
    }
}

// Letters and digits too tall for the cells and padding would be cut at the cell edges
// or bleed into the neighbours, so the sheet refuses them; at a size that fits, the
// descenders stay whole, and other characters that would overrun (an accented capital)
// are drawn smaller inside the padding.
TEST(GlyphSheet, FailsRatherThanCuttingLettersAndShrinksOtherCharactersThatOverrunThePadding)
{
    auto sheet = [](const std::string& pixels, int padding) {
        return glyphSheet(recipe("kind glyphs\nsize 512\nfont DejaVuSansMono-Bold.ttf\nlevels 16\npixels " + pixels +
                                 "\npadding " + std::to_string(padding)),
                          QEL_FONT_FOLDER);
    };
    EXPECT_THROW(sheet("25", 4), ContentError);
    EXPECT_THROW(sheet("20", 16), ContentError);
    EXPECT_THROW(sheet("20 width=48", 4), ContentError) << "W is too wide";
    const int cell = 32, padding = 4;
    Image fits = sheet("22", padding);
    struct Ink {
        int top = cell, bottom = -1, left = cell, right = -1;
    };
    auto inkOf = [&](int c) {
        Ink ink;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                if (fits.at((c % 16) * cell + x, (c / 16) * cell + y).r > 0)
                    ink = {std::min(ink.top, y), std::max(ink.bottom, y), std::min(ink.left, x),
                           std::max(ink.right, x)};
        return ink;
    };
    EXPECT_GE(inkOf('g').bottom - inkOf('a').bottom, 4) << "the descender of g is kept";
    EXPECT_LT(inkOf('g').bottom, cell - padding);
    const Ink accented = inkOf(0xC9);  // E with an acute accent, taller than the letters
    EXPECT_GE(accented.top, padding);
    EXPECT_LT(accented.bottom, cell - padding);
    EXPECT_LT(inkOf(0xC9).top, inkOf('E').top) << "the accent is drawn";
}

TEST(ModelRecipe, PositiveXAngleSwingsAHangingPartForwardsTowardsMinusZ)
{
    ModelRecipe model(recipe("swatch s #ffffff\nmaterial m diffusemap=m.tga\n"
                             "part arm parent=root joint=0,0,0 box=2,10,2 offset=0,-5,0 swatch=s\n"
                             "pose down\npose forward arm=90,0,0\npose side arm=0,0,-90\n"));
    auto extent = [&](const std::string& pose) {
        Vector3 lo{1e9f, 1e9f, 1e9f};
        SceneData scene = model.buildPose(pose);
        for (const SceneVertex& v : scene.meshes[0].parts[0].vertices)
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        return lo;
    };
    EXPECT_NEAR(extent("down").y, -10.0f, 1e-4f);
    EXPECT_NEAR(extent("forward").z, -10.0f, 1e-4f);
    EXPECT_NEAR(extent("side").x, -10.0f, 1e-4f) << "negative z angle swings it out to -x";
    EXPECT_THROW(model.buildPose("missing"), ContentError);
}

// A white box twice as high as wide, seen from in front: scaled to 80 % of the picture's
// height it spans x 19.2..44.8 and y 6.4..57.6 of 64 pixels, over an orange disc of radius
// 0.48 that darkens towards its rim.
TEST(ModelIcon, DrawsTheLitModelOverItsDiscWithTransparentCorners)
{
    auto icon = [&](int turn) {
        ModelRecipe model(recipe("swatch s #ffffff\nmaterial m diffusemap=m.tga\n"
                                 "part body parent=root joint=0,0,0 box=1,2,0.25 swatch=s\npose stay\n"
                                 "icon pose=stay turn=" +
                                 std::to_string(turn) + " tilt=0 backdrop=#ff8000\n"));
        return model.icon(64);
    };
    const Image front = icon(0);
    ASSERT_EQ(front.width(), 64);
    ASSERT_EQ(front.height(), 64);
    // The front face (normal -z) under the light from (-0.5, 0.7, -0.6): 0.35 + 0.65 * 0.6 / 1.0488.
    EXPECT_NEAR(front.at(32, 32).r, 0.7218f, 0.01f);
    EXPECT_NEAR(front.at(32, 32).b, 0.7218f, 0.01f);
    EXPECT_NEAR(front.at(22, 32).g, 0.7218f, 0.01f);
    // The disc at 0.765 of its radius: 1 - 0.45 * 0.765².
    EXPECT_NEAR(front.at(8, 32).r, 0.7366f, 0.01f);
    EXPECT_NEAR(front.at(8, 32).g, 0.5f * 0.7366f, 0.01f);
    EXPECT_EQ(front.at(8, 32).a, 1.0f);
    EXPECT_EQ(front.at(0, 0).a, 0.0f) << "the corners stay transparent";
    EXPECT_GT(front.at(32, 1).a, 0.0f) << "the rim is smoothed";
    EXPECT_LT(front.at(32, 1).a, 1.0f) << "the rim is smoothed";
    // Turned edge-on, the box is a quarter as wide: the disc shows where its face was.
    EXPECT_NEAR(icon(90).at(22, 32).b, 0.0f, 0.01f);
    EXPECT_THROW(ModelRecipe(recipe("swatch s #ffffff\nmaterial m diffusemap=m.tga\n"
                                    "part body parent=root joint=0,0,0 box=1,1,1 swatch=s\npose stay\n"))
                     .icon(64),
                 ContentError);
}

float largestStep(const std::vector<float>& s)
{
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

float energy(const std::vector<float>& s, size_t from, size_t to)
{
    float sum = 0.0f;
    for (size_t i = from; i < to; ++i)
        sum += s[i] * s[i];
    return sum;
}

TEST(SoundRecipe, LoopsCarryOverrunsToTheirStartAndJoinWithoutAStep)
{
    const std::string voices = "rate 8000\nlength 1\nvoice tone pitch=200 at=0.9 attack=0.01 decay=0.5\n"
                               "voice noise bed=yes filter=lowpass cutoff=300 gain=0.2\n";
    RenderedSound loop = renderSound(recipe(voices + "loop yes\n"));
    ASSERT_EQ(loop.samples.size(), 8000u);
    EXPECT_GT(energy(loop.samples, 0, 800), 10.0f) << "the tone started at 0.9 s rings on at the start";
    EXPECT_LE(std::fabs(loop.samples.back() - loop.samples.front()), largestStep(loop.samples));
    EXPECT_THROW(renderSound(recipe(voices)), ContentError) << "a bed needs a loop";
    RenderedSound once = renderSound(recipe("rate 8000\nlength 1\nvoice tone pitch=200 at=0.9 decay=0.5\n"));
    EXPECT_EQ(energy(once.samples, 0, 800), 0.0f) << "a one-shot sound is cut at its end";
}

TEST(Synth, NoteNamesGiveEqualTemperedFrequencies)
{
    struct Case {
        const char* name;
        float hz;
    };
    for (Case c : {Case{"A4", 440.0f}, Case{"A3", 220.0f}, Case{"C4", 261.626f}, Case{"F#4", 369.994f},
                   Case{"Bb2", 116.541f}, Case{"G#5", 830.609f}})
        EXPECT_NEAR(noteFrequency(c.name), c.hz, 0.01f) << c.name;
    for (const char* bad : {"H4", "A", "A#", "Ab10", "a4"})
        EXPECT_THROW(noteFrequency(bad), ContentError) << bad;
}

const char* const song = R"(tempo 120
rate 8000
steps 4
beats 4
instrument pad wave=sine attack=0.01 sustain=1 release=0.5 gain=0.5
drum kick kind=kick decay=0.2
pattern a bars=1
pad  . . A3 -
kick x . . .
end
song a a
)";

TEST(MusicScore, SongsLoopWithReleasesRingingIntoTheStart)
{
    RenderedMusic music = renderMusic(recipe(song));
    ASSERT_EQ(music.interleaved.size(), 2u * 8000u * 4u) << "two bars of two seconds, stereo";
    // The pad's last note is held to the end and released over the song's start.
    std::vector<float> left;
    for (size_t i = 0; i < music.interleaved.size(); i += 2)
        left.push_back(music.interleaved[i]);
    EXPECT_LE(std::fabs(left.back() - left.front()), largestStep(left));
    float peak = 0.0f;
    for (float s : music.interleaved)
        peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.89f, 1e-3f);
}

TEST(MusicScore, RejectsBrokenScores)
{
    std::string base(song);
    struct Case {
        std::string text, message;
    };
    for (const Case& c :
         {Case{base + "song a b\n", "unknown pattern 'b'"},
          Case{"pattern p bars=1\nflute C4 - - -\nend\nsong p\n", "unknown instrument 'flute'"},
          Case{"drum k kind=kick\npattern p bars=1\nk x . .\nend\nsong p\n", "has 3 steps, not 16"},
          Case{"instrument i\npattern p bars=1\ni H2 - - - - - - - - - - - - - - -\nend\nsong p\n", "bad note"},
          Case{"drum k kind=bell\n", "kick, snare or hat"}}) {
        try {
            renderMusic(recipe(c.text));
            ADD_FAILURE() << c.message << ": no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace QEL::tools
