// The rate and update prompts: the star panel (lighting, confirming with few and with many
// stars, the later button, "RateKM" once answered), the stand-alone update panel and the version
// comparisons behind both update panels, and links opened from rich text.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "engine/services/device_recorders.h"
#include "game/flow/player_keys.h"
#include "game/liveops/force_update.h"
#include "game/liveops/hyperlinks_text.h"
#include "game/liveops/panel_rate.h"
#include "game/liveops/vt_veltro_object.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "tests/content/content_fixture.h"
#include "tests/support/log_capture.h"

namespace td::test {
namespace {

// The panel tests put this address into the panel themselves, while the hub scene test compares it
// with the address stored in the scene. Changing it here therefore means changing the scene's
// address as well.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.tapdrive.game";

// A bare world with an in-memory store and a recording link service.
class PromptWorld : public ::testing::Test {
protected:
    // The members are built before this body runs, so the World already exists when the store and
    // the services go in. The fresh store means that a key such as RateKM is absent at the start
    // of each test.
    PromptWorld() {
        PlayerPrefs::Install(std::make_unique<MemoryStore>());
        Services::Reset();
        // Services owns the recorder. The pointer kept here is only for reading what was opened,
        // and is valid until the Reset in the destructor.
        links = &Services::Install(std::make_unique<LinkRecorder>());
    }
    // This body runs before the World member is destroyed, so the store and the link service are
    // already gone when the remaining objects are torn down.
    ~PromptWorld() override {
        Services::Reset();
        PlayerPrefs::Install(nullptr);
    }
    LinkRecorder* links = nullptr;
    World world;
};

// The holder with its panel: five stars (each with its lit image first), confirm, later, thanks.
class PanelRateTest : public PromptWorld {
protected:
    PanelRateTest() {
        BuildScope scope;
        holder = GameObject::CreateUI("Holder");
        // The holder stays inactive while its fields are filled in, so the activation in each test
        // is what shows the panel, with everything wired.
        holder->SetActive(false);
        rate = holder->AddComponent<PanelRate>();
        rate->UrlAndroid = kStorePage;
        rate->Parent = GameObject::CreateUI("Panel", holder->transform());
        // Hidden at first, so a visible panel proves that the component switched it on.
        rate->Parent->SetActive(false);
        for (int i = 0; i < 5; ++i) {
            GameObject* star =
                GameObject::CreateUI("Star" + std::to_string(i + 1), rate->Parent->transform());
            // Lit() looks at child 0 of each star, so this image must stay the first child.
            GameObject::CreateUI("Lit", star->transform())->SetActive(false);
            rate->MyStars.push_back(star->transform());
        }
        rate->BtnSure = GameObject::CreateUI("BtnSure", rate->Parent->transform());
        rate->BtnLater = GameObject::CreateUI("BtnLater", rate->Parent->transform());
        rate->Thanks = GameObject::CreateUI("Thanks", rate->Parent->transform());
        rate->Thanks->SetActive(false);
    }
    // Counts the lit images. It tells how many are on, not which ones.
    int Lit() const {
        int n = 0;
        for (const auto& star : rate->MyStars) n += star->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    bool PanelShown() const { return rate->Parent->activeInHierarchy(); }
    // Switching the holder off and on replays a new showing, where the panel decides again from
    // the stored RateKM.
    void Reopen() {
        holder->SetActive(false);
        holder->SetActive(true);
    }
    GameObject* holder = nullptr;
    PanelRate* rate = nullptr;
};

TEST_F(PanelRateTest, StarsLightUpToTheOneTapped) {
    holder->SetActive(true);
    EXPECT_TRUE(PanelShown());
    // The order goes down as well as up: from 4 to 1 three stars must go out, 5 lights them all
    // again, and 0 leaves none lit.
    for (int n : {4, 1, 5, 0}) {
        rate->Rate(n);
        EXPECT_EQ(Lit(), n);
        EXPECT_EQ(rate->NbrStars, n);
    }
    EXPECT_EQ(Keys::RateKM.Get(), 0);  // lighting answers nothing
}

TEST_F(PanelRateTest, ConfirmingWithNoStarThanksForASecondAndNeverShowsAgain) {
    holder->SetActive(true);
    rate->Sure();
    EXPECT_EQ(Keys::RateKM.Get(), 1);  // stored at once
    EXPECT_TRUE(rate->Thanks->activeSelf());
    EXPECT_FALSE(rate->BtnSure->activeSelf());
    EXPECT_FALSE(rate->BtnLater->activeSelf());
    // At 60 frames a second, 59 frames end just short of the one-second thanks and two more make
    // 61, just past it. The panel must still be up at the first check and gone at the second.
    world.RunFrames(59);
    EXPECT_TRUE(PanelShown());
    world.RunFrames(2);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(rate->BtnSure->activeSelf());  // restored for a later showing
    EXPECT_FALSE(rate->Thanks->activeSelf());
    EXPECT_TRUE(links->Opened().empty());
    // With RateKM at 1, activating the holder must no longer bring the panel up.
    Reopen();
    EXPECT_FALSE(PanelShown());
}

TEST_F(PanelRateTest, ThreeStarsThenConfirmOpensTheStorePageAndClosesAtOnce) {
    holder->SetActive(true);
    // Three is the lowest count these tests send to the store. Two stars get the thanks in the
    // Rate2 test, so the two cases hold the boundary from both sides.
    rate->Rate(3);
    rate->Sure();
    EXPECT_EQ(links->Opened(), std::vector<std::string>{kStorePage});
    // No frame has run since Sure(), so the panel must close within the call, unlike the thanks
    // path, which waits a second.
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Keys::RateKM.Get(), 1);
}

TEST_F(PanelRateTest, LaterStoresNothingSoThePanelShowsAgain) {
    holder->SetActive(true);
    rate->Close();
    EXPECT_FALSE(PanelShown());
    // Has() is asked rather than Get(), because a stored 0 would also read as 0 and hide an
    // unwanted write.
    EXPECT_FALSE(Keys::RateKM.Has());
    Reopen();
    EXPECT_TRUE(PanelShown());
}

TEST_F(PanelRateTest, RateAndAnswerInOneGo) {
    holder->SetActive(true);
    // Rate2 lights the stars at once but answers about a second later. After 61 frames the thanks
    // is up with nothing stored yet, and after 61 more the panel has closed and RateKM is 1.
    // Sure() differs in storing at once.
    rate->Rate2(2);
    EXPECT_EQ(Lit(), 2);
    world.RunFrames(61);
    EXPECT_TRUE(rate->Thanks->activeSelf());
    EXPECT_FALSE(Keys::RateKM.Has());
    world.RunFrames(61);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Keys::RateKM.Get(), 1);

