// The game in its window: it boots to the menu over the level, a click pushed into the window on
// the steering control starts the level, and the drawn frames show the sky, the ground, the car
// and the interface where they belong.
#include "tests/app/desktop/desktop_game_support.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/desktop/window_system.h"
#include "backends/gl/gl_renderer.h"
#include "backends/stb/png_write.h"
#include "content/ui/ui_kit.h"
#include "engine/ui/ui_system.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/vehicle.h"

namespace td::test {
namespace {

// A point of the steering control a player can press: the topmost thing the pointer hits there
// is the control or a part of it (the centre first, then rings of points around it). False,
// naming what covers it in `blocker`, when there is none.
bool PressablePoint(const GameObject* control, Vector2& point, std::string& blocker) {
    const Rect r = RectTransformUtility::WorldCornersToScreenRect(control->rectTransform());
    for (const float radius : {0.f, 0.2f, 0.35f}) {
        for (int step = 0; step < (radius == 0 ? 1 : 12); ++step) {
            const float a = Mathf::Deg2Rad * 30.f * static_cast<float>(step);
            const Vector2 p{r.center().x + std::cos(a) * radius * r.width,
                            r.center().y + std::sin(a) * radius * r.height};
            const std::vector<RaycastResult> hits = EventSystem::current()->RaycastAll(p);
            if (hits.empty()) continue;
            const GameObject* top = hits.front().gameObject.get();
            if (top && top->transform()->IsChildOf(control->transform())) {
                point = p;
                return true;
            }
            if (top && blocker.empty()) blocker = UiAutomation::PathOf(top);
        }
    }
    return false;
}

// Frames until the menu shows over the level and the steering control can be pressed; its point.
std::optional<Vector2> RunToPressableSteering(DesktopGameTest& test) {
    Vector2 point;
    std::string blocker;
    const bool ready = test.RunUntil(
        [&] {
            blocker.clear();
            GamePlay* play = GamePlay::instance.get();
            GameObject* menu = UiAutomation::Find("ui_MainMenu");
            return play && play->steeringBtn && play->steeringBtn->gameObject()->activeInHierarchy() &&
                   menu && menu->activeInHierarchy() && GameManager::instance &&
                   GameManager::instance->gameState == GameManager::GameStates::Ready &&
                   PressablePoint(play->steeringBtn->gameObject(), point, blocker);
        },
        30);
    if (!ready) {
        ADD_FAILURE() << "the menu with a pressable steering control never showed"
                      << (blocker.empty() ? "" : " (covered by " + blocker + ")");
        return std::nullopt;
    }
    return point;
}

TEST_F(DesktopGameTest, AClickOnTheSteeringControlStartsTheLevel) {
    std::string error;
    window = sdl::SdlWindow::Open({}, error);
    ASSERT_NE(window, nullptr) << error;
    desktop::AttachWindow(world, window.get(), nullptr);
    const std::optional<Vector2> pressable = RunToPressableSteering(*this);
    ASSERT_TRUE(pressable);
    const Vector2 steering = *pressable;
    PushMouse(*window, steering, true);
    world.RunFrames(2);
    EXPECT_EQ(GameManager::instance->gameState, GameManager::GameStates::Running);
    PushMouse(*window, steering, false);
    world.RunFrames(1);
    desktop::AttachWindow(world, nullptr, nullptr);
}

// The same view drawn once more, outside the frame loop, with some behaviours switched off for
// that draw (and back on after it).
Frame DrawHiding(World& world, const std::vector<Behaviour*>& hide) {
    std::vector<Behaviour*> switched;
    for (Behaviour* b : hide) {
        if (b->enabled()) {
            b->SetEnabled(false);
            switched.push_back(b);
        }
    }
    gl::GlRenderer* renderer = world.System<desktop::WindowPresenter>().renderer;
    Frame frame;
    frame.width = Screen::width();
    frame.height = Screen::height();
    world.System<RenderSystem>().Render();  // the render step alone: the list built and drawn
    frame.rgba = renderer->ReadPixels(frame.width, frame.height);
    for (Behaviour* b : switched) b->SetEnabled(true);
    return frame;
}

// The view with nothing in it: every renderer, canvas and particle effect off. What stays is the sky.
Frame SkyOnly(World& world) {
    std::vector<Behaviour*> all;
    for (Renderer* r : FindObjectsOfType<Renderer>()) all.push_back(r);
    for (Canvas* c : FindObjectsOfType<Canvas>()) all.push_back(c);
    for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>()) all.push_back(p);
    return DrawHiding(world, all);
}

// What a frame must show: the sky above the horizon, the ground (the course) below it, the car
// standing on it, and an opaque interface image in its own colour.
class FrameCheck {
public:
    FrameCheck(World& world, const Frame& frame) : world_(world), frame_(frame), sky_(SkyOnly(world)) {}

