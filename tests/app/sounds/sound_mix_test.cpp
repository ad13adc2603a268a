// The mix as a player hears it: a play-through of the real game into SDL's disk audio driver (the
// device's own output written to a file), then the levels measured from that file. The menu's
// music, the driving (music and engine, and the engine alone with the music switched off in the
// settings), a coin, a hit, the win fanfare, the payout's ticks and the fail sound: every effect is
// heard over the music and the engine, the effects sit within a narrow band of one another, and
// nothing clips.
//
// The device is paced by the game (SdlAudioOutput::Pace::Game): it mixes each block once the game
// has played past it, and the game plays on once the block is mixed. A mark is the game's time
// since the device opened, which is the same second of the recording, so the same samples are
// measured however loaded the machine is, and the run takes as long as the game's frames do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/sounds/game_sounds.h"
#include "app/sounds/sound_synth.h"
#include "backends/sdl/sdl_audio_output.h"
#include "content/levels/level_hud.h"
#include "content/register_content.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play.h"
#include "game/flow/player_keys.h"
#include "game/rewards/game_resource.h"
#include "game/ui/music_player.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

// The game run frame by frame, the device mixing behind it; marks are seconds of the game since
// the device opened, the same seconds into its recording.
class PacedGame {
public:
    PacedGame(World& world, sdl::SdlAudioOutput& output)
        : world_(world), output_(output), opened_(world.time.unscaledTime) {}
    double Now() const { return world_.time.unscaledTime - opened_; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world_.RunFrames(1);
            if (stalled_) continue;
            const auto played = static_cast<uint64_t>(Now() * output_.deviceRate() + 0.5);
            if (!output_.GamePlayedTo(played)) {
                ADD_FAILURE() << "the sound device stopped mixing at " << Now() << " s of the game";
                stalled_ = true;
            }
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }
    template <class Done>
    bool Until(Done done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

private:
    World& world_;
    sdl::SdlAudioOutput& output_;
    double opened_;
    bool stalled_ = false;
};

bool Shown(const char* name) {
    GameObject* go = UiAutomation::Find(name);
    return go && go->activeInHierarchy();
}

bool LevelReady() {
    return GameManager::instance && GameManager::instance->gameState == GameManager::GameStates::Ready &&
           GamePlay::instance && GamePlay::instance->activeCar && !Shown("loading") && !Shown("loading2");
}

struct Segment {
    const char* what;
    double from, seconds;
    float db = -120;
};

TEST(SoundMix, APlayThroughIsHeardInBalance) {
    // A folder of this run's own: test runs of other builds on the machine write their mixes too.
    const test::TempDir folder;
    const std::string file = folder.File("tapdrive-mix.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);  // the game sets the pace, not the driver's clock
    Services::Reset();
    Services::InstallHeadlessDefaults();
    PlayerPrefs::Install(std::make_unique<MemoryStore>());
    std::vector<Segment> segments;
    std::vector<float> mixed;  // what the game's frames handed the device
    int rate = 0;
    {
        World world;
        // Level 7 (no coins, not a hard-level turn), then the bonus level 8 (coins on the road);
        // the rate prompt is done.
        Keys::MainLevelNo.Set(6);
        Keys::ListLevelNo.Set(6);
        Keys::LevelId.Set(6);
        Keys::RateUsDemo.Set(1);
        sounds::RegisterGameSounds();
        content::RegisterContent();
        SceneManager::LoadScene(0);
        std::string error;
        auto opened = sdl::SdlAudioOutput::Open(error, sdl::SdlAudioOutput::Pace::Game);
        ASSERT_NE(opened, nullptr) << error;
        rate = opened->deviceRate();
        auto& output = static_cast<sdl::SdlAudioOutput&>(Audio::InstallOutput(std::move(opened)));
        PacedGame game(world, output);

        ASSERT_TRUE(game.Until(LevelReady, 20)) << "the level never became playable";
        game.Seconds(1.0);  // the menu music fades in
        segments.push_back({"menu music", game.Now(), 1.4});
        game.Seconds(1.5);

        GamePlay* play = GamePlay::instance;
        ASSERT_TRUE(UiAutomation::Press(UiAutomation::Find(content::kSteeringControlName)).ok());
        game.Seconds(1.2);  // the driving loop fades in, the car gathers speed
        segments.push_back({"driving: music + engine", game.Now(), 1.0});
        game.Seconds(1.1);
        // The music switched off in the settings: the engine alone.
        Keys::CanPlayMusic.Set(1);
        FindObjectOfType<MusicPlayer>()->CheckMusic();
        game.Seconds(0.8);
        segments.push_back({"engine alone", game.Now(), 0.6});
        game.Seconds(0.7);
        Keys::CanPlayMusic.Set(0);
        FindObjectOfType<MusicPlayer>()->CheckMusic();
        game.Seconds(0.8);

        // A hit, as a collision makes it.
        play->Hit();
        segments.push_back({"hit", game.Now(), 0.45});
        game.Seconds(0.8);

        UiAutomation::Release();
        GameManager::instance->LevelComplete(2.f, true, true);
        ASSERT_TRUE(game.Until([] { return Shown("CompleteDialogue"); }, 5));
        segments.push_back({"win fanfare", game.Now(), 1.2});
        game.Seconds(1.5);
        ASSERT_TRUE(UiAutomation::Tap("rejectButton").ok());
        game.Seconds(0.55);
        segments.push_back({"payout ticks", game.Now(), 0.9});
        game.Seconds(1.0);
        // The reward car offered after the payout, passed over.
        ASSERT_TRUE(game.Until([] { return Shown("loseBtn"); }, 5));
        ASSERT_TRUE(UiAutomation::Tap("loseBtn").ok());

        ASSERT_TRUE(game.Until(LevelReady, 15)) << "the next level never became playable";
        game.Seconds(0.5);
        GameManager::instance->GameStart();
        // A coin: the nearest one is put where the car stands.
        GameResource* coin = nullptr;
        for (GameResource* c : FindObjectsOfType<GameResource>()) {
            if (!coin || c->transform()->position().z < coin->transform()->position().z) coin = c;
        }
        ASSERT_NE(coin, nullptr) << "no coin on the bonus level";
        coin->transform()->SetPosition(GamePlay::instance->activeCar->transform()->position() +
                                       Vector3(0, 0.6f, 0));
        ASSERT_TRUE(game.Until([&] { return !coin->gameObject()->activeSelf(); }, 2))
            << "the coin was not collected";
        segments.push_back({"coin", game.Now() - 0.05, 0.4});
        game.Seconds(0.8);
        GameManager::instance->LevelComplete(0.5f, false, true);
        ASSERT_TRUE(game.Until([] { return Shown("FailDialogue"); }, 5));
        segments.push_back({"fail", game.Now(), 1.0});
        game.Seconds(1.3);
        mixed = output.Recorded();
        Audio::InstallOutput(nullptr);  // closes the device: its file is complete
    }
    PlayerPrefs::Install(nullptr);
    Services::Reset();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
    ASSERT_GT(mixed.size(), static_cast<size_t>(rate) * 2 * 5) << "less than 5 s mixed";

    // The device wrote interleaved stereo floats at its rate: silence of SDL's own while it opened
    // (as much as the machine's load let it write), then every frame it was handed.
    std::ifstream raw(file, std::ios::binary | std::ios::ate);
    ASSERT_TRUE(raw) << file;
    std::vector<float> written(static_cast<size_t>(raw.tellg()) / sizeof(float), 0.f);
    raw.seekg(0);
    raw.read(reinterpret_cast<char*>(written.data()),
             static_cast<std::streamsize>(written.size() * sizeof(float)));
    const auto sound = [](float s) { return s != 0.f; };
    const auto firstSound = std::find_if(mixed.begin(), mixed.end(), sound) - mixed.begin();
    const auto opening = (std::find_if(written.begin(), written.end(), sound) - written.begin()) - firstSound;
    ASSERT_GE(opening, 0) << "the device's file has sound before the game's";
    ASSERT_LE(static_cast<size_t>(opening) + mixed.size(), written.size()) << "the device's file is short";
    const float* heard = written.data() + opening;
    ASSERT_EQ(std::memcmp(heard, mixed.data(), mixed.size() * sizeof(float)), 0)
        << "the device's file does not hold the frames it was handed";

    float peak = 0;
    for (size_t i = 0; i < mixed.size(); ++i) peak = std::max(peak, std::abs(heard[i]));
    for (Segment& s : segments) {
        const auto first = static_cast<size_t>(s.from * rate) * 2;
        const auto count = static_cast<size_t>(s.seconds * rate) * 2;
        ASSERT_LE(first + count, mixed.size()) << s.what << " is past the end of the recording";
        s.db = sounds::ShortTermPeakDb(heard + first, count, rate, 2);
        std::printf("  %-26s %6.1f dBFS (loudest 50 ms, at %.2f s)\n", s.what, s.db, s.from);
    }
    std::printf("  %-26s %6.3f\n", "peak sample", peak);
    // The recording, as a number: the same at any machine load.
    uint64_t fingerprint = 14695981039346656037ull;  // FNV-1a over the samples' bits
    for (size_t i = 0; i < mixed.size(); ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &heard[i], sizeof bits);
        fingerprint = (fingerprint ^ bits) * 1099511628211ull;
    }
    std::printf("  %-26s %016llx (%zu frames, after %td of the device's own)\n", "recording",
                static_cast<unsigned long long>(fingerprint), mixed.size() / 2, opening / 2);
    auto level = [&](const char* what) {
        for (const Segment& s : segments) {
            if (std::string(s.what) == what) return s.db;
        }
        return -120.f;
    };
    const float music = level("menu music"), bed = level("driving: music + engine"),
                engine = level("engine alone");
    EXPECT_LT(peak, 1.f) << "the output clips";
    EXPECT_GT(music, -40.f) << "the music is not heard";
    EXPECT_GT(engine, -40.f) << "the engine is not heard";
    EXPECT_LT(engine, bed + 0.5f) << "switching the music off did not lower the level";
    // Each effect over what plays with it: the driving's coin and hit over the music and the
    // engine, the end screen's over its (lowered) music.
    struct Effect {
        const char* what;
        float under;
    };
    float loudest = -120, quietest = 0;
    for (const Effect& e : {Effect{"coin", bed}, Effect{"hit", bed}, Effect{"win fanfare", music},
                            Effect{"payout ticks", music}, Effect{"fail", music}}) {
        const float db = level(e.what);
        EXPECT_GT(db, e.under + 3.f) << e.what << " is not heard over what plays with it (" << e.under
                                     << " dBFS)";
        loudest = std::max(loudest, db);
        quietest = std::min(quietest, db);
    }
    EXPECT_LT(loudest - quietest, 9.f)
        << "the effects are out of balance: " << quietest << " to " << loudest << " dBFS";
    std::remove(file.c_str());
}

}  // namespace
}  // namespace td::test
