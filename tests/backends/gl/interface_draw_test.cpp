// The interface as the renderer draws it: images at their rects (sprites the right way up,
// nine-slice corners, fills), texts inside their rects with alignment and colour tags, the
// selectables' state tints, masks and toggles.
#include <gtest/gtest.h>

#include "tests/backends/gl/gl_fixture.h"

namespace td::testing_gl {
namespace {

using InterfaceDraw = GlFrameTest;

// The colour of the screen where no image is drawn, used as the background for counting ink. Its
// alpha plays no part, since CountDiffering compares red, green and blue alone.
const Pixel kBlack{0, 0, 0, 255};

// The rect is measured from the parent's bottom-left corner, because MakeRect pins both anchors
// and the pivot there. A child at {15, 15, 30, 30} of a box at {100, 100} therefore covers screen
// pixels 115 to 144 on both axes.
Image* MakeImage(Transform* parent, Rect r, Color color, const std::string& name = "Image") {
    auto* image = MakeRect(name, parent, r)->AddComponent<Image>();
    image->color = color;
    return image;
}

// A sprite of four coloured quarters: top-left red, top-right green, bottom-left blue,
// bottom-right white (rows stored from the top).
SpriteHandle QuarterSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 8;
    // Filling every byte with 255 makes each pixel opaque up front; the loop below rewrites the
    // three colour bytes and leaves alpha alone.
    auto pixels = std::make_shared<std::vector<uint8_t>>(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = pixels->data() + (y * 8 + x) * 4;
            const bool top = y < 4, left = x < 4;
            // The bottom-right quarter satisfies the second half of all three conditions and so
            // comes out white. A pixel such as x = 1, y = 6 is bottom-left: red 0, green 0, blue
            // 255.
            p[0] = (top && left) || (!top && !left) ? 255 : 0;
            p[1] = (top && !left) || (!top && !left) ? 255 : 0;
            p[2] = (!top && left) || (!top && !left) ? 255 : 0;
        }
    }
    sprite->pixels = std::move(pixels);
    return sprite;
}

// The rect covers columns 50 to 129 and rows 100 to 159. The single probes sit just inside two
// opposite corners and just outside each side, so a failure tells which edge moved.
TEST_F(InterfaceDraw, AnImageFillsExactlyItsRect) {
    GameObject* canvas = MakePixelCanvas();
    MakeImage(canvas->transform(), {50, 100, 80, 60}, {0, 1, 0, 1});
    Render("image_rect");
    EXPECT_EQ(At(51, 101).g, 255);
    EXPECT_EQ(At(128, 158).g, 255);
    EXPECT_EQ(At(48, 120).g, 0);
    EXPECT_EQ(At(132, 120).g, 0);
    EXPECT_EQ(At(90, 98).g, 0);
    EXPECT_EQ(At(90, 162).g, 0);
    // The exact count also rules out soft edges: a fringe pixel brighter than the tolerance of 24
    // would push it above 4800.
    EXPECT_EQ(CountDiffering(0, 0, kWidth, kHeight, kBlack), 80 * 60);
}

// The screen is a quarter of the reference size on both axes (270 / 1080 and 480 / 1920), so the
// scale is 0.25 whichever axis the canvas follows.
TEST_F(InterfaceDraw, ACanvasScaledToTheScreenStretchesAFullScreenImage) {
    GameObject* go = GameObject::CreateUI("Canvas");
    go->AddComponent<Canvas>();  // 1080 x 1920 reference, screen 270 x 480
    GameObject* backdrop = GameObject::CreateUI("Backdrop", go->transform());
    backdrop->rectTransform()->StretchToParent();
    backdrop->AddComponent<Image>()->color = {0.2f, 0.4f, 0.8f, 1};
    GameObject* badge = GameObject::CreateUI("Badge", go->transform());
    badge->rectTransform()->sizeDelta = {400, 400};  // canvas units: 100 screen pixels
    badge->AddComponent<Image>()->color = Color::white();
    Render("scaled_canvas");
    // The backdrop's blue is 0.8 * 255 = 204. Probing two opposite corners of the screen shows
    // that the stretched image reaches the edges.
    EXPECT_EQ(At(0, 0).b, 204);
    EXPECT_EQ(At(kWidth - 1, kHeight - 1).b, 204);
    // The badge is 100 pixels wide around column 135, so its right edge lies at 185. Column 183 is
    // still white, while column 188 shows the backdrop's red, 0.2 * 255 = 51.
    EXPECT_EQ(At(kWidth / 2 + 48, kHeight / 2).r, 255);
    EXPECT_EQ(At(kWidth / 2 + 53, kHeight / 2).r, 51);
}