    void ExpectSceneAndInterface(const char* when) {
        SCOPED_TRACE(when);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        GamePlay* play = GamePlay::instance.get();
        ASSERT_NE(play, nullptr);
        GameObject* car = play->activeCar ? play->activeCar->gameObject() : nullptr;
        ASSERT_NE(car, nullptr) << "no active car";

        // The car: the middle of its drawn bounds.
        Bounds carBounds;
        bool any = false;
        for (Renderer* r : car->GetComponentsInChildren<Renderer>()) {
            if (!r->RenderMesh()) continue;
            if (!any)
                carBounds = r->bounds();
            else
                carBounds.Encapsulate(r->bounds());
            any = true;
        }
        ASSERT_TRUE(any) << "the car draws nothing";
        const Vector3 carScreen = camera->WorldToScreenPoint(carBounds.center);
        const Vector2 carPoint{carScreen.x, carScreen.y};
        ASSERT_GT(carScreen.z, 0) << "the car is behind the camera";
        ASSERT_TRUE(frame_.Contains(carPoint)) << "the car is off screen";
        ASSERT_FALSE(CoveredByInterface(carPoint)) << "the interface covers the car";

        // The ground: the first point on the car's level, 3 to 15 m ahead of it, that is on
        // screen and free of the interface.
        Vector2 groundPoint{-1, -1};
        for (float ahead = 3; ahead <= 15 && !frame_.Contains(groundPoint); ahead += 1) {
            const Vector3 world = carBounds.center +
                                  car->transform()->forward() * (carBounds.extents.z + ahead) -
                                  Vector3(0, carBounds.extents.y, 0);
            const Vector3 screen = camera->WorldToScreenPoint(world);
            const Vector2 p{screen.x, screen.y};
            if (screen.z > 0 && frame_.Contains(p) && !CoveredByInterface(p)) groundPoint = p;
        }
        ASSERT_TRUE(frame_.Contains(groundPoint)) << "the road ahead of the car is off screen or covered";

        EXPECT_GT(Distance(frame_.Around(groundPoint, 2), sky_.Around(groundPoint, 2)), 0.05f)
            << "no ground is drawn ahead of the car";
        // Drawn once more without the car, the picture changes where the car stands.
        std::vector<Behaviour*> carParts;
        for (Renderer* r : car->GetComponentsInChildren<Renderer>()) carParts.push_back(r);
        const Frame withoutCar = DrawHiding(world_, carParts);
        EXPECT_GT(Distance(frame_.Around(carPoint, 2), withoutCar.Around(carPoint, 2)), 0.1f)
            << "the car is not drawn where it stands";

        // The sky: over a grid of points the interface leaves free, points above the horizon
        // show it somewhere (it may be seen only past the scenery, so they are looked at every
        // 6 pixels), and points of the course below the horizon near the car never do.
        int skyAbove = 0, above = 0, skyBelow = 0, below = 0;
        for (float y = 3; y < static_cast<float>(frame_.height); y += 6) {
            for (float x = 3; x < static_cast<float>(frame_.width); x += 6) {
                const Vector2 p{x, y};
                const Ray ray = camera->ScreenPointToRay({x, y, 0});
                const bool aboveHorizon = ray.direction.y > 0.01f;
                const bool coarse = static_cast<int>(x) % 12 == 3 && static_cast<int>(y) % 12 == 3;
                if ((!aboveHorizon && !coarse) || CoveredByInterface(p)) continue;
                const bool isSky = Distance(frame_.At(p), sky_.At(p)) < 0.03f;
                if (aboveHorizon) {
                    ++above;
                    skyAbove += isSky ? 1 : 0;
                } else if (ray.direction.y < -0.05f && y < carPoint.y) {
                    ++below;
                    skyBelow += isSky ? 1 : 0;
                }
            }
        }
        EXPECT_GT(above, 0) << "the interface covers everything above the horizon";
        EXPECT_GT(skyAbove, 0) << "no sky above the horizon (" << above << " points looked at)";
        EXPECT_GT(below, 20);
        EXPECT_LT(skyBelow * 5, below) << skyBelow << " of " << below << " points of the course show the sky";

        ExpectAnOpaqueImageInItsColour();
    }

