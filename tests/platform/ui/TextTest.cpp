/*
 * Checks rich-text parsing, label layout and font loading. The label tests build a label inside a
 * scene load, turn it into glyph quads, and compare quad counts, positions and colours, so nothing
 * has to be drawn. A quad's index stands for its place among the characters that have a glyph,
 * which lets one test follow a letter through changes of size, alignment or visible range. The
 * font tests go through process-wide state, the default font and an environment variable, and put
 * it back when they finish.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;
using namespace platform::test;

namespace
{
// Constant pixel size keeps label sizes and glyph positions in pixels, whatever the screen size.
// It has to run inside a scene load; the returned label belongs to that scene.
Text& MakeLabel(const std::string& s, Vector2 size, float fontSize = 20)
{
    Canvas& c = DefaultControls::CreateCanvas("Canvas");
    c.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    Text& t = DefaultControls::CreateText("Label", c.transform(), s, fontSize, size, TextAnchor::UpperLeft);
    return t;
}

// Builds a new list on each call, so a property changed between two calls shows up in the second.
std::vector<UIQuad> Quads(Text& t)
{
    std::vector<UIQuad> q;
    t.PopulateMesh(q, 1);
    return q;
}

// Y grows upward, so this finds the lowest of the quads' first corners. An empty list gives 1e9,
// which fails the comparison with the rect's top.
float MinY(const std::vector<UIQuad>& qs)
{
    float y = 1e9f;
    for (const auto& q : qs)
        y = std::min(y, q.v[0].position.y);
    return y;
}
} // namespace

TEST(RichText, TagsStyleTheCharactersAndMalformedTagsShowAsText)
{
    struct Case
    {
        // The last case breaks its literals before the final e, because a hex escape would
        // otherwise swallow that letter as one more digit.
        const char* text;
        const char* visible;
    } cases[] = {
        {"<b>Bold</b> plain", "Bold plain"},
        {"<B>[Mev_Log]</B> go", "[Mev_Log] go"},
        {"<color=red>Can't pick up two at once</color>", "Can't pick up two at once"},
        {"<color=#00ff0080>x</color><size=40>y</size>", "xy"},
        {"a < b and </b> stays", "a < b and </b> stays"},
        {"<color=nosuch>z</color>", "<color=nosuch>z</color>"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RichText::StripTags(c.text), c.visible) << c.text;
        // Compared with a parse of the expected text, not with its byte length: the last case has
        // seven bytes for five letters.
        EXPECT_EQ(RichText::VisibleLength(c.text), RichText::Parse(c.visible, false).size()) << c.text;
    }
    const auto chars = RichText::Parse("<b>a</b><color=#ff000080>b</color>c", true);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].style, FontStyle::Bold);
    EXPECT_TRUE(chars[1].hasColor);
    EXPECT_FLOAT_EQ(chars[1].color.r, 1.0f);
    // Hex alpha 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(chars[1].color.a, 128 / 255.0f, 1e-6f);
    // The closing tags have ended both bold and red by the time c is reached.
    EXPECT_EQ(chars[2].style, FontStyle::Normal);
    EXPECT_FALSE(chars[2].hasColor);
}

TEST(Text, OneGlyphQuadPerVisibleCharacterInTheTagsColour)
{
    UiWorld w;
    Text* t = nullptr;
    w.LoadScene("T", [&] { t = &MakeLabel("Hi <color=red>you</color>", {400, 60}); });
    t->color = Color(1, 1, 1, 0.5f);
    const auto q = Quads(*t);
    ASSERT_EQ(q.size(), 5u); // the space has no glyph
    EXPECT_EQ(q[0].texture, Font::Atlas());
    // Quad 2 is the y of "you", since H and i take 0 and 1. The tag supplies the red, while the
    // label's alpha of 0.5 still applies.
    EXPECT_EQ(q[2].v[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(q[0].v[0].color, Color(1, 1, 1, 0.5f));
    // Left to right on one baseline inside the rect's top-left.
    const Rect r = t->rectTransform().rect();
    for (size_t i = 1; i < q.size(); ++i)
        EXPECT_GT(q[i].v[0].position.x, q[i - 1].v[0].position.x);
    EXPECT_GE(q[0].v[0].position.x, r.x);
    EXPECT_LT(MinY(q), r.YMax());
    // Staying within 30 px of the top, half the rect's height, shows the text hangs from the top
    // edge.
    EXPECT_GT(MinY(q), r.YMax() - 30);
}

TEST(Text, WrapsAtSpacesAlignsAndTruncates)
{
    UiWorld w;
    Text* t = nullptr;
    float twoWords = 0, oneLine = 0;
    w.LoadScene("T",
                [&]
                {
                    // The probe is 1000 wide so that nothing wraps and its preferred size is that
                    // of one plain line.
                    Text& probe = MakeLabel("aaaa bbbb", {1000, 100});
                    twoWords = probe.preferredWidth();
                    oneLine = probe.preferredHeight();
                    // One spare pixel lets two words fit, while a third cannot.
                    t = &MakeLabel("aaaa bbbb cccc dddd", {twoWords + 1, 200});
                });
    // Two words fit a line: "aaaa bbbb" / "cccc dddd", both starting at the left edge.
    auto q = Quads(*t);
    // Sixteen letters and no quads for the spaces: 0 to 7 are the first line, 8 to 15 the second.
    ASSERT_EQ(q.size(), 16u);
    EXPECT_NEAR(t->preferredHeight(), 2 * oneLine, oneLine * 0.5f);
    // Preferred width ignores wrapping: four words plus the space that joins the pairs are wider
    // than twice two words.
    EXPECT_GT(t->preferredWidth(), twoWords * 2);
    EXPECT_LT(q[8].v[1].position.y, q[0].v[0].position.y); // second line below the first
    EXPECT_FLOAT_EQ(q[8].v[0].position.x, q[0].v[0].position.x);

    // Right alignment puts each line's end at the right edge.
    t->alignment = TextAnchor::UpperRight;
    q = Quads(*t);
    EXPECT_NEAR(q[7].v[2].position.x, t->rectTransform().rect().XMax(), 3.0f);
    EXPECT_NEAR(q[15].v[2].position.x, t->rectTransform().rect().XMax(), 3.0f);

    // A rect one line tall keeps only the first line; overflow keeps them all.
    t->rectTransform().sizeDelta = {twoWords + 1, oneLine + 1};
    EXPECT_EQ(Quads(*t).size(), 8u);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Quads(*t).size(), 16u);
    // No wrapping: one line.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_NEAR(t->preferredHeight(), oneLine, 0.01f);
}

TEST(Text, VisibleRangeHidesCharactersWithoutMovingTheOthers)
{
    UiWorld w;
    Text* t = nullptr;
    w.LoadScene("T", [&] { t = &MakeLabel("<b>abc</b>def", {400, 60}); });
    const auto all = Quads(*t);
    ASSERT_EQ(all.size(), 6u);
    // The limit counts characters, not tag text, so 2 leaves a and b.
    t->maxVisibleCharacters = 2;
    auto some = Quads(*t);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[1].v[0].position, all[1].v[0].position);
    t->firstVisibleCharacter = 1;
    // A limit of -1 shows everything from the first visible character on: b to f, five quads, with
    // b where it was in the full text.
    t->maxVisibleCharacters = -1;
    some = Quads(*t);
    ASSERT_EQ(some.size(), 5u);
    EXPECT_EQ(some[0].v[0].position, all[1].v[0].position);
    // The count covers the whole text, including the hidden a, but not the tags.
    EXPECT_EQ(t->CharacterCount(), 6);
}

TEST(Font, AMissingFontFileIsAClearError)
{
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AEGIS_FONT"));
    ASSERT_NE(Font::Default(), nullptr);
    EXPECT_NE(Font::Default()->Path().find("DejaVuSans"), std::string::npos);
}

TEST(Font, ABadFontOverrideFallsBackToTheDefaultWithAWarning)
{
    const std::string dir = test::MakeTempDir();
    const std::string huge = dir + "/Huge.ttf", junk = dir + "/Junk.ttf";
    // Sparse: 1 GiB on paper, nothing on disk; it must be refused without being read.
    std::ofstream{huge};
    // Resizing needs an existing file, so the temporary stream above creates it empty and closes
    // it first.
    std::filesystem::resize_file(huge, 1ull << 30);
    std::ofstream(junk) << "not a font";
    const std::pair<std::string, const char*> cases[] = {
        {dir + "/Missing.ttf", "cannot be read"}, {huge, "is larger than 32 MiB"}, {junk, "is not a TrueType font"}};
    for (const auto& [path, why] : cases)
    {
        // A new capture per case, so one file's warning cannot satisfy the check for the next.
        LogCapture log;
        // Set before the reset below, because the next call to Default() picks the font again.
        setenv("AEGIS_FONT", path.c_str(), 1);
        Font::SetDefaultPath({}); // forgets the loaded font
        ASSERT_NE(Font::Default(), nullptr) << path;
        EXPECT_NE(Font::Default()->Path().find("DejaVuSans"), std::string::npos);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "UI font '" + path + "' " + why + "; using ")) << path;
    }
    // Clears the override and forgets the font once more, so later tests in this process start
    // from the normal default.
    unsetenv("AEGIS_FONT");
    Font::SetDefaultPath({});
    std::filesystem::remove_all(dir);
}
