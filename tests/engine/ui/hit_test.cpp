// Which element the pointer hits: draw order, canvases, raycast targets, masks, hover.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace td {
namespace {

using test::UiTest;

std::string TopAt(Vector2 p) {
    const auto hits = EventSystem::current()->RaycastAll(p);
    return hits.empty() ? "<none>" : hits.front().gameObject->name;
}

TEST_F(UiTest, LaterSiblingsAndChildrenAreOnTop) {
    GameObject* a = Box("a", 0, 0, 200, 200);
    Box("b", 100, 100, 200, 200);  // overlaps a's upper right quarter, drawn after it
    // Created after b, yet its place comes from the hierarchy: it belongs to a, so it moves in
    // front of b when a does.
    Box("a-child", 150, 0, 50, 50, a->transform());
    EXPECT_EQ(TopAt({50, 50}), "a");
    EXPECT_EQ(TopAt({150, 150}), "b");
    EXPECT_EQ(TopAt({160, 10}), "a-child");
    EXPECT_EQ(TopAt({250, 250}), "b");
    EXPECT_EQ(TopAt({500, 500}), "<none>");

    a->transform()->SetAsLastSibling();  // a (and its child) now drawn over b
    EXPECT_EQ(TopAt({150, 150}), "a");
    const auto hits = EventSystem::current()->RaycastAll({160, 160});
    // The child ends at y = 50, so at (160, 160) only a and b overlap. A greater depth means
    // nearer to the front.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "a");
    EXPECT_EQ(hits[1].gameObject->name, "b");
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

// Each switch is turned back on before the next is tried, so every "under" has one cause.
TEST_F(UiTest, RaycastTargetOffInactiveAndDisabledGraphicsLetThePointerThrough) {
    Box("under", 0, 0, 100, 100);
    GameObject* over = Box("over", 0, 0, 100, 100);
    EXPECT_EQ(TopAt({50, 50}), "over");
    over->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(TopAt({50, 50}), "under");
    over->GetComponent<Image>()->raycastTarget = true;
    over->GetComponent<Image>()->color = Color::clear();
    EXPECT_EQ(TopAt({50, 50}), "over") << "a clear graphic still catches the pointer";
    over->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(TopAt({50, 50}), "under");
    over->GetComponent<Image>()->SetEnabled(true);
    over->SetActive(false);
    EXPECT_EQ(TopAt({50, 50}), "under");
}

TEST_F(UiTest, CanvasesSortByOrderThenHierarchy) {
    GameObject* second = GameObject::CreateUI("Second");
    Canvas* secondCanvas = second->AddComponent<Canvas>();
    Box("low", 0, 0, 100, 100);
    Box("high", 0, 0, 100, 100, second->transform());
    EXPECT_EQ(TopAt({50, 50}), "high") << "equal orders: the later canvas is on top";
    canvas->sortingOrder = 5;
    EXPECT_EQ(TopAt({50, 50}), "low");
    secondCanvas->SetEnabled(false);
    // At -5 the first canvas would lose to the second if that one still counted, so "low" on top
    // can only come from the second being disabled.
    canvas->sortingOrder = -5;
    EXPECT_EQ(TopAt({50, 50}), "low") << "a disabled canvas shows and catches nothing";
    // The image itself is enabled and its object active; the canvas above decides whether it is
    // drawn.
    EXPECT_FALSE(second->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->IsDrawn());
}

TEST_F(UiTest, NestedCanvasesJoinTheirParentUnlessTheyOverrideSorting) {
    GameObject* panel = Box("panel", 0, 0, 300, 300);
    Canvas* nested = panel->AddComponent<Canvas>();
    Box("inner", 0, 0, 100, 100, panel->transform());
    Box("sibling", 0, 0, 100, 100);  // after the panel: on top of it
    // Without overrideSorting the nested canvas keeps its place among the siblings, so the box
    // added after the panel covers it and its children.
    EXPECT_EQ(TopAt({50, 50}), "sibling");
    nested->overrideSorting = true;
    nested->sortingOrder = 1;
    EXPECT_EQ(TopAt({50, 50}), "inner");
    EXPECT_EQ(TopAt({200, 200}), "panel");
    nested->SetEnabled(false);
    EXPECT_EQ(TopAt({50, 50}), "sibling");
    // The sibling ends at 100, so with the panel hidden there is nothing left at (200, 200).
    EXPECT_EQ(TopAt({200, 200}), "<none>") << "the nested canvas hides its own object too";
    canvas->SetEnabled(false);
    nested->SetEnabled(true);
    EXPECT_EQ(TopAt({50, 50}), "<none>") << "a disabled canvas hides nested ones";
}

TEST_F(UiTest, RectMaskClipsHits) {
    GameObject* view = Box("view", 0, 0, 100, 100);
    view->AddComponent<RectMask2D>();
    // The view no longer catches the pointer but still clips and is still drawn, which is why the
    // draw list below holds two items.
    view->GetComponent<Image>()->raycastTarget = false;
    Box("item", 50, 50, 200, 200, view->transform());
    EXPECT_EQ(TopAt({75, 75}), "item");
    // The item covers 50 to 250 both ways, so (150, 150) is inside it; only the mask, which ends
    // at 100, keeps it from being hit.
    EXPECT_EQ(TopAt({150, 150}), "<none>") << "outside the mask the item cannot be hit";
    const auto items = Canvas::CollectDrawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[1].clipped);
    EXPECT_EQ(items[1].clipRect, (Rect{0, 0, 100, 100}));
}

TEST_F(UiTest, RotatedElementsAreHitByTheirQuad) {
    GameObject* bar = Box("bar", 0, 0, 200, 20);
    RectTransform* rt = bar->rectTransform();
    // With the pivot in the middle the bar turns about (300, 300). It covers x 200 to 400 and y
    // 290 to 310 at first, and the two ranges change places after the quarter turn, so (380, 300)
    // falls outside and (300, 380) inside.
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {300, 300};
    EXPECT_EQ(TopAt({380, 300}), "bar");
    rt->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(TopAt({380, 300}), "<none>");
    EXPECT_EQ(TopAt({300, 380}), "bar");
}

TEST_F(UiTest, PointerOverInterfaceFollowsThePointer) {
    Box("button", 0, 0, 100, 100);
    EventSystem* es = EventSystem::current();
    EXPECT_FALSE(es->IsPointerOverGameObject()) << "no pointer yet";
    InputFeed::PointerMoved({50, 50});
    world.RunFrames(1);
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_EQ(es->GetHoveredObject()->name, "button");
    // The press comes with no move before it, so the hover has to follow the position of the press
    // as well.
    InputFeed::PointerPressed({500, 500});
    world.RunFrames(1);
    EXPECT_FALSE(es->IsPointerOverGameObject()) << "a press over the game view";
    InputFeed::PointerReleased({500, 500});
    InputFeed::PointerPressed({20, 20});
    world.RunFrames(1);
    EXPECT_TRUE(es->IsPointerOverGameObject());
    InputFeed::PointerReleased({20, 20});
    world.RunFrames(1);
    EXPECT_TRUE(es->IsPointerOverGameObject()) << "the primary pointer keeps hovering after a release";

    // A second finger leaves everything when it lifts.
    InputFeed::PointerPressed({30, 30}, 2);
    world.RunFrames(1);
    // Hover is kept for each pointer id; without an argument the question is about the primary
    // pointer.
    EXPECT_TRUE(es->IsPointerOverGameObject(2));
    InputFeed::PointerReleased({30, 30}, 2);
    world.RunFrames(1);
    EXPECT_FALSE(es->IsPointerOverGameObject(2));
}

TEST_F(UiTest, HoverNoticesInterfaceThatAppearsUnderAStillPointer) {
    GameObject* popup = Box("popup", 0, 0, 100, 100);
    popup->SetActive(false);
    InputFeed::PointerMoved({50, 50});
    world.RunFrames(1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    popup->SetActive(true);
    // No input is fed here: the frame alone checks again what lies under the resting pointer.
    world.RunFrames(1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // No frame follows this change, so the recorded hover is older than it; the query itself has
    // to notice that the object is inactive.
    popup->SetActive(false);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject())
        << "an inactive object is not under the pointer";
}

}  // namespace
}  // namespace td
