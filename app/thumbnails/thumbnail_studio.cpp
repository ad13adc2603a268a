/*
 * Renders pictures of the cars' colours, wheels and spoilers, the steering wheels and the reward
 * cars with an offscreen OpenGL renderer, and writes them as PNG files beside JSON documents of
 * the body paints. A Studio turns the scene into transparent RGBA pixels, and a Writer saves them
 * and counts the files. Each model is built, photographed and destroyed before the next, because a
 * shot shows whatever is in the world. The Studio needs a World first, must be opened before any
 * shot and is closed after the last. A failed write is remembered in the result, but the remaining
 * pictures are still made.
 */
#include "app/thumbnails/thumbnail_studio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/backend_wiring.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/hidden_context.h"
#include "backends/stb/png_write.h"
#include "content/config/car_catalogue_config.h"
#include "content/levels/car_models.h"
#include "content/levels/steering_wheels.h"
#include "content/ui/reward_cars.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/rendering.h"

namespace td::thumbnails {

namespace {

namespace fs = std::filesystem;
using content::CarModel;
using content::CarModelData;

// Each picture is drawn at twice its size and averaged down, for smooth edges.
constexpr int kSupersample = 2;
// The reward cars' pictures, shown large on the reward screens.
constexpr int kRewardPictureSize = 600;

// A lit, empty stage with one camera. Every shot is drawn twice, over black and over white: what
// the background shows through gives each pixel's coverage, so pictures come out transparent.
class Studio {
public:
    // The context is opened before the renderer is initialised, since OpenGL calls need one. On
    // failure it returns before any scene object is made, with the reason in error. The one sun
    // and the camera made here serve every later shot.
    bool Open(int size, std::string& error) {
        size_ = size;
        pixels_ = size * kSupersample;
        if (!context_.Open(pixels_, pixels_, error) || !renderer_.Init(error)) return false;
        app::InstallOffscreenRenderer(renderer_, pixels_, pixels_);  // each frame is drawn
        Screen::SetSize(pixels_, pixels_);
        RenderSettings::SetAmbientMode(AmbientMode::Flat);
        RenderSettings::SetAmbientSkyColor(Color{0.52f, 0.54f, 0.58f, 1.f});
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({48, -35, 0});
        auto* light = sun->AddComponent<Light>();
        light->type = LightType::Directional;
        light->intensity = 1.05f;
        RenderSettings::SetSun(light);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        camera_ = eye->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        camera_->fieldOfView = 30.f;
        camera_->nearClipPlane = 0.05f;
        camera_->farClipPlane = 100.f;
        return true;
    }

    // The renderer shuts down while its context is still open, because OpenGL objects can only be
    // released through a context.
    void Close() {
        RenderSystem::Current().SetBackend(nullptr);  // nothing draws with the renderer after this
        renderer_.Shutdown();
        context_.Close();
    }

    // A perspective shot of the sphere at `target` with `radius`, seen from `direction`.
    std::vector<uint8_t> Frame(Vector3 target, float radius, Vector3 direction) {
        camera_->orthographic = false;
        // The sine puts the sphere's outline on the edge of the view cone; a tangent would place
        // the camera too near and crop it. With a 30 degree field of view the distance is radius /
        // sin 15, about 3.86 times the radius.
        const float distance = radius / std::sin(camera_->fieldOfView * 0.5f * Mathf::Deg2Rad);
        Transform* t = camera_->transform();
        // The direction is normalised, so callers choose just its proportions and the radius alone
        // sets the size in the picture.
        t->SetPosition(target + direction.normalized() * distance);
        t->LookAt(target);
        return Shoot();
    }

    // A square orthographic shot of `halfSize` around `target`, looking along +z.
    std::vector<uint8_t> FaceOn(Vector3 target, float halfSize) {
        // Both kinds of shot set the projection themselves, so they can be taken in any order.
        camera_->orthographic = true;
        camera_->orthographicSize = halfSize;
        Transform* t = camera_->transform();
        // In an orthographic view the distance does not change the size. Six units back merely has
        // to keep the model between the clip planes at 0.05 and 100.
        t->SetPosition(target + Vector3{0, 0, -6});
        t->SetRotation(Quaternion::identity());
        return Shoot();
    }

private:
    std::vector<uint8_t> Draw(Color background) {
        camera_->backgroundColor = background;
        // Runs one whole frame of the world, so each picture takes two frames. The scene must look
        // the same in both, or the difference between them would be read as transparency.
        World::Current().RunFrames(1);
        return renderer_.ReadPixels(pixels_, pixels_);
    }