// Sprite rows are stored from the top while At counts rows from the bottom. An upside-down picture
// would swap red with blue and green with white, and a mirrored one would swap left with right, so
// the four probes catch both.
TEST_F(InterfaceDraw, ASpriteShowsTheRightWayUpAndTintedByTheColour) {
    GameObject* canvas = MakePixelCanvas();
    Image* image = MakeImage(canvas->transform(), {40, 40, 160, 160}, Color::white());
    image->sprite = QuarterSprite();
    Render("sprite_quarters");
    // Each quarter is 80 pixels wide on screen and each probe lies 20 pixels in from the outer
    // corner, far from the seams where filtering could mix colours.
    const Pixel topLeft = At(60, 180), topRight = At(180, 180), bottomLeft = At(60, 60),
                bottomRight = At(180, 60);
    EXPECT_EQ(topLeft.r, 255);
    EXPECT_EQ(topLeft.g, 0);
    EXPECT_EQ(topRight.g, 255);
    EXPECT_EQ(topRight.r, 0);
    EXPECT_EQ(bottomLeft.b, 255);
    EXPECT_EQ(bottomLeft.r, 0);
    EXPECT_EQ(bottomRight.r, 255);
    EXPECT_EQ(bottomRight.b, 255);

    // The sprite stays as it is and the colour alone changes between the two frames, so the second
    // one shows that the image's alpha scales the sprite's own.
    image->color = {1, 1, 1, 0.5f};
    Render();
    EXPECT_NEAR(At(180, 60).g, 128, 2);  // half-transparent white over black
}

TEST_F(InterfaceDraw, SlicedImagesKeepTheirCornersAtNativeSize) {
    // An 8 x 8 picture whose 2-pixel corners are transparent, with 2-pixel borders.
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 8;
    sprite->border = {2, 2, 2, 2};
    // Every pixel keeps white in its colour bytes and the corners lose their alpha alone. A corner
    // can thus look dark on screen only if the sprite's alpha is respected.
    auto pixels = std::make_shared<std::vector<uint8_t>>(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x < 2 || x >= 6) && (y < 2 || y >= 6))
                (*pixels)[static_cast<size_t>((y * 8 + x) * 4 + 3)] = 0;
    sprite->pixels = std::move(pixels);

    GameObject* canvas = MakePixelCanvas();
    Image* sliced = MakeImage(canvas->transform(), {20, 20, 100, 100}, Color::white());
    // Both images share one sprite and one size, so any difference between them comes from the
    // image type.
    sliced->sprite = sprite;
    sliced->type = ImageType::Sliced;
    Image* simple = MakeImage(canvas->transform(), {150, 20, 100, 100}, Color::white());
    simple->sprite = sprite;
    Render("sliced_vs_simple");
    // 10 pixels in from a corner: inside the sliced image's body, still in the stretched
    // image's transparent corner (25 pixels there).
    EXPECT_GT(At(30, 30).r, 240);
    EXPECT_LT(At(160, 30).r, 20);
    EXPECT_LT(At(20, 20).r, 60);  // the sliced image's own corner stays transparent
    EXPECT_GT(At(70, 70).r, 240);

    // With 2-pixel borders the centre cell spans 22 to 118 on both axes. Point (70, 70) falls in
    // it and must go dark, while column 21 belongs to the left border strip and must stay.
    sliced->fillCenter = false;
    Render();
    EXPECT_LT(At(70, 70).r, 20);
    EXPECT_GT(At(21, 70).r, 240);  // the left border still drawn
}

