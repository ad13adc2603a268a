// Finding and tapping interface objects by name, with the reasons a tap cannot happen.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace td {
namespace {

using test::UiTest;

// Drives lookups and simulated taps against a small scene: a dialogue holding a button, whose
// label lets the pointer pass. Tap takes a name, a path or an object and answers at once with a
// status, but the press it feeds takes effect in the next RunFrames. So the tests read the result
// first, then run a frame and check the reject count. Later tests reshape the hierarchy and ask
// Find again without running a frame in between.
class AutomationTest : public UiTest {
protected:
    AutomationTest() {
        GameObject* dialog = Box("CompleteDialogue", 200, 200, 600, 600);
        Button* reject = Box("rejectButton", 250, 250, 200, 100, dialog->transform())->AddComponent<Button>();
        reject->onClick.AddListener([this] { ++rejects; });
        Box("label", 10, 10, 50, 50, reject->transform())->GetComponent<Image>()->raycastTarget = false;
    }
    int rejects = 0;
};

TEST_F(AutomationTest, TapRunsTheRealPointerPath) {
    const UiActionResult r = UiAutomation::Tap("rejectButton");
    ASSERT_TRUE(r.ok()) << r.message;
    // The tap lands in the middle of the button: 200 + 250 + 200/2 = 550 across and 200 + 250 +
    // 100/2 = 500 up, as a child's position counts from its parent's corner.
    EXPECT_EQ(r.screenPosition, (Vector2{550, 500}));
    EXPECT_EQ(rejects, 0) << "the tap is latched at the next input step";
    world.RunFrames(1);
    EXPECT_EQ(rejects, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));

    ASSERT_TRUE(UiAutomation::Tap("CompleteDialogue/rejectButton").ok());
    // Both taps are queued before a single frame runs and neither swallows the other, so the count
    // goes from 1 to 3.
    ASSERT_TRUE(UiAutomation::Tap("/Canvas/CompleteDialogue/rejectButton").ok());
    world.RunFrames(1);
    EXPECT_EQ(rejects, 3);
}

TEST_F(AutomationTest, PressHoldsUntilRelease) {
    Button* reject = UiAutomation::Find("rejectButton")->GetComponent<Button>();
    ASSERT_TRUE(UiAutomation::Press(reject->gameObject()).ok());
    world.RunFrames(3);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(reject->isPointerDown());
    UiAutomation::Release();
    world.RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(rejects, 1);
}

TEST_F(AutomationTest, ReleaseLiftsTheFingerWhereItWasLastPut) {
    Button* reject = UiAutomation::Find("rejectButton")->GetComponent<Button>();
    // (10, 10) lies outside the dialogue, whose corner is at (200, 200), so the button never gets
    // the press.
    InputFeed::PointerPressed({10, 10});
    world.RunFrames(1);
    InputFeed::PointerMoved({550, 500});  // slides onto the button: no click, it was pressed elsewhere
    // Release takes no position: it uses the last one fed, even though no frame has run since the
    // move.
    UiAutomation::Release();
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{550, 500, 0}));
    EXPECT_EQ(rejects, 0);
    EXPECT_FALSE(reject->isPointerDown());
}

