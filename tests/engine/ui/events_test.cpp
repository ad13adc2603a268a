// Pointer events: bubbling, clicks, drags, enter/exit, buttons, toggles and event triggers.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace td {
namespace {

using test::DragProbe;
using test::PointerProbe;
using test::UiTest;

// Feeds pointer input to small interface scenes and checks who is told, in what order and how
// often. Probes write "name:Event" lines to a shared log, while buttons, toggles and triggers are
// watched through listeners that count. Input is queued through InputFeed and acted on when a
// frame runs, so where a frame falls between two inputs is part of what is tested. Joined compares
// the whole sequence; Count looks at one kind of line and ignores the rest. Tests with several
// gestures clear the log between them, or the earlier lines would be counted again.
TEST_F(UiTest, EventsBubbleToTheNearestHandler) {
    GameObject* card = Box("card", 0, 0, 300, 300);
    GameObject* label = Box("label", 0, 0, 100, 100, card->transform());
    Box("icon", 0, 0, 50, 50, label->transform());
    Probe(card);
    Tap({25, 25});  // on the icon, which (like the label) has no handler
    EXPECT_EQ(log.Joined(), "card:Enter card:Down card:Up card:Click");

    log.lines.clear();
    // Two handlers now sit on the way up from the icon, the label being the nearer one.
    Probe(label);
    Tap({25, 25});
    EXPECT_EQ(log.Count("label:Down"), 1);
    EXPECT_EQ(log.Count("label:Click"), 1);
    EXPECT_EQ(log.Count("card:Down"), 0) << "the nearest handler takes the event alone";
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameHandler) {
    Probe(Box("left", 0, 0, 100, 100));
    Probe(Box("right", 200, 0, 100, 100));
    InputFeed::PointerPressed({50, 50});
    world.RunFrames(1);
    InputFeed::PointerMoved({250, 50});
    world.RunFrames(1);
    InputFeed::PointerReleased({250, 50});
    world.RunFrames(1);
    // The up goes to the object that got the down, not to the one under the pointer, so right sees
    // an enter and nothing more.
    EXPECT_EQ(log.Joined(), "left:Enter left:Down left:Exit right:Enter left:Up")
        << "the pressed object gets its up; nobody gets a click";

    log.lines.clear();
    InputFeed::PointerPressed({50, 50});
    world.RunFrames(1);
    // The pointer travels far beyond the drag threshold, yet the click survives, because nothing
    // under it takes drags. Only the handlers at press and release have to agree, not the exact
    // points (50, 50) and (60, 60).
    InputFeed::PointerMoved({500, 500});  // away and back again
    world.RunFrames(1);
    InputFeed::PointerReleased({60, 60});
    world.RunFrames(1);
    EXPECT_EQ(log.Count("left:Click"), 1);
}

TEST_F(UiTest, ButtonsFireOnlyWhileInteractable) {
    GameObject* go = Box("button", 0, 0, 100, 100);
    Button* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GameObject* parentProbe = canvasObject;
    // The probe on the canvas shows whether a click got past the button and went on up to the
    // parent.
    Probe(parentProbe);

    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count("Canvas:Click"), 0) << "a disabled button still catches the click";
    // The tint is brought up to date when a frame runs, so one is needed after the change of
    // interactable.
    world.RunFrames(1);
    EXPECT_EQ(button->image()->tint(), button->colors.disabledColor);

    button->interactable = true;
    // Two kinds of off: a button that is not interactable swallows the click, while one whose
    // component is disabled is skipped in the search for a handler.
    button->SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1) << "a disabled component is no handler";
    EXPECT_EQ(log.Count("Canvas:Click"), 1) << "so the click passes to the parent";
}

TEST_F(UiTest, ButtonTintFollowsThePointer) {
    Button* button = Box("button", 0, 0, 100, 100)->AddComponent<Button>();
    world.RunFrames(1);
    const Image* image = button->image();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    InputFeed::PointerMoved({50, 50});
    world.RunFrames(1);
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
    InputFeed::PointerPressed({50, 50});
    world.RunFrames(1);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    InputFeed::PointerReleased({50, 50});
    // The pointer leaves in the same frame as the release. Had it stayed over the button, the
    // hover would have lasted and the normal colour would not be due.
    InputFeed::PointerMoved({500, 500});
    world.RunFrames(1);
    EXPECT_EQ(image->tint(), button->colors.normalColor);
}

TEST_F(UiTest, HandlersMayDeactivateWhatIsClicked) {
    GameObject* panel = Box("panel", 0, 0, 100, 100);
    Button* close = Box("close", 0, 0, 50, 50, panel->transform())->AddComponent<Button>();
    // The listener switches off the panel that holds the very button being clicked, so dispatch
    // has to cope with its target going inactive midway and must not hand the same click to what
    // lies behind.
    close->onClick.AddListener([&] { panel->SetActive(false); });
    Probe(Box("behind", 0, 0, 100, 100));
    // The object behind was created later and so would be drawn on top; this puts the panel in
    // front of it.
    panel->transform()->SetAsLastSibling();
    Tap({25, 25});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(log.Count("behind:Click"), 0);
    Tap({25, 25});
    EXPECT_EQ(log.Count("behind:Click"), 1) << "the next tap reaches what was behind";
}