TEST_F(InterfaceDraw, AFillAmountOfAHalfFillsHalfTheRect) {
    struct Case {
        const char* name;
        FillMethod method;
        // The side an origin means depends on the method: 0 is the left for a horizontal fill and
        // the bottom for a vertical one.
        int origin;
        bool clockwise;
        Vector2 filledPoint, emptyPoint;  // fractions of the rect
    };
    // A clockwise sweep from the bottom passes the left side first, so half a turn fills the left
    // half; the anticlockwise case mirrors it. The quarter sweep from the bottom-left starts at
    // the left edge, so its half is the triangle above the diagonal.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {"vertical from the top", FillMethod::Vertical, 1, true, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {"radial 360 from the bottom, clockwise",
         FillMethod::Radial360,
         0,
         true,
         {0.25f, 0.5f},
         {0.75f, 0.5f}},
        {"radial 360 from the bottom, anticlockwise",
         FillMethod::Radial360,
         0,
         false,
         {0.75f, 0.5f},
         {0.25f, 0.5f}},
        {"radial 180 from the bottom, clockwise", FillMethod::Radial180, 0, true, {0.2f, 0.6f}, {0.8f, 0.6f}},
        {"radial 90 from the bottom-left, clockwise",
         FillMethod::Radial90,
         0,
         true,
         {0.2f, 0.8f},
         {0.8f, 0.2f}},
    };
    GameObject* canvas = MakePixelCanvas();
    const Rect r{35, 140, 200, 200};
    Image* image = MakeImage(canvas->transform(), r, {1, 0.5f, 0, 1});
    image->type = ImageType::Filled;
    image->fillAmount = 0.5f;
    // The loop variable has to stay a reference: the frame's name takes the case's index from its
    // address within the array, which a copy would not have.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        Render(std::string("fill_") + std::to_string(&c - cases));
        const int filled = CountDiffering(35, 140, 235, 340, kBlack);
        // Half of the rect is 20000 pixels. The allowance of 400 is two pixels for each of the 200
        // rows, enough for partly covered pixels along a slanted edge.
        EXPECT_NEAR(filled, 200 * 200 / 2, 200 * 2);
        // Fractions become screen pixels by scaling into the rect: {0.25, 0.5} gives 35 + 50 = 85
        // and 140 + 100 = 240. The image's red is full and the background's is zero, so the red
        // channel alone tells filled from empty.
        EXPECT_EQ(At(static_cast<int>(r.x + c.filledPoint.x * r.width),
                     static_cast<int>(r.y + c.filledPoint.y * r.height))
                      .r,
                  255);
        EXPECT_EQ(At(static_cast<int>(r.x + c.emptyPoint.x * r.width),
                     static_cast<int>(r.y + c.emptyPoint.y * r.height))
                      .r,
                  0);
    }
    // An empty fill must leave no sliver behind, so the whole screen is counted. The method is
    // still the one of the last case, a 90 degree radial fill.
    image->fillAmount = 0;
    Render();
    EXPECT_EQ(CountDiffering(0, 0, kWidth, kHeight, kBlack), 0);
}

TEST_F(InterfaceDraw, TextDrawsInsideItsRectAndNowhereElse) {
    GameObject* canvas = MakePixelCanvas();
    auto* text = MakeRect("Label", canvas->transform(), {20, 200, 230, 60})->AddComponent<Text>();
    text->text = "Hello, TapDrive";
    text->fontSize = 28;
    text->alignment = TextAlignment::Center;
    Render("text_centre");
    const int inside = CountDiffering(20, 200, 250, 260, kBlack);
    // Without this lower bound a frame with no text at all would pass the two comparisons that
    // follow.
    EXPECT_GT(inside, 300);
    // Equal counts for the rect and the whole screen mean that no ink lies outside the rect.
    EXPECT_EQ(CountDiffering(0, 0, kWidth, kHeight, kBlack), inside);
    // Centred: as much ink left of the middle as right of it, give or take a letter.
    const int left = CountDiffering(20, 200, 135, 260, kBlack),
              right = CountDiffering(135, 200, 250, 260, kBlack);
    EXPECT_NEAR(left, right, inside / 4);
}

