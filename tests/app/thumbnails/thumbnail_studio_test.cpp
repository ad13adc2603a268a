// tapdrive --render-thumbnails: every garage picture is rendered from the real models, with a
// transparent background around an opaque subject, and each slot shows its own item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/thumbnails/thumbnail_studio.h"
#include "content/config/car_catalogue_config.h"
#include "content/levels/car_models.h"
#include "content/levels/steering_wheels.h"
#include "engine/core/world.h"
#include "platform/rendering.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

// The open itself is not checked: an absent file reads as zero bytes, and the result of LoadImage,
// printed with the path, is what the test looks at. EXPECT does not end the test, so the caller
// gets a Texture2D either way.
Texture2D ReadPicture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D picture;
    EXPECT_TRUE(picture.LoadImage(bytes)) << file;
    return picture;
}

// Opaque pixels, and how many of them differ by more than a little between two pictures.
int Opaque(const Texture2D& t) {
    int n = 0;
    // Alpha is the last of a pixel's four bytes, hence the start at 3 and the step of 4. Values
    // from 251 to 255 count as opaque.
    for (size_t i = 3; i < t.pixels.size(); i += 4) n += t.pixels[i] > 250;
    return n;
}
// Adds up the red, green and blue distances of each pixel pair and counts the pair when the sum is
// above 60; alpha plays no part. Distances of 20, 20 and 20 make 60 and do not count, 20, 20 and
// 21 do. Pixels are paired by index up to the end of the shorter picture, so the result means
// something only for pictures of equal width.
int Differing(const Texture2D& a, const Texture2D& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4)
        n += std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                 std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
             60;
    return n;
}

TEST(ThumbnailStudio, RendersEveryGaragePictureFromTheModels) {
    TempDir out;
    // Everything below reads the written files, so a failed render ends the test here.
    ASSERT_EQ(thumbnails::RenderThumbnails(out.Str(), 64), 0);

    size_t cars = 0;
    size_t steers = 0;
    std::vector<int32_t> rewardCars;
    {
        // The expected counts come from the content loaders, so a new car or steering wheel raises
        // them without an edit here. The World lasts only for these loads.
        World world;
        cars = content::LoadCarModels().size();
        steers = content::LoadSteeringWheels().steers.size();
        rewardCars = content::LoadCarCatalogue()->FillRewardCars();  // the level-up cars are the same
    }
    size_t files = 0;
    // The iterator also yields directories; the bool adds 1 for a regular file and 0 otherwise.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.Path()))
        files += entry.is_regular_file();
    // An exact count also catches files too many. With 2 cars, 3 steering wheels and 1 reward car
    // it would be 40 + 3 + 1 + 3 = 47.
    EXPECT_EQ(files, cars * 20 + steers + 1 + rewardCars.size() * 3)
        << "per car 5 materials and 15 pictures; each steering wheel and the turbo; 3 per reward car";

    // A reward car in full colour, from the side, and as its silhouette: the full picture's shape
    // in one colour.
    ASSERT_FALSE(rewardCars.empty());
    // Reward folders carry the car's catalogue number, not its position in the list.
    const std::filesystem::path reward =
        out.Path() / "RewardCars" / ("Car" + std::to_string(rewardCars.front()));
    const Texture2D full = ReadPicture(reward / "Full.png");
    const Texture2D locked = ReadPicture(reward / "Locked.png");
    EXPECT_GT(full.width, 64) << "drawn large for the reward screens";
    EXPECT_GT(Opaque(full), full.width * full.height / 8);
    EXPECT_GT(Differing(full, ReadPicture(reward / "Classic.png")), full.width * full.height / 20)
        << "another view";
    // The loop below is bounded by the silhouette's size but indexes both pictures, so a mismatch
    // must stop the test.
    ASSERT_EQ(locked.pixels.size(), full.pixels.size());
    int shapeDiffers = 0, otherColours = 0;
    for (size_t i = 0; i + 3 < locked.pixels.size(); i += 4) {
        // Alpha has to match exactly, half-covered edge pixels included.
        shapeDiffers += locked.pixels[i + 3] != full.pixels[i + 3];
        if (locked.pixels[i + 3] > 0) {
            // The reference colour is that of the very first pixel, even when that pixel is
            // transparent, so the silhouette's colour must be stored there too.
            otherColours += locked.pixels[i] != locked.pixels[0] ||
                            locked.pixels[i + 1] != locked.pixels[1] ||
                            locked.pixels[i + 2] != locked.pixels[2];
        }
    }
    EXPECT_EQ(shapeDiffers, 0) << "the silhouette has the car's shape";
    EXPECT_EQ(otherColours, 0) << "in one colour";
    EXPECT_GT(Differing(full, locked), Opaque(full) / 2) << "and none of its colours";

    for (size_t id = 0; id < cars; ++id) {
        SCOPED_TRACE("car " + std::to_string(id));
        const std::filesystem::path car = out.Path() / "CarData" / ("Car" + std::to_string(id));
        const Texture2D red = ReadPicture(car / "Color/0.png");
        // The pixel positions and thresholds below are worked out for 64 by 64, so another size
        // ends the test.
        ASSERT_EQ(red.width, 64);
        ASSERT_EQ(red.height, 64);
        EXPECT_LT(red.GetPixel(0, 0).a, 0.02f) << "a transparent corner";
        EXPECT_GT(Opaque(red), 64 * 64 / 8) << "the car fills the picture";
        // 64 * 64 / 20 is 204 in whole numbers, so at least 205 pixels must change. The wheel and
        // spoiler checks ask for only 65.
        EXPECT_GT(Differing(red, ReadPicture(car / "Color/1.png")), 64 * 64 / 20)
            << "another colour paints the car";
        EXPECT_GT(Differing(ReadPicture(car / "Wheel/0.png"), ReadPicture(car / "Wheel/3.png")), 64)
            << "another wheel set";
        EXPECT_GT(Differing(ReadPicture(car / "Spoiler/0.png"), ReadPicture(car / "Spoiler/4.png")), 64)
            << "a spoiler on the tail";
        std::ifstream material(car / "Body/1.json");
        EXPECT_TRUE(material.good());
    }
    const Texture2D steer = ReadPicture(out.Path() / "SteerData/Steer0.png");
    // This point lies 12 pixels from the centre of the 64 pixel picture, which the next check
    // samples.
    EXPECT_LT(steer.GetPixel(32, 20).a, 0.02f) << "through the steering wheel between rim and hub";
    EXPECT_GT(steer.GetPixel(32, 32).a, 0.98f) << "the hub";
}

}  // namespace
}  // namespace td::test