    // The largest opaque interface image is drawn in its own colour where nothing covers it.
    void ExpectAnOpaqueImageInItsColour() {
        const std::vector<UiDrawItem> items = Canvas::CollectDrawList();
        int checked = 0;
        for (size_t i = 0; i < items.size() && checked < 1; ++i) {
            const UiDrawItem& item = items[i];
            const auto* image = dynamic_cast<const Image*>(item.graphic);
            if (!image || item.color.a < 0.999f || image->type == ImageType::Filled) continue;
            if (image->sprite && image->sprite->border == Vector4())
                continue;  // a picture: its colours are its own
            const Vector3 lo = item.corners[0], hi = item.corners[2];
            if (hi.x - lo.x < 40 || hi.y - lo.y < 40) continue;
            // A point inside, clear of the rounded corners, that no later item covers.
            for (const float fx : {0.1f, 0.9f, 0.5f}) {
                const Vector2 p{lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * 0.5f};
                if (!frame_.Contains(p)) continue;
                bool covered = false;
                for (size_t j = i + 1; j < items.size() && !covered; ++j) {
                    const Vector3 a = items[j].corners[0], b = items[j].corners[2];
                    covered =
                        items[j].color.a > 0.02f && p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y;
                }
                if (covered) continue;
                const Color drawn = frame_.At(p);
                EXPECT_LT(Distance(drawn, item.color), 0.1f)
                    << "the image of " << item.graphic->gameObject()->name << " at (" << p.x << ", " << p.y
                    << ")";
                ++checked;
                break;
            }
        }
        EXPECT_EQ(checked, 1) << "no opaque interface image to look at";
    }

private:
    World& world_;
    const Frame& frame_;
    const Frame sky_;
};

TEST_F(DesktopGameTest, TheMenuAndALevelInPlayAreDrawnWhereTheyBelong) {
    std::string error;
    app = OpenDrawingWindow(world, error);
    ASSERT_NE(app, nullptr) << error;
    const std::optional<Vector2> pressable = RunToPressableSteering(*this);
    ASSERT_TRUE(pressable);
    world.RunFrames(2);
    Frame menu = LastFrame();
    ASSERT_EQ(menu.width, 540);
    ASSERT_EQ(menu.height, 960);
    std::string writeError;
    EXPECT_TRUE(
        WritePng(::testing::TempDir() + "tapdrive-menu.png", menu.width, menu.height, menu.rgba, writeError));
    FrameCheck(world, menu).ExpectSceneAndInterface("the menu");

    // Hold the steering control: the level runs and the car drives off.
    const Vector2 steering = *pressable;
    PushMouse(app->window(), steering, true);
    world.RunFrames(90);
    ASSERT_EQ(GameManager::instance->gameState, GameManager::GameStates::Running);
    Frame play = LastFrame();
    EXPECT_TRUE(WritePng(::testing::TempDir() + "tapdrive-level.png", play.width, play.height, play.rgba,
                         writeError));
    FrameCheck(world, play).ExpectSceneAndInterface("the level in play");
    EXPECT_GT(Distance(play.Around({270, 480}, 20), menu.Around({270, 480}, 20)) +
                  Distance(play.Around({270, 200}, 20), menu.Around({270, 200}, 20)),
              0.01f)
        << "the picture did not change while the car drove";
    PushMouse(app->window(), steering, false);
    world.RunFrames(1);
}

// The rate prompt's five stars are drawn as stars: gold at their middle, the card's colour at the
// corners of their boxes (they were drawn as gold squares).
TEST_F(DesktopGameTest, TheRatePromptsStarsAreDrawnAsStars) {
    std::string error;
    app = OpenDrawingWindow(world, error);
    ASSERT_NE(app, nullptr) << error;
    ASSERT_TRUE(RunToPressableSteering(*this));
    GameObject* prompt = UiAutomation::Find("rateUsPanel");
    ASSERT_NE(prompt, nullptr);
    prompt->SetActive(true);
    world.RunFrames(60);  // past the card's pop-in
    const Frame frame = LastFrame();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject* star = UiAutomation::Find("rateUsPanel/Card/Star" + std::to_string(i));
        ASSERT_NE(star, nullptr);
        const Rect box = RectTransformUtility::WorldCornersToScreenRect(star->rectTransform());
        const Color middle = frame.Around(box.center(), 1);
        const Color corner =
            frame.Around({box.xMin() + 0.12f * box.width, box.yMax() - 0.12f * box.height}, 1);
        EXPECT_LT(Distance(middle, content::ui::Palette::Gold), 0.15f) << "the star's middle is not gold";
        EXPECT_GT(Distance(corner, content::ui::Palette::Gold), 0.3f)
            << "the star's box is filled to its corner";
    }
}