TEST_F(UiTest, ToggleNotifiesOnlyOnChangeAndNotWithoutNotify) {
    GameObject* go = Box("toggle", 0, 0, 100, 100);
    Image* mark = Box("mark", 10, 10, 20, 20, go->transform())->GetComponent<Image>();
    Toggle* toggle = go->AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // Sets the state without calling listeners, so the SetIsOn(true) that follows finds nothing to
    // change and stays silent as well.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOn(true);
    EXPECT_TRUE(changes.empty()) << "no change, no call";
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, std::vector<bool>{false});
    // No frame has run since SetIsOn, so the mark's alpha changes within the call itself.
    EXPECT_EQ(mark->tint().a, 0.f) << "the mark hides while off";
    // (80, 80) is on the toggle but clear of the mark, which spans 10 to 30.
    Tap({80, 80});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(mark->tint().a, 1.f);
    toggle->interactable = false;
    Tap({80, 80});
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    ToggleGroup* group = canvasObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> calls;
    for (int i = 0; i < 3; ++i) {
        // The toggles lie side by side, 100 wide each, so a tap at x = 150 lands on number 1.
        Toggle* t = Box("t" + std::to_string(i), i * 100.f, 0, 100, 100)->AddComponent<Toggle>();
        t->group = group;
        t->onValueChanged.AddListener(
            [&calls, i](bool on) { calls.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    // Turned on silently so that the list of calls starts empty; the group still has to know of
    // it, to switch it off when another goes on.
    toggles[0]->SetIsOnWithoutNotify(true);
    Tap({150, 50});
    // The toggle that goes off is notified before the one that goes on.
    EXPECT_EQ(calls, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    Tap({150, 50});
    EXPECT_TRUE(toggles[1]->isOn()) << "the one that is on stays on without allowSwitchOff";
    group->allowSwitchOff = true;
    Tap({150, 50});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, EventTriggerTakesOnlyTheEventsItHasEntriesFor) {
    GameObject* steer = Box("steer", 0, 0, 100, 100);
    Probe(canvasObject);
    EventTrigger* trigger = steer->AddComponent<EventTrigger>();
    int downs = 0;
    Vector2 where;
    // The reference points into the trigger's vector of entries, so it is good only until another
    // entry is added; the listener is attached before that happens.
    EventTrigger::Entry& entry = trigger->AddEntry(EventTriggerType::PointerDown);
    entry.callback.AddListener([&](PointerEventData& d) {
        ++downs;
        where = d.position;
    });
    Tap({40, 60});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(where, (Vector2{40, 60}));
    EXPECT_EQ(log.Count("Canvas:Down"), 0);
    EXPECT_EQ(log.Count("Canvas:Click"), 1) << "the trigger has no click entry, so the click goes on up";

    // Each enable of a tutorial adds one more entry: both run.
    trigger->AddEntry(EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData&) {
        downs += 10;
    });
    Tap({40, 60});
    // The first tap adds 1, the second runs both entries and adds 1 + 10, which makes 12.
    EXPECT_EQ(downs, 12);
}

// The callback adds to the list that is being walked. The first tap runs the one entry present
// when it began. The second runs that entry and the one added before, giving 1 + 2 = 3, while the
// entry added during it has to wait in turn.
TEST_F(UiTest, EventTriggerEntriesAddedDuringAnEventWaitForTheNextOne) {
    EventTrigger* trigger = Box("steer", 0, 0, 100, 100)->AddComponent<EventTrigger>();
    int calls = 0;
    trigger->AddEntry(EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData&) {
        ++calls;
        trigger->AddEntry(EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData&) {
            ++calls;
        });
    });
    Tap({50, 50});
    EXPECT_EQ(calls, 1);
    Tap({50, 50});
    EXPECT_EQ(calls, 1 + 2);
}

// The count belongs to each instance, so it tells whether a bound call reached the original
// component or the copy's.
class Tutorial : public Behaviour {
public:
    int presses = 0;
    void OnMouseDown(PointerEventData&) { ++presses; }
};