// The label covers columns 10 to 259 and rows 100 to 399, much more than the word needs. Each case
// names a smaller box at the expected side, and all the ink on the screen has to fall inside it.
TEST_F(InterfaceDraw, TextAlignmentPlacesTheInkOnItsSide) {
    GameObject* canvas = MakePixelCanvas();
    auto* text = MakeRect("Label", canvas->transform(), {10, 100, 250, 300})->AddComponent<Text>();
    text->text = "Cash";
    text->fontSize = 30;
    struct Case {
        TextAlignment alignment;
        Rect inked;  // the part of the rect holding all the ink
    };
    // The first two boxes are half the label's width and 70 pixels tall, in opposite corners. The
    // centred one spans the full width, so it tests the vertical placement: the middle hundred
    // rows.
    for (const Case c : {Case{TextAlignment::TopLeft, {10, 330, 125, 70}},
                         Case{TextAlignment::BottomRight, {135, 100, 125, 70}},
                         Case{TextAlignment::Center, {10, 200, 250, 100}}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text->alignment = c.alignment;
        Render();
        const int all = CountDiffering(0, 0, kWidth, kHeight, kBlack);
        EXPECT_GT(all, 100);
        EXPECT_EQ(CountDiffering(static_cast<int>(c.inked.x), static_cast<int>(c.inked.y),
                                 static_cast<int>(c.inked.xMax()), static_cast<int>(c.inked.yMax()), kBlack),
                  all);
    }
}

// The renderer keeps each text's layout between frames: every change to what it is made from shows
// on the next frame.
TEST_F(InterfaceDraw, AChangedTextIsDrawnAsChanged) {
    // One label goes through four frames with one kind of change before each later one: content,
    // font size, then size and position together. Each count is compared with an earlier frame, so
    // a layout left over from that frame fails the check.
    GameObject* canvas = MakePixelCanvas();
    GameObject* label = MakeRect("Label", canvas->transform(), {10, 200, 250, 60});
    RectTransform* rect = label->rectTransform();
    auto* text = label->AddComponent<Text>();
    text->text = "I";
    text->fontSize = 30;
    text->alignment = TextAlignment::Left;
    Render();
    const int one = CountDiffering(0, 0, kWidth, kHeight, kBlack);
    EXPECT_GT(one, 10);
    text->text = "WWWW";
    Render();
    const int four = CountDiffering(0, 0, kWidth, kHeight, kBlack);
    // Four letters, each with more ink than the narrow first one, must exceed four times its
    // count.
    EXPECT_GT(four, one * 4);
    text->fontSize = 15;
    Render();
    // Halving the font size leaves about a quarter of the area. The limit of two thirds is loose
    // because thin strokes keep proportionally more edge pixels.
    EXPECT_LT(CountDiffering(0, 0, kWidth, kHeight, kBlack), four * 2 / 3);
    text->fontSize = 30;
    // The move takes the label to rows 300 to 359, so its old rows must be empty. Restoring the
    // size in the same step lets the ink be compared with the earlier count at 30.
    rect->anchoredPosition.y += 100;  // moved up: the ink leaves its old place
    Render();
    EXPECT_EQ(CountDiffering(10, 200, 260, 260, kBlack), 0);
    EXPECT_NEAR(CountDiffering(0, 0, kWidth, kHeight, kBlack), four, four / 20);
}

// The tags themselves must take no room: if their characters were drawn, they would push the
// letters away from the split at column 95, which is meant to fall in the gap between the two
// words.
TEST_F(InterfaceDraw, ColourTagsColourTheirCharacters) {
    GameObject* canvas = MakePixelCanvas();
    auto* text = MakeRect("Label", canvas->transform(), {10, 200, 250, 60})->AddComponent<Text>();
    text->text = "<color=#FF0000>RRRR</color> <color=#0000FF>BBBB</color>";
    text->fontSize = 30;
    text->alignment = TextAlignment::Left;
    Render("colour_tags");
    int redLeft = 0, blueLeft = 0, redRight = 0, blueRight = 0;
    for (int y = 200; y < 260; ++y) {
        for (int x = 10; x < 260; ++x) {
            const Pixel p = At(x, y);
            // The comma separates two constants, red and blue. Each needs one strong channel and
            // one weak one, so the black background and dim edge pixels count as neither.
            const bool red = p.r > 150 && p.b<60, blue = p.b> 150 && p.r < 60;
            (x < 95 ? redLeft : redRight) += red;
            (x < 95 ? blueLeft : blueRight) += blue;
        }
    }
    EXPECT_GT(redLeft, 100);
    EXPECT_EQ(blueLeft, 0);
    EXPECT_GT(blueRight, 100);
    EXPECT_EQ(redRight, 0);
}

// The face is white, so the tint of each state can be read straight from the pixel. A single frame
// after each change must already show the new tint in full.
TEST_F(InterfaceDraw, ButtonsShowThePressedAndDisabledTints) {
    GameObject* canvas = MakePixelCanvas();
    Image* face = MakeImage(canvas->transform(), {60, 200, 150, 80}, Color::white(), "PlayButton");
    auto* button = face->gameObject()->AddComponent<Button>();
    Render();
    EXPECT_EQ(At(135, 240).r, 255);

    // The press stays held until Release, so the frame drawn in between shows the pressed state.
    // If the press fails, the test ends here, as the pixel check would mean nothing.
    ASSERT_TRUE(UiAutomation::Press(face->gameObject()).ok());
    Render("button_pressed");
    EXPECT_NEAR(At(135, 240).r, 199, 2);  // pressed: 0.78
    UiAutomation::Release();

    button->interactable = false;
    Render("button_disabled");
    // The disabled tint also halves the alpha: 0.78 * 0.5 * 255 is about 99.5.
    EXPECT_NEAR(At(135, 240).r, 100, 3);  // 0.78 at half alpha over black
}

TEST_F(InterfaceDraw, AMaskClipsWhatLiesBelowItToItsRect) {
    GameObject* canvas = MakePixelCanvas();
    GameObject* viewport = MakeRect("Viewport", canvas->transform(), {50, 50, 100, 100});
    viewport->AddComponent<RectMask2D>();
    // The offset of -50 cancels the viewport's own position, so the content starts at the screen's
    // corner and would fill 270 x 300 pixels if nothing clipped it.
    GameObject* content = MakeRect("Content", viewport->transform(), {-50, -50, 300, 300});
    content->AddComponent<Image>()->color = Color::white();
    Render("mask");
    EXPECT_EQ(CountDiffering(0, 0, kWidth, kHeight, kBlack), 100 * 100);
    EXPECT_EQ(At(60, 60).r, 255);
    // Column 160 is inside the content but past the viewport's right edge at 150, so only the
    // clipping can keep it black.
    EXPECT_EQ(At(160, 60).r, 0);
}

TEST_F(InterfaceDraw, AToggleDrawsItsCheckMarkOnlyWhileOn) {
    GameObject* canvas = MakePixelCanvas();
    Image* box = MakeImage(canvas->transform(), {100, 100, 60, 60}, {0.3f, 0.3f, 0.3f, 1}, "Sound");
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* mark = MakeImage(box->transform(), {15, 15, 30, 30}, {0, 1, 0, 1}, "checkmark");
    toggle->graphic = mark;
    // The starting state is set explicitly, after the mark is attached, so the first frame doesn't
    // depend on the toggle's default.
    toggle->SetIsOnWithoutNotify(false);
    Render();
    // The probe is the centre of both the box and the mark. With the mark hidden it shows the
    // box's grey, 0.3 * 255 = 76.5.
    EXPECT_NEAR(At(130, 130).g, 77, 2);  // the box alone
    toggle->SetIsOn(true);
    Render("toggle_on");
    EXPECT_EQ(At(130, 130).g, 255);
}

// Two opaque images cover the same pixels, so the colour at the probe names the canvas drawn last.
// The red canvas is created first, and its sorting order alone moves it above the blue one and
// then below it.
TEST_F(InterfaceDraw, LaterCanvasesAndHigherSortOrdersDrawOnTop) {
    GameObject* back = MakePixelCanvas();
    back->GetComponent<Canvas>()->sortingOrder = 5;
    GameObject* front = MakePixelCanvas();
    MakeImage(back->transform(), {50, 50, 100, 100}, {1, 0, 0, 1});
    MakeImage(front->transform(), {50, 50, 100, 100}, {0, 0, 1, 1});
    Render();
    EXPECT_EQ(At(100, 100).r, 255);  // sorting order 5 over 0
    back->GetComponent<Canvas>()->sortingOrder = -1;
    Render();
    EXPECT_EQ(At(100, 100).b, 255);
}

TEST_F(InterfaceDraw, SizeTagsDrawLargerLettersOnTheSameBaseline) {
    GameObject* canvas = MakePixelCanvas();
    auto* text = MakeRect("Label", canvas->transform(), {10, 200, 250, 100})->AddComponent<Text>();
    text->text = "<size=64>H</size>H";
    text->fontSize = 24;
    text->alignment = TextAlignment::Left;
    Render("size_tag");
    // The ink's rows in the big letter's column and in the small one's.
    auto rows = [&](int x0, int x1, int& low, int& high) {
        // Both limits start beyond the scanned rows. If no pixel is bright enough, high stays -1
        // and the ASSERT_GE checks below stop the test before the heights are compared.
        low = kHeight;
        high = -1;
        for (int y = 200; y < 300; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y).r > 128) {
                    low = std::min(low, y);
                    high = std::max(high, y);
                }
    };
    int bigLow = 0, bigHigh = 0, smallLow = 0, smallHigh = 0;
    // The big letter's advance tells where the small one begins. The scans end two pixels before
    // that column and start again one pixel after it, so neither picks up the other's ink.
    const float bigAdvance = TextMetrics::Advance('H', 64, false, nullptr);
    rows(10, 10 + static_cast<int>(bigAdvance) - 2, bigLow, bigHigh);
    rows(10 + static_cast<int>(bigAdvance) + 1, 10 + static_cast<int>(bigAdvance) + 20, smallLow, smallHigh);
    ASSERT_GE(bigHigh, 0);
    ASSERT_GE(smallHigh, 0);
    // A capital is about 0.73 of its size tall: 47 and 17 pixels.
    EXPECT_NEAR(bigHigh - bigLow + 1, 0.73f * 64, 4);
    EXPECT_NEAR(smallHigh - smallLow + 1, 0.73f * 24, 3);
    EXPECT_NEAR(bigLow, smallLow, 1);  // both stand on the line's baseline
}