    // The first half left RateKM at 1, which would keep the panel shut on reopening.
    Keys::RateKM.Set(0);
    Reopen();
    rate->Rate2(5);
    world.RunFrames(61);
    // One entry for the whole test also shows that the two-star answer opened no page.
    EXPECT_EQ(links->Opened(), std::vector<std::string>{kStorePage});
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Keys::RateKM.Get(), 1);
}

// In the real hub: the remote switch swaps the star panel in at the third won level.
class StarPanelSceneTest : public ContentTest {};

TEST_F(StarPanelSceneTest, TheRemoteSwitchShowsTheStarPanelAtTheThirdWin) {
    // Set before booting, because the remote values are fetched during the boot.
    headless.remoteConfig->SetServerValue("use_new_panel_rate", Json(true));
    BootToLevel();
    for (int level = 0; level < 3; ++level) {
        if (level > 0) WaitForNextLevel();
        PlayLevel(true);
        // The first two wins are dismissed so that play can go on. The third is left alone, since
        // the star panel is expected there.
        if (level < 2) Tap("rejectButton");
    }
    ASSERT_TRUE(Shown("PanelRateParent"));
    EXPECT_FALSE(Shown("rateUsPanel"));
    Tap("Star4");
    EXPECT_TRUE(Shown("Star4/Lit"));
    EXPECT_FALSE(Shown("Star5/Lit"));
    Tap("BtnSure");
    EXPECT_EQ(headless.links->Opened(), std::vector<std::string>{kStorePage});
    EXPECT_FALSE(Shown("PanelRateParent"));
    EXPECT_EQ(Stored("RateKM"), 1);
}

// ---- Versions ----

struct Versions {
    // Here a plays the installed version and b the required one: compare is -1 when a is older,
    // and an update is needed only when b is newer.
    const char* a;
    const char* b;
    int compare;        // VT_VeltroObject::CompareVersions(a, b)
    bool updateNeeded;  // ForceUpdate::UpdateNeeded(a, b): three parts at most
};

class VersionTest : public PromptWorld, public ::testing::WithParamInterface<Versions> {};

