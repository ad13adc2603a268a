// The shapes interface images are cut into: filled parts cover their fraction of the rect,
// nine-slice borders keep their size and shrink together when the rect is too small.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/gl/ui_image_geometry.h"
#include "engine/core/world.h"

namespace td::gl {
namespace {

float Area(const std::vector<ImageVertex>& v) {
    float sum = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

TEST(ImageGeometry, FilledImagesCoverTheirFillAmountOfTheRect) {
    World world;
    auto* image = GameObject::CreateUI("Fill")->AddComponent<Image>();
    image->type = ImageType::Filled;
    const Rect rect{-60, -40, 120, 80};
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                              FillMethod::Radial180, FillMethod::Radial360}) {
        for (int origin = 0; origin < 4; ++origin) {
            for (bool clockwise : {true, false}) {
                for (float amount : {0.f, 0.1f, 0.37f, 0.5f, 0.8f, 1.f}) {
                    SCOPED_TRACE(testing::Message() << static_cast<int>(method) << " origin " << origin
                                                    << " cw " << clockwise << " amount " << amount);
                    image->fillMethod = method;
                    image->fillOrigin = origin;
                    image->fillClockwise = clockwise;
                    image->fillAmount = amount;
                    std::vector<ImageVertex> v;
                    BuildImageGeometry(*image, rect, v);
                    if (method == FillMethod::Radial90 || method == FillMethod::Radial180 ||
                        method == FillMethod::Radial360) {
                        // A radial fill sweeps an angle (in the rect's unit square): its share of the
                        // area is exactly the amount at the ends and at a half; the next test checks
                        // that it grows in between.
                        if (amount == 0.f || amount == 1.f || amount == 0.5f) {
                            EXPECT_NEAR(Area(v), amount * rect.width * rect.height, 1.f);
                        }
                    } else {
                        EXPECT_NEAR(Area(v), amount * rect.width * rect.height, 0.5f);
                    }
                    for (const ImageVertex& p : v) {
                        EXPECT_GE(p.position.x, rect.xMin() - 1e-3f);
                        EXPECT_LE(p.position.x, rect.xMax() + 1e-3f);
                        EXPECT_GE(p.position.y, rect.yMin() - 1e-3f);
                        EXPECT_LE(p.position.y, rect.yMax() + 1e-3f);
                    }
                }
            }
        }
    }
}

TEST(ImageGeometry, RadialFillsGrowWithTheAmount) {
    World world;
    auto* image = GameObject::CreateUI("Fill")->AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    float previous = -1;
    for (int step = 0; step <= 20; ++step) {
        image->fillAmount = static_cast<float>(step) / 20.f;
        std::vector<ImageVertex> v;
        BuildImageGeometry(*image, {0, 0, 100, 100}, v);
        EXPECT_GT(Area(v), previous);
        previous = Area(v);
    }
}

TEST(ImageGeometry, NineSliceBordersKeepTheirSizeAndShrinkTogetherInASmallRect) {
    World world;
    auto* image = GameObject::CreateUI("Panel")->AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 64;
    sprite->border = {30, 30, 30, 30};
    image->sprite = sprite;
    image->type = ImageType::Sliced;

    auto xs = [&](Rect rect) {
        std::vector<ImageVertex> v;
        BuildImageGeometry(*image, rect, v);
        std::vector<float> out;
        for (const ImageVertex& p : v) out.push_back(p.position.x);
        std::sort(out.begin(), out.end());
        out.erase(
            std::unique(out.begin(), out.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }),
            out.end());
        return out;
    };
    EXPECT_EQ(xs({0, 0, 300, 100}), (std::vector<float>{0, 30, 270, 300}));
    // 40 wide: the two 30-unit borders become 20 each and the middle column vanishes.
    EXPECT_EQ(xs({0, 0, 40, 100}), (std::vector<float>{0, 20, 40}));
}

TEST(ImageGeometry, TiledImagesRepeatThePictureAtNativeSizeAndAspectKeepingImagesFitInside) {
    World world;
    auto* image = GameObject::CreateUI("Pattern")->AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 8;
    sprite->height = 4;
    image->sprite = sprite;

    image->type = ImageType::Tiled;
    std::vector<ImageVertex> v;
    BuildImageGeometry(*image, {0, 0, 20, 10}, v);
    EXPECT_EQ(v.size(), 3u * 3u * 6u);  // 3 x 3 tiles, the last row and column cut short
    EXPECT_NEAR(Area(v), 200.f, 1e-3f);
    float maxU = 0;
    for (const ImageVertex& p : v) maxU = std::max(maxU, p.uv.x);
    EXPECT_NEAR(maxU, 1.f, 1e-5f);

    image->type = ImageType::Simple;
    image->preserveAspect = true;
    v.clear();
    BuildImageGeometry(*image, {-50, -50, 100, 100}, v);  // a 2:1 picture in a square
    EXPECT_NEAR(Area(v), 100.f * 50.f, 1e-3f);
    for (const ImageVertex& p : v) {
        EXPECT_NEAR(std::fabs(p.position.x), 50.f, 1e-3f);
        EXPECT_NEAR(std::fabs(p.position.y), 25.f, 1e-3f);  // centred on the middle pivot
    }
}

}  // namespace
}  // namespace td::gl