// What a drawn frame of the game costs in lists: the canvases laid out once (the input step's
// hit tests, the animation and the drawing share it), one draw list of the scene with the
// interface in it, built by the render step and drawn by the window's renderer, nothing built
// twice. Over the menu and a level in play.
TEST_F(DesktopGameTest, EachDrawnFrameLaysOutAndBuildsItsListsOnce) {
    std::string error;
    app = OpenDrawingWindow(world, error);
    ASSERT_NE(app, nullptr) << error;
    const std::optional<Vector2> pressable = RunToPressableSteering(*this);
    ASSERT_TRUE(pressable);
    const UiSystem& ui = world.System<UiSystem>();
    const RenderSystem& render = world.System<RenderSystem>();
    auto expectOncePerFrame = [&](const char* when) {
        SCOPED_TRACE(when);
        constexpr int kFrames = 30;
        const int64_t layouts = ui.layoutCount(), interfaceLists = ui.drawListCount();
        const int64_t drawLists = render.drawListCount(), drawn = app->renderer().framesDrawn();
        world.RunFrames(kFrames);
        EXPECT_EQ(ui.layoutCount() - layouts, kFrames) << "canvas layouts";
        EXPECT_EQ(ui.drawListCount() - interfaceLists, kFrames) << "interface lists";
        EXPECT_EQ(render.drawListCount() - drawLists, kFrames) << "draw lists";
        EXPECT_EQ(app->renderer().framesDrawn() - drawn, kFrames) << "frames drawn";
    };
    expectOncePerFrame("the menu");
    PushMouse(app->window(), *pressable, true);
    world.RunFrames(10);
    ASSERT_EQ(GameManager::instance->gameState, GameManager::GameStates::Running);
    expectOncePerFrame("a level in play, the finger held");
    PushMouse(app->window(), *pressable, false);
    world.RunFrames(1);
}

// The whole game from boot in a fresh World, drawn until `seconds` of game time.
Frame RunAndShoot(double seconds, const std::string& file) {
    Frame frame;
    Services::Reset();
    Services::InstallHeadlessDefaults();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    {
        World world{World::Options{false}};
        sounds::RegisterGameSounds();
        content::RegisterContent();
        SceneManager::LoadScene(0);
        std::string error;
        auto app = OpenDrawingWindow(world, error);
        EXPECT_NE(app, nullptr) << error;
        if (!app) return frame;
        EXPECT_TRUE(app->RunUntilGameTime(seconds, error)) << error;
        if (seconds > 0) {
            EXPECT_NEAR(Time::time(), seconds, 1e-5);  // at 0: the first drawn frame
        }
        frame.rgba = app->LastFrame(frame.width, frame.height);
        if (!file.empty()) {
            EXPECT_TRUE(app->WriteScreenshot(file, error)) << error;
        }
    }
    PlayerPrefs::Install(nullptr);
    Services::Reset();
    return frame;
}

// The first picture is the boot splash, not an empty black frame.
TEST(DesktopScreenshot, TheFirstFrameShowsTheSplash) {
    const Frame first = RunAndShoot(0, "");
    ASSERT_EQ(first.rgba.size(), 540u * 960u * 4u);
    const Color middle = first.Around({270, 480}, 3);
    EXPECT_GT(middle.r + middle.g + middle.b, 0.2f) << "black";
}

TEST(DesktopScreenshot, TheFrameAtAGameTimeIsTheSameEveryRun) {
    const std::string file = ::testing::TempDir() + "tapdrive-shot.png";
    const Frame first = RunAndShoot(1.5, file);
    ASSERT_EQ(first.rgba.size(), 540u * 960u * 4u);
    // A PNG file begins with its signature.
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(signature[0], 0x89);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');

    const Frame second = RunAndShoot(1.5, "");
    EXPECT_TRUE(second.rgba == first.rgba) << "two runs drew different frames at 1.5 s";
}

}  // namespace
}  // namespace td::test