// The large single letter puts a solid stem across the screen's middle column, so one column of
// pixels is enough to follow the gradient from top to bottom.
TEST_F(InterfaceDraw, AColourGradientPresetShadesTheLettersFromTopToBottom) {
    GameObject* canvas = MakePixelCanvas();
    auto* text = MakeRect("Great", canvas->transform(), {10, 150, 250, 200})->AddComponent<Text>();
    text->text = "I";
    text->fontSize = 180;
    text->alignment = TextAlignment::Center;
    auto preset = std::make_shared<TextGradientPreset>();
    preset->gradient = ColorGradient::Vertical({1, 0, 0, 1}, {0, 0, 1, 1});
    text->colorGradientPreset = preset;
    Render("gradient_text");
    // Red fades as blue grows, so their sum stays high along the whole stem and marks its rows,
    // whatever the mix.
    int low = kHeight, high = -1;
    for (int y = 150; y < 350; ++y)
        if (At(kWidth / 2, y).r + At(kWidth / 2, y).b > 200) {
            low = std::min(low, y);
            high = std::max(high, y);
        }
    // This also catches a missing letter, for which high - low would be -1 - 480. It leaves ample
    // room for the probes, which step three pixels inwards to avoid the blended end rows.
    ASSERT_GT(high - low, 60);
    const Pixel top = At(kWidth / 2, high - 3), bottom = At(kWidth / 2, low + 3);
    EXPECT_GT(top.r, top.b + 100);
    EXPECT_GT(bottom.b, bottom.r + 100);
}

