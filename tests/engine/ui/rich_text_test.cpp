// Rich-text parsing, layout and links.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace td {
namespace {

using test::UiTest;

// A compact picture of the runs: text|size|colour tag|b|i|link, one per run.
std::string Describe(const RichText& parsed) {
    std::string s;
    // Adjacent pieces with equal styling are expected as one entry, so the picture shows where the
    // parser splits runs as well as what each run holds.
    for (const TextRun& r : parsed.runs) {
        if (!s.empty()) s += " ";
        s += "[" + r.text + "|" + std::to_string(static_cast<int>(r.size));
        // The colour is printed only when a tag set it, so the white base colour passed by the
        // table never shows. Adding 0.5 before the cast rounds the 0..1 channel to the nearest
        // byte instead of cutting it down. Alpha is left out, so #FF000080 reads as c255,0,0.
        if (r.colorTagged)
            s += "|c" + std::to_string(static_cast<int>(r.color.r * 255 + 0.5f)) + "," +
                 std::to_string(static_cast<int>(r.color.g * 255 + 0.5f)) + "," +
                 std::to_string(static_cast<int>(r.color.b * 255 + 0.5f));
        if (r.bold) s += "|b";
        if (r.italic) s += "|i";
        // A run's link is an index into parsed.links and is negative when the run is in no link.
        if (r.link >= 0) s += "|L" + parsed.links[static_cast<size_t>(r.link)].id;
        s += "]";
    }
    return s;
}

// The runs field is the exact Describe output for the input, parsed at size 40 in white with the
// normal style.
struct ParseCase {
    const char* input;
    const char* runs;
};

TEST(RichTextParse, Table) {
    // Relative sizes work from the base of 40: 50% gives 20, +10 gives 50 and 2em gives 80. A
    // closing tag ends only the innermost open tag of its own kind, so the z in
    // "<b>x<b>y</b>z</b>w" is still bold. A closing size or color tag with nothing open is dropped
    // even where its bad opening tag is shown as text, while an unknown tag such as u keeps both
    // halves.
    const ParseCase cases[] = {
        {"plain", "[plain|40]"},
        {"<b>bold</b> text", "[bold|40|b] [ text|40]"},
        {"<B>caps</B>", "[caps|40|b]"},
        {"<size=22><color=lime>Cheapest values loaded!</color></size>",
         "[Cheapest values loaded!|22|c0,255,0]"},
        {"<size=50%>half</size><size=+10>more</size><size=-10>less</size><size=2em>big</size><size=12px>px</"
         "size>",
         "[half|20] [more|50] [less|30] [big|80] [px|12]"},
        {"<color=#FF000080>a<color=\"#00f\">b</color>c</color>d",
         "[a|40|c255,0,0] [b|40|c0,0,255] [c|40|c255,0,0] [d|40]"},
        {"<b>x<b>y</b>z</b>w", "[xyz|40|b] [w|40]"},
        {"<i><b>both</i> bold</b>", "[both|40|b|i] [ bold|40|b]"},
        {"<link=\"shop\">Shop</link> now", "[Shop|40|Lshop] [ now|40]"},
        {"line<br>break", "[line\nbreak|40]"},
        // Malformed or unknown: shown as typed.
        {"a < b", "[a < b|40]"},
        {"a <b", "[a <b|40]"},
        {"<size=big>x</size>", "[<size=big>x|40]"},
        {"<color=notacolour>x</color>", "[<color=notacolour>x|40]"},
        {"<color=#12>x", "[<color=#12>x|40]"},
        {"<u>under</u>", "[<u>under</u>|40]"},
        {"<>", "[<>|40]"},
        {"<<b>x</b>", "[<|40] [x|40|b]"},
        {"</b>dropped</color>", "[dropped|40]"},
        {"<b>open to the end", "[open to the end|40|b]"},
        {"<size=-50>neg</size>", "[<size=-50>neg|40]"},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(Describe(ParseRichText(c.input, 40, Color::white(), FontStyle::Normal)), c.runs) << c.input;
    }
}

TEST(RichTextParse, RichTextOffKeepsTagsAndCharactersAreCodePoints) {
    const RichText off = ParseRichText("<b>x</b>", 10, Color::white(), FontStyle::Normal, false);
    ASSERT_EQ(off.runs.size(), 1u);
    EXPECT_EQ(off.runs[0].text, "<b>x</b>");

    // Seven characters come before the link, so its text starts at index 7; counting bytes would
    // give 9.
    const RichText parsed = ParseRichText("1 500 €<link=a>ok</link>", 10, Color::white(), FontStyle::Bold);
    ASSERT_EQ(parsed.links.size(), 1u);
    EXPECT_EQ(parsed.links[0].firstCharacter, 7) << "the euro sign is one character, three bytes";
    EXPECT_EQ(parsed.links[0].characterCount, 2);
    EXPECT_EQ(parsed.links[0].text, "ok");
    EXPECT_TRUE(parsed.runs[0].bold) << "the element's style is the base";

    // A link with an empty id and no text still gets its entry in links, though it adds nothing to
    // the parsed text.
    const RichText empty = ParseRichText("<link=\"\"></link>go", 10, Color::white(), FontStyle::Normal);
    ASSERT_EQ(empty.links.size(), 1u);
    EXPECT_EQ(empty.links[0].id, "");
    EXPECT_EQ(empty.ParsedText(), "go");
}

TEST(TextLayoutTest, WrapsAtSpacesAndAligns) {
    // Default metrics: every character advances 0.5 x size, so 10 characters of size 20 are 100 wide.
    const RichText parsed = ParseRichText("aaaa bbbb cccccccccccc", 20, Color::white(), FontStyle::Normal);
    // The first line takes 4 + 1 + 4 = 9 characters, 90 wide. The twelve c's need 120, more than a
    // whole line, so they split into 10 and 2. Lines are 24 apart at size 20, which puts the
    // second top at 176.
    const TextLayout layout =
        LayoutText(parsed.runs, {0, 0, 100, 200}, TextAlignment::TopLeft, true, TextOverflow::Overflow, 1);
    ASSERT_EQ(layout.lines.size(), 3u) << "two words fit a line; the long word breaks inside";
    EXPECT_EQ(layout.lines[0].glyphCount, 9) << "the space ending the line takes no room";
    EXPECT_FLOAT_EQ(layout.lines[0].width, 90);
    EXPECT_EQ(layout.lines[1].glyphCount, 10);
    EXPECT_EQ(layout.lines[2].glyphCount, 2);
    EXPECT_FLOAT_EQ(layout.lines[0].top, 200);
    EXPECT_FLOAT_EQ(layout.lines[1].top, 200 - 24);

    const TextLayout centred =
        LayoutText(parsed.runs, {0, 0, 100, 200}, TextAlignment::Center, true, TextOverflow::Overflow, 1);
    // The 90 wide line leaves 10 of the 100 free, half of it on the left. The three lines make a
    // block 72 high centred on y = 100, so its top is at 136.
    EXPECT_FLOAT_EQ(centred.glyphs.front().box.x, 5);
    EXPECT_FLOAT_EQ(centred.lines[0].top, 100 + 72.f / 2);

    // Two lines need 48 of the 50 units and a third would need 72, so the text is cut after the
    // second. That line was already full with ten characters, so the ellipsis has to take room
    // from them to stay within 100.
    const TextLayout truncated =
        LayoutText(parsed.runs, {0, 0, 100, 50}, TextAlignment::TopLeft, true, TextOverflow::Ellipsis, 1);
    EXPECT_TRUE(truncated.truncated);
    ASSERT_EQ(truncated.lines.size(), 2u);
    EXPECT_EQ(truncated.glyphs.back().codepoint, 0x2026u);
    EXPECT_LE(truncated.lines[1].width, 100.f);

    // With wrapping off, the 22 characters stay on one line although they run 220 wide in a rect
    // of 100.
    const TextLayout unwrapped =
        LayoutText(parsed.runs, {0, 0, 100, 200}, TextAlignment::TopLeft, false, TextOverflow::Overflow, 1);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
}

TEST_F(UiTest, TextFindsTheLinkUnderThePointer) {
    GameObject* go = GameObject::CreateUI("message", canvasObject->transform());
    RectTransform* rt = go->rectTransform();
    // With anchors and pivot all at zero, anchoredPosition is the rect's bottom-left corner, so
    // the rect spans 100..500 across and 100..200 up.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {400, 100};
    rt->anchoredPosition = {100, 100};
    Text* text = go->AddComponent<Text>();
    text->fontSize = 20;  // characters 10 wide, lines 24 high, from the top of the rect
    text->text = "Visit <link=\"example.org\">our site</link> or <link=\"\">none</link>";
    EXPECT_EQ(text->GetParsedText(), "Visit our site or none");
    const float y = 100 + 100 - 12;  // the middle of the first line
    // "Visit " is six characters, so "our site" covers 60..140 from the left edge and 65 falls
    // inside it.
    EXPECT_EQ(text->FindIntersectingLink({100 + 65, y}), 0) << "inside \"our site\"";
    EXPECT_EQ(text->FindIntersectingLink({100 + 25, y}), -1) << "over \"Visit\"";
    // The second link starts after 18 characters and covers 180..220. Its empty id does not stop
    // it being found by index.
    EXPECT_EQ(text->FindIntersectingLink({100 + 195, y}), 1);
    EXPECT_EQ(text->FindIntersectingLink({100 + 65, 150}), -1) << "below the line";
    EXPECT_EQ(text->Parse().links[0].id, "example.org");
}

TEST_F(UiTest, TextFontAndGradientPresets) {
    Text* text = GameObject::CreateUI("t", canvasObject->transform())->AddComponent<Text>();
    EXPECT_EQ(text->fontName(), "Default");
    auto font = std::make_shared<FontAsset>();
    font->name = "Outlined";
    text->font = font;
    EXPECT_EQ(text->fontName(), "Outlined");
    // Until enableVertexGradient is set, the effective gradient is the default one.
    EXPECT_EQ(text->effectiveGradient(), ColorGradient{});
    text->enableVertexGradient = true;
    text->colorGradient = ColorGradient::Vertical(Color::red(), Color::blue());
    // Vertical takes the top colour first, so both bottom corners get the second.
    EXPECT_EQ(text->effectiveGradient().bottomRight, Color::blue());
    auto golden = std::make_shared<TextGradientPreset>();
    golden->gradient = ColorGradient::Vertical(Color::yellow(), Color::FromBytes(200, 120, 0));
    text->colorGradientPreset = golden;
    EXPECT_EQ(text->effectiveGradient(), golden->gradient) << "a preset wins over the element's own gradient";
}

}  // namespace
}  // namespace td
