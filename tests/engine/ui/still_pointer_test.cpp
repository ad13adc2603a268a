// A pointer that rests while the interface changes under it: the next frame's hover sees every
// kind of change (an element shown, made, moved, hidden, clipped, reordered, destroyed), with the
// mouse resting and with a finger held down, and frames where nothing changes find the same hover
// without collecting the interface again.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace td {
namespace {

// The point lies inside the 200 x 200 base and the 100 x 100 boxes made at the origin, but outside
// anything shrunk to 20 x 20 there. Many cases depend on those sizes.
constexpr Vector2 kPointer{50, 50};

// Declared early because the two types need each other: the fixture is parameterised on the case,
// and the case's steps take the fixture.
struct StillPointerCase;

class StillPointerTest : public test::UiTest,
                         public ::testing::WithParamInterface<std::tuple<StillPointerCase, bool>> {
public:
    using UiTest::Box;
    // Public, like Box above, because the steps are lambdas outside the class and reach the
    // fixture only through its public members.
    td::Canvas* RootCanvas() const { return canvas; }
    GameObject* base = nullptr;   // under the pointer at the start
    GameObject* extra = nullptr;  // an element of the case's own
    GameObject* other = nullptr;  // a second root canvas's object, when the case has one

    // Keeps the new object in other, so that the change step can find the canvas its set-up step
    // made.
    GameObject* OtherCanvas() {
        other = GameObject::CreateUI("Other");
        other->AddComponent<Canvas>();
        return other;
    }
    // The hovered object as the pointer's own record has it ("" for none).
    static std::string Hovered() {
        // The mouse and the held finger are both read as pointer 0. Having no record and having
        // nothing under the pointer both give "", which is also what the cases that destroy the
        // hovered element expect.
        const PointerEventData* data = EventSystem::current()->GetPointerData(0);
        GameObject* go = data ? data->pointerEnter.get() : nullptr;
        return go ? go->name : "";
    }
};

using Step = std::function<void(StillPointerTest&)>;

// setUp may be null when the base element is enough, but change is called without a check and has
// to be given.
struct StillPointerCase {
    const char* name;
    Step setUp;  // after "base" is made
    const char* hoveredBefore;
    Step change;
    const char* hoveredAfter;
};

TEST_P(StillPointerTest, TheNextFrameHoversWhatIsThereNow) {
    const auto& [c, fingerHeld] = GetParam();
    base = Box("base", 0, 0, 200, 200);
    if (c.setUp) c.setUp(*this);
    // The press is never released, so the finger stays down for the rest of the test. The mouse
    // variant sends one move, and neither sends any input after that.
    if (fingerHeld)
        InputFeed::PointerPressed(kPointer);
    else
        InputFeed::PointerMoved(kPointer);
    world.RunFrames(1);
    // Stops here if the starting hover is wrong, since the change would then prove nothing.
    ASSERT_EQ(Hovered(), c.hoveredBefore);

    const UiSystem& ui = UiSystem::Get();
    // Read after the first frame, so the collecting that found the first hover is not counted. The
    // three idle frames must leave the number as it is.
    const int64_t collected = ui.targetCollectionCount();
    world.RunFrames(3);
    EXPECT_EQ(ui.targetCollectionCount(), collected) << "still frames over an unchanged interface";
    EXPECT_EQ(Hovered(), c.hoveredBefore);

    // No pointer event comes with the change, so a new hover can only come from the system
    // noticing the change itself.
    c.change(*this);
    world.RunFrames(1);
    EXPECT_EQ(Hovered(), c.hoveredAfter) << "in the first frame after the change";
    // The second frame catches a hover that is right once and then falls back.
    world.RunFrames(1);
    EXPECT_EQ(Hovered(), c.hoveredAfter) << "and in the next";
}

Image* ImageOf(GameObject* go) {
    return go->GetComponent<Image>();
}

// Among siblings the later one lies on top, so a Box made after base covers it. Several cases rely
// on this order for their starting hover, and others change it.
const StillPointerCase kCases[] = {
    // Elements that appear.
    {"ShownOverIt", [](StillPointerTest& t) { (t.extra = t.Box("over", 0, 0, 100, 100))->SetActive(false); },
     "base", [](StillPointerTest& t) { t.extra->SetActive(true); }, "over"},
    {"MadeOverIt", nullptr, "base", [](StillPointerTest& t) { t.Box("made", 25, 25, 50, 50); }, "made"},
    {"CopiedOverIt", [](StillPointerTest& t) { (t.extra = t.Box("over", 0, 0, 100, 100))->SetActive(false); },
     "base",
     [](StillPointerTest& t) {
         // The source is inactive, so the copy has to be activated as well. The new name tells it
         // apart from the original, which stays hidden.
         GameObject* copy = Instantiate(t.extra, t.base->transform()->parent());
         copy->name = "copy";
         copy->SetActive(true);
     },
     "copy"},
    {"GraphicAddedOverIt",
     [](StillPointerTest& t) {
         t.extra = t.Box("bare", 0, 0, 100, 100);
         // The Image has to be gone before the first frame; without a graphic the element cannot
         // be hit and base is hovered through it.
         DestroyImmediate(ImageOf(t.extra));
     },
     "base", [](StillPointerTest& t) { t.extra->AddComponent<Image>(); }, "bare"},
    {"GraphicEnabledOverIt",
     [](StillPointerTest& t) { ImageOf(t.extra = t.Box("over", 0, 0, 100, 100))->SetEnabled(false); }, "base",
     [](StillPointerTest& t) { ImageOf(t.extra)->SetEnabled(true); }, "over"},
    {"MovedUnderIt", [](StillPointerTest& t) { t.extra = t.Box("mover", 300, 300, 100, 100); }, "base",
     [](StillPointerTest& t) {
         t.extra->rectTransform()->anchoredPosition = {0, 0};
     },
     "mover"},
    {"TurnedUnderIt",
     [](StillPointerTest& t) {
         t.extra = t.Box("bar", 0, 0, 300, 20);
         t.extra->rectTransform()->pivot = {0.5f, 0.5f};
         // Centred on (50, 150), the flat bar spans y 140..160 and misses the pointer. After the
         // quarter turn it spans x 40..60 and y 0..300, which takes the pointer in.
         t.extra->rectTransform()->anchoredPosition = {50, 150};
     },
     "base",
     [](StillPointerTest& t) {
         t.extra->rectTransform()->SetLocalEulerAngles({0, 0, 90});
     },
     "bar"},
    {"ReparentedOverIt",
     [](StillPointerTest& t) {
         t.extra = t.Box("far", 0, 0, 100, 100);
         t.extra->transform()->SetParent(nullptr, false);  // no canvas above it
     },
     "base", [](StillPointerTest& t) { t.extra->transform()->SetParent(t.base->transform(), false); }, "far"},
    {"RaisedOverIt",
     [](StillPointerTest& t) {
         t.extra = t.Box("under", 0, 0, 100, 100);
         // Base is raised first so that it hides the newer box; the change then puts that box back
         // on top.
         t.base->transform()->SetAsLastSibling();
     },
     "base", [](StillPointerTest& t) { t.extra->transform()->SetAsLastSibling(); }, "under"},
    {"CanvasSortedOverIt",
     [](StillPointerTest& t) {
         t.Box("top", 0, 0, 100, 100, t.OtherCanvas()->transform());
         // -1 sorts the second canvas below the root canvas, so its box starts out hidden behind
         // base.
         t.other->GetComponent<Canvas>()->sortingOrder = -1;
     },
     "base", [](StillPointerTest& t) { t.other->GetComponent<Canvas>()->sortingOrder = 1; }, "top"},
    {"CanvasEnabledOverIt",
     [](StillPointerTest& t) {
         t.Box("top", 0, 0, 100, 100, t.OtherCanvas()->transform());
         t.other->GetComponent<Canvas>()->SetEnabled(false);
     },
     "base", [](StillPointerTest& t) { t.other->GetComponent<Canvas>()->SetEnabled(true); }, "top"},
    {"NestedCanvasSortedOverIt",
     [](StillPointerTest& t) {
         t.extra = t.Box("panel", 0, 0, 100, 100, t.base->transform());
         t.Box("sibling", 0, 0, 100, 100, t.base->transform());
         // The order has no effect until overrideSorting is set, so the sibling made after the
         // panel wins at first.
         t.extra->AddComponent<Canvas>()->sortingOrder = 1;
     },
     "sibling", [](StillPointerTest& t) { t.extra->GetComponent<Canvas>()->overrideSorting = true; },
     "panel"},

    // Elements that go.
    {"MovedAway", nullptr, "base",
     [](StillPointerTest& t) {
         t.base->rectTransform()->anchoredPosition = {300, 300};
     },
     ""},
    {"ShrunkAway", nullptr, "base",
     [](StillPointerTest& t) {
         // Base now covers only 0..20 on each axis, which leaves the pointer outside it.
         t.base->rectTransform()->sizeDelta = {20, 20};
     },
     ""},
    {"CanvasDisabled", nullptr, "base", [](StillPointerTest& t) { t.RootCanvas()->SetEnabled(false); }, ""},
    {"GraphicDisabled", nullptr, "base", [](StillPointerTest& t) { ImageOf(t.base)->SetEnabled(false); }, ""},
    {"RaycastTargetOff", nullptr, "base", [](StillPointerTest& t) { ImageOf(t.base)->raycastTarget = false; },
     ""},
    {"Deactivated", nullptr, "base", [](StillPointerTest& t) { t.base->SetActive(false); }, ""},
    {"ParentDeactivated",
     [](StillPointerTest& t) { t.extra = t.Box("child", 0, 0, 100, 100, t.base->transform()); }, "child",
     [](StillPointerTest& t) { t.base->SetActive(false); }, ""},
    {"DestroyedNow", nullptr, "base", [](StillPointerTest& t) { DestroyImmediate(t.base); }, ""},
    {"Destroyed", nullptr, "base", [](StillPointerTest& t) { Destroy(t.base); }, ""},
    {"GraphicDestroyed", nullptr, "base", [](StillPointerTest& t) { DestroyImmediate(ImageOf(t.base)); }, ""},
    {"LoweredUnder", [](StillPointerTest& t) { t.extra = t.Box("under", 0, 0, 100, 100); }, "under",
     [](StillPointerTest& t) { t.extra->transform()->SetAsFirstSibling(); }, "base"},
    {"ClippedByAMask",
     [](StillPointerTest& t) {
         t.base->AddComponent<RectMask2D>();
         t.extra = t.Box("item", 0, 0, 100, 100, t.base->transform());
     },
     "item",
     [](StillPointerTest& t) {
         // The item keeps its own size and still reaches the pointer; only the shrunk mask takes
         // it away. Base is too small to be hit in its place.
         t.base->rectTransform()->sizeDelta = {20, 20};
     },
     ""},
    {"MaskEnabled",
     [](StillPointerTest& t) {
         // Base must not be a target, and its mask starts disabled, so the item can be hit where
         // it sticks out of the 20 x 20 parent. Enabling the mask cuts off that part.
         ImageOf(t.base)->raycastTarget = false;
         t.base->AddComponent<RectMask2D>()->SetEnabled(false);
         t.base->rectTransform()->sizeDelta = {20, 20};
         t.extra = t.Box("item", 0, 0, 100, 100, t.base->transform());
     },
     "item", [](StillPointerTest& t) { t.base->GetComponent<RectMask2D>()->SetEnabled(true); }, ""},
    {"NestedMaskMoved",
     [](StillPointerTest& t) {
         t.base->AddComponent<RectMask2D>();
         GameObject* inner = t.Box("inner", 0, 0, 100, 100, t.base->transform());
         inner->AddComponent<RectMask2D>();
         // The inner box takes no hits itself, so once the item is clipped the hover falls through
         // to base.
         ImageOf(inner)->raycastTarget = false;
         t.extra = t.Box("item", 0, 0, 100, 100, inner->transform());
     },
     "item",
     [](StillPointerTest& t) {
         // Shrinks the inner mask, reached as the item's parent. The outer mask on base still
         // contains the pointer, so only the nested clip has changed.
         t.extra->transform()->parent()->gameObject()->rectTransform()->sizeDelta = {20, 20};
     },
     "base"},
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<StillPointerCase, bool>>& info) {
    // Both variants share the case's name, and Google Test needs unique parameter names made of
    // letters, digits and underscores, so the suffix tells them apart.
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) ? "_FingerHeld" : "_MouseResting");
}

// Combine pairs every case with both values of the flag, so a case added to the table runs with
// the mouse and with the finger.
INSTANTIATE_TEST_SUITE_P(Changes, StillPointerTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()), CaseName);

}  // namespace
}  // namespace td