TEST_F(InterfaceDraw, AFontAssetsOutlineRingsTheLettersInItsColour) {
    GameObject* canvas = MakePixelCanvas();
    auto* text = MakeRect("Title", canvas->transform(), {10, 200, 250, 80})->AddComponent<Text>();
    text->text = "WIN";
    text->fontSize = 60;
    text->alignment = TextAlignment::Center;
    // The same label is counted before and after the font is set, by a test passed in for each
    // colour. The limits in those tests leave out the greys and pinks of blended edges.
    auto count = [&](auto predicate) {
        int n = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 10; x < 260; ++x) n += predicate(At(x, y)) ? 1 : 0;
        return n;
    };
    const auto red = [](Pixel p) { return p.r > 180 && p.g < 80; };
    const auto white = [](Pixel p) { return p.r > 230 && p.g > 230; };
    Render();
    // White letters on black hold no red, so any red found later comes from the outline.
    EXPECT_EQ(count(red), 0);
    const int plainWhite = count(white);
    EXPECT_GT(plainWhite, 500);

    auto font = std::make_shared<FontAsset>();
    font->name = "Outlined";
    font->outlineWidth = 0.08f;
    font->outlineColor = {1, 0, 0, 1};
    text->font = font;
    Render("text_outline");
    EXPECT_GT(count(red), 300);
    // The ring may cover part of the letters' edges, so half of the former white is enough.
    EXPECT_GT(count(white), plainWhite / 2);  // the fill stays white inside the ring
}