    // A red pixel half covered reads (0.5, 0, 0) over black and (1, 0.5, 0.5) over white. The
    // difference is 0.5 in each channel, so the coverage is 1 - 0.5, and dividing 0.5 by it gives
    // back full red.
    std::vector<uint8_t> Shoot() {
        const std::vector<uint8_t> black = Draw(Color::black());
        const std::vector<uint8_t> white = Draw(Color::white());
        std::vector<uint8_t> out(static_cast<size_t>(size_ * size_ * 4));
        // If the two readbacks differ in size or are too short, the result is a fully transparent
        // picture of the expected size, and no pixel is read out of bounds.
        if (black.size() != white.size() || black.size() < static_cast<size_t>(pixels_ * pixels_ * 4))
            return out;
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                // Over black a pixel is its colour times its coverage; over white the
                // uncovered share adds white.
                float premultiplied[3] = {0, 0, 0}, coverage = 0;
                for (int sy = 0; sy < kSupersample; ++sy) {
                    for (int sx = 0; sx < kSupersample; ++sx) {
                        // Finds the byte offset of one of the four drawn pixels behind this output
                        // pixel: at twice the size, output (3, 1) averages columns 6 and 7 of rows
                        // 2 and 3.
                        const size_t i =
                            (static_cast<size_t>(y * kSupersample + sy) * static_cast<size_t>(pixels_) +
                             static_cast<size_t>(x * kSupersample + sx)) *
                            4;
                        float shown = 0;
                        for (int c = 0; c < 3; ++c) {
                            premultiplied[c] += black[i + static_cast<size_t>(c)] / 255.f;
                            shown += (white[i + static_cast<size_t>(c)] - black[i + static_cast<size_t>(c)]) /
                                     255.f;
                        }
                        // The difference is averaged over the three channels, and the clamp
                        // absorbs small rounding errors and pixels that come out darker over
                        // white.
                        coverage += std::clamp(1.f - shown / 3.f, 0.f, 1.f);
                    }
                }
                const size_t o =
                    (static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x)) * 4;
                for (int c = 0; c < 3; ++c) {
                    // Both sums run over the same four pixels, so their ratio is the colour
                    // without any background in it. With two of four pixels covered in red, the
                    // sums are 2 and 2: the colour is full red and the alpha below is 2 / 4,
                    // stored as 128. Nearly empty pixels get black, which avoids dividing by about
                    // zero.
                    const float value = coverage > 1e-3f ? premultiplied[c] / coverage : 0.f;
                    out[o + static_cast<size_t>(c)] =
                        static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
                }
                out[o + 3] =
                    static_cast<uint8_t>(std::lround(coverage / (kSupersample * kSupersample) * 255.f));
            }
        }
        return out;
    }

    int size_ = 128, pixels_ = 256;
    gl::HiddenContext context_;
    gl::GlRenderer renderer_;
    Camera* camera_ = nullptr;
};

// Saves files under one root folder and counts those that succeed. The size is fixed for all its
// pictures, so it must match the size the Studio was opened with.
class Writer {
public:
    Writer(fs::path root, int size) : root_(std::move(root)), size_(size) {}

    // The path is relative to the root and has no extension. Missing folders are created first,
    // and an existing folder is not an error. A failure to create one skips the write, so the
    // logged message comes from the step that failed.
    bool Png(const std::string& path, const std::vector<uint8_t>& rgba) {
        const fs::path file = root_ / (path + ".png");
        std::string error;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec || !WritePng(file.string(), size_, size_, rgba, error)) {
            Log::Error("Thumbnails: cannot write ", file.string(), ": ", ec ? ec.message() : error);
            return false;
        }
        ++written_;
        return true;
    }

    // Here the path includes its extension. An existing file is replaced, and binary mode keeps
    // the line ends the same on every platform.
    bool Text(const std::string& path, const std::string& text) {
        const fs::path file = root_ / path;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the check brings out errors, such as a full disk, that would otherwise
        // appear only when the stream is destroyed.
        if (ec || !out.flush()) {
            Log::Error("Thumbnails: cannot write ", file.string());
            return false;
        }
        ++written_;
        return true;
    }

    int written() const { return written_; }

private:
    fs::path root_;
    int size_;
    int written_ = 0;
};