TEST_F(UiTest, EventTriggerEntriesKeepListenersAsTheListGrowsAndCopiesKeepBoundOnes) {
    GameObject* steer = Box("steer", 0, 0, 100, 100);
    EventTrigger* trigger = steer->AddComponent<EventTrigger>();
    Tutorial* tutorial = steer->AddComponent<Tutorial>();
    int runtime = 0;
    EventTrigger::Entry entry;
    entry.eventID = EventTriggerType::PointerDown;
    entry.callback.AddListener([&](PointerEventData&) { ++runtime; });
    // The entry is moved in together with its runtime listener, which a copy made by Instantiate
    // would leave behind, as checked further down.
    trigger->triggers.push_back(std::move(entry));
    trigger->AddEntry(EventTriggerType::PointerDown)
        .callback.Bind(tutorial, "OnMouseDown", &Tutorial::OnMouseDown);
    for (int i = 0; i < 20; ++i) trigger->AddEntry(EventTriggerType::PointerUp);  // the vector reallocates
    Tap({50, 50});
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(tutorial->presses, 1);

    // A copy keeps the bound entry, aimed at the copy's own component, and drops the listener.
    GameObject* copy = Instantiate(steer, canvasObject->transform());
    copy->GetComponent<Tutorial>()->presses = 0;  // it copied the count
    // The copy lies at the same place, so the original is switched off and cannot be the one that
    // takes this tap.
    steer->SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(tutorial->presses, 1);
    EXPECT_EQ(copy->GetComponent<Tutorial>()->presses, 1);
    // Index 1 is the bound entry, as index 0 was pushed first: the copy keeps the order of the
    // entries.
    EXPECT_EQ(copy->GetComponent<EventTrigger>()->triggers[1].callback.PersistentMethodNames(),
              std::vector<std::string>{"OnMouseDown"});
}

TEST_F(UiTest, DragBeginsPastTheThresholdAndCancelsTheClick) {
    GameObject* strip = Box("strip", 0, 0, 500, 500);
    Probe<DragProbe>(strip);
    // The tile takes presses but no drags, so the drag goes to the strip above it while the click
    // stays with the tile.
    Probe(Box("tile", 0, 0, 100, 100, strip->transform()));
    const int threshold = EventSystem::current()->pixelDragThreshold;
    // The distances of 9 and 10 pixels below only test the limit while the threshold is 10, so the
    // test stops here if it differs.
    ASSERT_EQ(threshold, 10);

    InputFeed::PointerPressed({50, 50});
    world.RunFrames(1);
    InputFeed::PointerMoved({59, 50});  // 9 px: still a press
    world.RunFrames(1);
    EXPECT_EQ(log.Count("strip:BeginDrag"), 0);
    InputFeed::PointerReleased({59, 50});
    world.RunFrames(1);
    EXPECT_EQ(log.Count("tile:Click"), 1);

    log.lines.clear();
    InputFeed::PointerPressed({50, 50});
    world.RunFrames(1);
    InputFeed::PointerMoved({50, 60});  // 10 px
    world.RunFrames(1);
    // Exactly 10 pixels is already a drag. No enter is logged, because the pointer was still
    // hovering over the tile from the first gesture.
    EXPECT_EQ(log.Joined(), "tile:Down strip:BeginDrag tile:Up strip:Drag")
        << "the drag takes over: the pressed tile is released at once";
    InputFeed::PointerMoved({50, 80});
    world.RunFrames(1);
    // The delta counts from the previous position, not from the press: 80 - 60 = 20, not 30.
    EXPECT_EQ(strip->GetComponent<DragProbe>()->lastDelta, (Vector2{0, 20}));
    InputFeed::PointerReleased({50, 80});
    world.RunFrames(1);
    EXPECT_EQ(log.Count("strip:EndDrag"), 1);
    EXPECT_EQ(log.Count("tile:Click"), 0);
    // The log has not been cleared since the press, so this covers the whole gesture: the up sent
    // when the drag began is the only one.
    EXPECT_EQ(log.Count("tile:Up"), 1) << "no second up";
}

TEST_F(UiTest, EnterAndExitFollowTheHierarchy) {
    GameObject* outer = Box("outer", 0, 0, 300, 300);
    GameObject* inner = Box("inner", 0, 0, 100, 100, outer->transform());
    Probe(outer);
    Probe(inner);
    InputFeed::PointerMoved({200, 200});
    world.RunFrames(1);
    InputFeed::PointerMoved({50, 50});
    world.RunFrames(1);
    InputFeed::PointerMoved({200, 200});
    world.RunFrames(1);
    InputFeed::PointerMoved({900, 900});
    world.RunFrames(1);
    EXPECT_EQ(log.Joined(), "outer:Enter inner:Enter inner:Exit outer:Exit")
        << "moving within outer neither leaves nor re-enters it";
}

// Two full clicks arrive before one frame runs. Each queued press and release has to be handled in
// turn; looking just at the button's state at the end of the frame would give no click at all.
TEST_F(UiTest, PressAndReleaseInOneFrameStillClicks) {
    Button* button = Box("button", 0, 0, 100, 100)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    InputFeed::PointerPressed({50, 50});
    InputFeed::PointerReleased({50, 50});
    InputFeed::PointerPressed({50, 50});
    InputFeed::PointerReleased({50, 50});
    world.RunFrames(1);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace td