// The canvas still measures in screen pixels, so the rect {50, 100, 80, 60} has to land on columns
// 100 to 259 and rows 200 to 319 of the doubled framebuffer.
TEST_F(InterfaceDraw, AFramebufferLargerThanTheScreenDrawsTheInterfaceScaledUp) {
    GameObject* canvas = MakePixelCanvas();
    MakeImage(canvas->transform(), {50, 100, 80, 60}, {0, 1, 0, 1});
    // A high-density window: two pixels per screen point.
    app::InstallOffscreenRenderer(renderer_, kWidth * 2, kHeight * 2);
    // The fixture's Render reads back kWidth x kHeight pixels, so this test runs the frame and
    // reads the larger picture itself.
    world_.RunFrames(1);
    const std::vector<uint8_t> big = renderer_.ReadPixels(kWidth * 2, kHeight * 2);
    // Twice the width, twice the height and four bytes per pixel make 16 bytes for each screen
    // pixel.
    ASSERT_EQ(big.size(), static_cast<size_t>(kWidth * kHeight * 16));
    auto green = [&](int x, int y) {
        // The same flip as in At, with doubled dimensions: the data starts with the top row and y
        // counts from the bottom. The final + 1 picks the green byte.
        return big[(static_cast<size_t>(kHeight * 2 - 1 - y) * kWidth * 2 + x) * 4 + 1];
    };
    EXPECT_EQ(green(102, 202), 255);
    EXPECT_EQ(green(258, 318), 255);
    EXPECT_EQ(green(262, 318), 0);
    EXPECT_EQ(green(98, 202), 0);
}

}  // namespace
}  // namespace td::testing_gl