TEST_P(VersionTest, ComparesByWholeNumberParts) {
    const Versions v = GetParam();
    LogCapture log;
    EXPECT_EQ(VT_VeltroObject::CompareVersions(v.a, v.b), v.compare) << v.a << " / " << v.b;
    EXPECT_EQ(ForceUpdate::UpdateNeeded(v.a, v.b), v.updateNeeded) << v.a << " / " << v.b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionTest,
    ::testing::Values(Versions{"1.2.3", "1.2.10", -1, true}, Versions{"2.0", "1.9.9", 1, false},
                      Versions{"1.2", "1.2.0", 0, false}, Versions{"1.10", "1.9", 1, false},
                      Versions{"1.2.3", "1.3.0", -1, true}, Versions{"1.2.3", "1.2.3", 0, false},
                      Versions{"1.10.0", "1.9.5", 1, false}, Versions{"1.2.3.4", "1.2.3.9", -1, false},
                      Versions{"abc", "1.0", 0, false}, Versions{"1.0", "abc", 0, false},
                      Versions{"", "", 0, false}, Versions{"1.2", "1.2b", 0, false}));

TEST_F(PromptWorld, TheUpdatePanelStopsTheGameOnlyForANewerVersion) {
    GameObject* holder = GameObject::Create("ForceUpdate");
    auto* update = holder->AddComponent<ForceUpdate>();
    update->UrlAndroid = kStorePage;
    update->BackGround = GameObject::CreateUI("BackGround", holder->transform());
    update->BackGround->SetActive(false);
    LogCapture log;
    // Against the build's 0.1.0 these are equal, equal once padded, older, or not a version. None
    // may show the panel or stop the clock.
    for (const char* notNewer : {"0.1.0", "0.1", "0.0.9", "abc", ""}) {
        update->OpenPanel(notNewer);
        EXPECT_FALSE(update->BackGround->activeSelf()) << notNewer;
        EXPECT_EQ(Time::timeScale(), 1.f) << notNewer;
    }
    EXPECT_TRUE(log.ContainsError("\"abc\""));
    update->OpenPanel("0.2.0");  // the build is 0.1.0
    EXPECT_TRUE(update->BackGround->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    update->OpenLink();
    EXPECT_EQ(links->Opened(), std::vector<std::string>{kStorePage});

    // A second one removes itself; the first stays the instance.
    GameObject* second = GameObject::Create("ForceUpdate2");
    second->AddComponent<ForceUpdate>();
    // The frame lets the removal take effect. The whole second object goes, not just its
    // component, so the search by name finds nothing.
    world.RunFrames(1);
    EXPECT_EQ(ForceUpdate::Instance.get(), update);
    EXPECT_EQ(UiAutomation::Find("ForceUpdate2"), nullptr);
    // The open panel left the clock stopped, so it is started again before the test ends.
    Time::SetTimeScale(1.f);
}

// ---- Links in rich text ----

struct LinkCase {
    const char* id;
    const char* opened;  // nullptr: nothing opens
    bool refused;        // logged as an error
};

class HyperlinkTest : public PromptWorld, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HyperlinkTest, ATapOnALinkOpensItsWebAddress) {
    const LinkCase c = GetParam();
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* go = GameObject::CreateUI("Message", canvasObject->transform());
    // A wide box with large centred text, so that a tap aimed at the object lands on the link's
    // letters.
    go->rectTransform()->sizeDelta = {900, 200};
    auto* text = go->AddComponent<Text>();
    text->fontSize = 80;
    text->alignment = TextAlignment::Center;
    text->text = std::string("<link=\"") + c.id + "\">OPEN THE PAGE</link>";
    go->AddComponent<HyperlinksText>();
    world.RunFrames(1);
    // Capturing starts after the first frame, so the log holds only what the tap causes.
    LogCapture log;
    ASSERT_TRUE(UiAutomation::Tap(go).ok());
    world.RunFrames(1);
    if (c.opened) {
        EXPECT_EQ(links->Opened(), std::vector<std::string>{c.opened});
        EXPECT_TRUE(log.Contains(std::string("Open link ") + c.id));
    } else {
        EXPECT_TRUE(links->Opened().empty());
    }
    EXPECT_EQ(log.ContainsError("is not a web address"), c.refused);
    // An empty id is ignored silently: nothing opens and not even a refusal is logged.
    if (std::string(c.id).empty()) {
        EXPECT_TRUE(log.lines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, HyperlinkTest,
    ::testing::Values(LinkCase{"tapdrive.example/help", "http://tapdrive.example/help", false},
                      LinkCase{"https://a.example/b?c=1", "https://a.example/b?c=1", false},
                      LinkCase{"localhost:8080/x", "http://localhost:8080/x", false},
                      LinkCase{"", nullptr, false}, LinkCase{"javascript:alert(1)", nullptr, true},
                      LinkCase{"file:///etc/passwd", nullptr, true},
                      LinkCase{"mailto:a@b.example", nullptr, true}, LinkCase{"two words", nullptr, true}));

}  // namespace
}  // namespace td::test