std::string HtmlColor(Color c) {
    // Seven characters and the terminating zero fill this exactly; the clamp below keeps each
    // channel to two hex digits.
    char text[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// A body colour as the material document the car catalogue loads.
std::string MaterialDocument(const Material& m) {
    char gloss[32];
    std::snprintf(gloss, sizeof gloss, "%.3g", m.GetFloat("_Glossiness", 0.5f));
    return "{\n  \"name\": \"" + m.name + "\",\n  \"shader\": \"Standard\",\n  \"color\": \"" +
           HtmlColor(m.color()) + "\",\n  \"floats\": {\"_Glossiness\": " + gloss + "}\n}\n";
}

// A slot past the end hides every object.
void ShowOnly(const std::vector<GameObject*>& objects, size_t slot) {
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->SetActive(i == slot);
}

// Builds the model once and changes its paint, wheels and spoilers between shots. Each change
// stays in place until the next one, so the order of the three loops decides what else is visible
// in a picture.
bool RenderCar(Studio& studio, Writer& out, const CarModelData& car) {
    const std::string folder = "CarData/Car" + std::to_string(car.id) + "/";
    CarModel model = content::BuildCarModel(car, nullptr);
    model.brakeLights->SetActive(false);
    bool ok = true;
    // Half the diagonal of the car's length, width and height is the radius of a sphere around
    // that box, so cars of any proportions fill their pictures about equally. The aim is a little
    // below mid-height.
    const Vector3 centre{0, car.height * 0.45f, 0};
    const float radius =
        0.5f * std::sqrt(car.length * car.length + car.width * car.width + car.height * car.height);
    for (int slot = 0; slot < content::kCarColorSlots; ++slot) {
        auto paint = content::CarColorMaterial(car, slot);
        // The write stands to the left of the && so that it still runs after an earlier failure;
        // the other way round, one failure would skip all the rest.
        ok = out.Text(folder + "Body/" + std::to_string(slot) + ".json", MaterialDocument(*paint)) && ok;
        // The paint is copied into the material the model already wears, so its parts need no new
        // assignment.
        model.bodyMaterial->CopyPropertiesFromMaterial(*paint);
        // Four fifths of the radius brings the camera closer than the full sphere needs, as a car
        // leaves much of that sphere empty.
        ok = out.Png(folder + "Color/" + std::to_string(slot),
                     studio.Frame(centre, radius * 0.8f, {-1.f, 0.62f, 1.15f})) &&
             ok;
    }
    // Puts the first colour back, so that the wheel and spoiler pictures do not show the last
    // paint of the loop above.
    model.bodyMaterial->CopyPropertiesFromMaterial(*content::CarColorMaterial(car, 0));
    // All sets are photographed at the first wheel's position, so that their pictures line up.
    const Vector3 wheel = model.wheels[0]->transform()->position();
    for (size_t set = 0; set < model.wheelSets.size(); ++set) {
        // Every set is visited each time, which hides the previous one. After the loop the last
        // set stays on and appears in the spoiler pictures too.
        for (size_t s = 0; s < model.wheelSets.size(); ++s)
            for (GameObject* w : model.wheelSets[s]) w->SetActive(s == set);
        ok = out.Png(folder + "Wheel/" + std::to_string(set),
                     studio.Frame(wheel, car.wheelRadius * 1.45f, {-1.f, 0.12f, 0.18f})) &&
             ok;
    }
    for (size_t slot = 0; slot < model.spoilers.size(); ++slot) {
        ShowOnly(model.spoilers, slot);
        // The view is from behind and above. It aims 0.15 above and 0.55 ahead of the mount, so
        // part of the car's body is in the picture with the spoiler.
        const Vector3 mount = model.spoilers[slot]->transform()->position();
        ok = out.Png(
                 folder + "Spoiler/" + std::to_string(slot),
                 studio.Frame(mount + Vector3{0, 0.15f, 0.55f}, car.width * 0.78f, {-0.75f, 0.7f, -1.2f})) &&
             ok;
    }
    // The model has to be gone at once: the next shot would otherwise draw this car together with
    // the next one.
    DestroyImmediate(model.root);
    return ok;
}

bool RenderSteer(Studio& studio, Writer& out, const content::SteeringWheelData& look,
                 const std::string& path) {
    GameObject* model = content::BuildSteeringWheelModel(look, nullptr);
    // The shot covers 2.32 units in each direction around the origin, at the same scale for every
    // wheel, so differences in size between them remain visible.
    const bool ok = out.Png(path, studio.FaceOn({0, 0, 0}, 1.16f));
    DestroyImmediate(model);
    return ok;
}

// The reward cars' pictures: the car in full colour from the front, the classic layout's view
// from its side, and the locked silhouette (the full picture's shape, one dark colour).
bool RenderRewardCar(Studio& studio, Writer& out, const CarModelData& car) {
    CarModel model = content::BuildCarModel(car, nullptr);
    model.brakeLights->SetActive(false);
    model.bodyMaterial->CopyPropertiesFromMaterial(*content::CarColorMaterial(car, 0));
    const Vector3 centre{0, car.height * 0.45f, 0};
    const float radius =
        0.5f * std::sqrt(car.length * car.length + car.width * car.width + car.height * car.height);
    // The full radius with 2% to spare keeps the entire car inside the picture, unlike the tighter
    // colour shots.
    const std::vector<uint8_t> full = studio.Frame(centre, radius * 1.02f, {-1.f, 0.5f, 1.2f});
    const std::vector<uint8_t> side = studio.Frame(centre, radius * 1.02f, {-1.f, 0.3f, -0.35f});
    std::vector<uint8_t> locked = full;
    // Only the three colour bytes are overwritten. The alpha is kept, so the silhouette has the
    // same smooth edges as the full picture.
    for (size_t i = 0; i + 3 < locked.size(); i += 4) {
        locked[i] = 64;
        locked[i + 1] = 74;
        locked[i + 2] = 118;
    }
    bool ok = out.Png(content::RewardCarPicturePath(car.id, "Full"), full);
    ok = out.Png(content::RewardCarPicturePath(car.id, "Classic"), side) && ok;
    ok = out.Png(content::RewardCarPicturePath(car.id, "Locked"), locked) && ok;
    DestroyImmediate(model.root);
    return ok;
}

// In a world of their own, at their own size: the reward screens show them large.
bool RenderRewardPictures(const std::string& outputDir, const std::vector<CarModelData>& cars) {
    const auto catalogue = content::LoadCarCatalogue();
    if (!catalogue || catalogue->empty()) return false;
    std::vector<int32_t> ids = catalogue->FillRewardCars();
    // Cars that serve as both kinds of reward are drawn once: 3, 5 followed by 5, 9 gives 3, 5, 9.
    for (int32_t id : catalogue->LevelRewardCars()) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    // Declared before the Studio, so it is destroyed after it, also on the early return.
    World world(World::Options{false});
    Studio studio;
    std::string error;
    if (!studio.Open(kRewardPictureSize, error)) {
        Log::Error("Thumbnails: no OpenGL context for the reward pictures: ", error);
        return false;
    }
    Writer out(outputDir, kRewardPictureSize);
    bool ok = true;
    for (int32_t id : ids) {
        const auto car =
            std::find_if(cars.begin(), cars.end(), [id](const CarModelData& c) { return c.id == id; });
        // A reward car without a model makes the whole run fail, but the other cars still get
        // their pictures.
        if (car == cars.end()) {
            Log::Error("Thumbnails: reward car ", id, " has no model");
            ok = false;
            continue;
        }
        ok = RenderRewardCar(studio, out, *car) && ok;
    }
    studio.Close();
    Log::Info("Thumbnails: ", out.written(), " reward pictures written under ", outputDir);
    return ok;
}

}  // namespace

// Returns 0 only if every file was written, and 1 if the models or steering wheels are missing, no
// context can be opened or any single picture fails.
int RenderThumbnails(const std::string& outputDir, int size) {
    World world(World::Options{false});
    const std::vector<CarModelData> cars = content::LoadCarModels();
    const content::SteeringWheelCatalogue steers = content::LoadSteeringWheels();
    // Checked before the context is opened, so missing content is found without a display.
    if (cars.empty() || steers.steers.empty()) return 1;
    Studio studio;
    std::string error;
    if (!studio.Open(size, error)) {
        Log::Error("Thumbnails: no OpenGL context: ", error,
                   " (without a display, run through tests/gl_run.sh)");
        return 1;
    }
    Writer out(outputDir, size);
    bool ok = true;
    for (const CarModelData& car : cars) ok = RenderCar(studio, out, car) && ok;
    for (const content::SteeringWheelData& steer : steers.steers)
        ok = RenderSteer(studio, out, steer, content::SteeringWheelPicturePath(steer.id)) && ok;
    ok = RenderSteer(studio, out, steers.turbo, content::TurboSteeringWheelPicturePath()) && ok;
    // The first Studio is closed before the reward pictures, which open another with its own
    // context and size.
    studio.Close();
    Log::Info("Thumbnails: ", out.written(), " files written under ", outputDir);
    // Runs even when earlier pictures failed, and its result is added to theirs.
    ok = RenderRewardPictures(outputDir, cars) && ok;
    return ok ? 0 : 1;
}

}  // namespace td::thumbnails