// Each step sets up one obstacle and clears it where it would mask the next. The overlay and the
// dialogue keep raycastTarget off once their steps are done, so the steps after them depend on
// this order.
TEST_F(AutomationTest, ReportsWhyATapCannotHappen) {
    GameObject* reject = UiAutomation::Find("rejectButton");
    GameObject* dialog = UiAutomation::Find("CompleteDialogue");

    EXPECT_EQ(UiAutomation::Tap("noSuchButton").status, UiActionStatus::NotFound);
    EXPECT_EQ(UiAutomation::Tap("Elsewhere/rejectButton").status, UiActionStatus::NotFound);

    dialog->SetActive(false);
    UiActionResult r = UiAutomation::Tap("rejectButton");
    EXPECT_EQ(r.status, UiActionStatus::Inactive);
    // The button's own active flag is still set; the message names the ancestor that is switched
    // off.
    EXPECT_NE(r.message.find("Canvas/CompleteDialogue is inactive"), std::string::npos) << r.message;
    EXPECT_EQ(UiAutomation::Find("rejectButton"), reject) << "inactive objects are found too";
    dialog->SetActive(true);

    reject->GetComponent<Button>()->interactable = false;
    EXPECT_EQ(UiAutomation::Tap(reject).status, UiActionStatus::NotInteractable);
    EXPECT_EQ(UiAutomation::Tap("label").status, UiActionStatus::NotInteractable)
        << "the button above the label";
    reject->GetComponent<Button>()->interactable = true;

    // Added last, the overlay is drawn over the dialogue and covers the tap point (550, 500).
    GameObject* overlay = Box("loading", 0, 0, 1080, 1920);
    r = UiAutomation::Tap(reject);
    EXPECT_EQ(r.status, UiActionStatus::Covered);
    EXPECT_EQ(r.blocker.get(), overlay);
    EXPECT_NE(r.message.find("covered by Canvas/loading"), std::string::npos) << r.message;
    overlay->GetComponent<Image>()->raycastTarget = false;

    // The button can no longer catch the pointer at (550, 500), but the dialogue spans 200 to 800
    // both ways and takes it. Once that is off as well, nothing at all is hit there, which is
    // NoTarget and not Covered.
    reject->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiAutomation::Tap(reject).status, UiActionStatus::Covered)
        << "the dialogue behind it catches the tap";
    dialog->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiAutomation::Tap(reject).status, UiActionStatus::NoTarget);
    reject->GetComponent<Image>()->raycastTarget = true;

    // The objects stay active and only the canvas component is off, hence Hidden and not Inactive.
    canvas->SetEnabled(false);
    EXPECT_EQ(UiAutomation::Tap(reject).status, UiActionStatus::Hidden);
    canvas->SetEnabled(true);

    reject->rectTransform()->anchoredPosition = {5000, 250};
    EXPECT_EQ(UiAutomation::Tap(reject).status, UiActionStatus::OffScreen);

    // The first is no interface object at all; the second is one, but has no canvas above it.
    EXPECT_EQ(UiAutomation::Tap(GameObject::Create("world object")).status, UiActionStatus::NotInterface);
    EXPECT_EQ(UiAutomation::Tap(GameObject::CreateUI("loose")).status, UiActionStatus::NotInterface);

    // Without this frame a wrongly queued press would still be waiting, and the zero count would
    // prove nothing.
    world.RunFrames(1);
    EXPECT_EQ(rejects, 0) << "failed taps press nothing";
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(AutomationTest, ActiveMatchWinsOverAnEarlierInactiveOne) {
    GameObject* first = Box("Play", 0, 0, 10, 10);
    GameObject* second = Box("Play", 20, 0, 10, 10);
    first->SetActive(false);
    EXPECT_EQ(UiAutomation::Find("Play"), second);
    second->SetActive(false);
    EXPECT_EQ(UiAutomation::Find("Play"), first);
    // The path holds names alone, so nothing in it tells this object from its sibling of the same
    // name.
    EXPECT_EQ(UiAutomation::PathOf(second), "Canvas/Play");
}

// Lookups are answered from an index of the loaded objects that each change of the hierarchy's
// shape renews: every answer is the one a walk over the hierarchy would give at that moment.
TEST_F(AutomationTest, FindFollowsEveryChangeOfTheHierarchy) {
    GameObject* dialog = UiAutomation::Find("CompleteDialogue");
    GameObject* first = Box("Play", 0, 0, 10, 10);
    EXPECT_EQ(UiAutomation::Find("Play"), first);
    // Every part of a path has to match: this Play hangs directly from the canvas, not from the
    // dialogue.
    EXPECT_EQ(UiAutomation::Find("CompleteDialogue/Play"), nullptr);

    // A new object later in hierarchy order, then one moved ahead of it.
    GameObject* second = Box("Play", 20, 0, 10, 10, dialog->transform());
    EXPECT_EQ(UiAutomation::Find("Play"), second) << "the dialogue comes first in hierarchy order";
    EXPECT_EQ(UiAutomation::Find("CompleteDialogue/Play"), second);
    second->transform()->SetParent(first->transform(), false);
    EXPECT_EQ(UiAutomation::Find("Play"), first);
    EXPECT_EQ(UiAutomation::Find("Play/Play"), second);
    // Activation is read at each lookup.
    first->SetActive(false);
    // The second object's own flag is untouched; it is inactive through its parent, and moving it
    // back under the dialogue makes it active again.
    EXPECT_EQ(UiAutomation::Find("Play"), first) << "both inactive: the first in hierarchy order";
    second->transform()->SetParent(dialog->transform(), false);
    EXPECT_EQ(UiAutomation::Find("Play"), second) << "the active one";
    // A renamed object no longer answers to its old name; a destroyed one is gone.
    second->name = "Played";
    EXPECT_EQ(UiAutomation::Find("Play"), first);
    DestroyImmediate(first);
    EXPECT_EQ(UiAutomation::Find("Play"), nullptr);
    // Sibling order decides between two active matches under one parent.
    GameObject* a = Box("Twin", 0, 0, 10, 10, dialog->transform());
    GameObject* b = Box("Twin", 20, 0, 10, 10, dialog->transform());
    EXPECT_EQ(UiAutomation::Find("Twin"), a);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(UiAutomation::Find("Twin"), b);
}

}  // namespace
}  // namespace td
