// Loading packaged assets by path: images, sprites, materials, documents, texts, profiles.
#include "tests/engine/resources/resource_fixture.h"

namespace td {
namespace {

using test::ResourceTest;

TEST_F(ResourceTest, PngBecomesRgbaTextureWithPixelsFromTheTopRow) {
    // The path has no extension; the loader finds the file for the requested type. The name is the
    // last part of the path.
    auto tex = Resources::Load<Texture2D>("Textures/checker");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->name, "checker");
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->height, 2);
    // Four bytes a pixel without padding between rows: 3 * 2 * 4 = 24.
    ASSERT_EQ(tex->pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(tex->GetPixel(0, 0), Color::red());
    EXPECT_EQ(tex->GetPixel(2, 0), Color::blue());
    // x comes first and row 0 is the top one, so this is the middle of the bottom row. Its partial
    // alpha of 128 must survive loading.
    EXPECT_EQ(tex->GetPixel(1, 1), Color::FromBytes(0, 0, 0, 128));
    EXPECT_EQ(tex->GetPixel(2, 1), Color::clear());

    // A grey image gains opaque alpha and equal channels.
    auto gray = Resources::Load<Texture2D>("Textures/gray");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->GetPixel(1, 0), Color::FromBytes(64, 64, 64, 255));
    EXPECT_EQ(gray->GetPixel(0, 1), Color::FromBytes(128, 128, 128, 255));
    // A load that succeeds writes no error, so an empty log also shows that no fallback was
    // reported.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ResourceTest, SpriteCoversTheWholeImage) {
    SpriteHandle sprite = Resources::Load<Sprite>("CarData/Car3/Color/0");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "0");
    EXPECT_EQ(sprite->size(), (Vector2{4, 4}));
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 4, 4}));
    EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
    ASSERT_NE(sprite->pixels, nullptr);
    ASSERT_EQ(sprite->pixels->size(), 4u * 4u * 4u);
    // The first four bytes are one pixel in the order red, green, blue, alpha.
    EXPECT_EQ((std::vector<uint8_t>(sprite->pixels->begin(), sprite->pixels->begin() + 4)),
              (std::vector<uint8_t>{255, 128, 0, 255}));
}

TEST_F(ResourceTest, CacheReturnsTheSameObjectPerTypeAndWorld) {
    auto tex = Resources::Load<Texture2D>("Textures/checker");
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/checker"), tex);
    // Same path as the texture but another type. The type is part of the cache's key, so the two
    // do not displace each other.
    auto sprite = Resources::Load<Sprite>("Textures/checker");
    EXPECT_EQ(Resources::Load<Sprite>("Textures/checker"), sprite);
    auto material = Resources::Load<Material>("CarData/Car3/Body/0");
    material->SetColor(Color::green());  // a shared asset: every user sees the change
    EXPECT_EQ(Resources::Load<Material>("CarData/Car3/Body/0")->color(), Color::green());
    // Compares two loads by identity: equal contents in two separate objects would not pass.
    EXPECT_EQ(Resources::Load<Json>("Data/levels"), Resources::Load<Json>("Data/levels"));
    EXPECT_EQ(Resources::Load<TextAsset>("Text/greeting"), Resources::Load<TextAsset>("Text/greeting"));

    Resources::UnloadAll();
    // After unloading, the material is read from its file again, so the green written to the old
    // object is gone.
    EXPECT_NE(Resources::Load<Material>("CarData/Car3/Body/0")->color(), Color::green());
    {
        World other;
        auto fresh = Resources::Load<Texture2D>("Textures/checker");
        EXPECT_NE(fresh, tex);
    }
}

TEST_F(ResourceTest, MaterialFromJsonCarriesEveryField) {
    auto m = Resources::Load<Material>("CarData/Car3/Body/0");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Car3 Red");
    EXPECT_EQ(m->shader().name, "Standard");
    EXPECT_EQ(m->color(), (Color{0.8f, 0.1f, 0.1f, 1.f}));
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::FromBytes(0x10, 0x20, 0x30));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(m->GetInt("_SrcBlend"), 5);
    EXPECT_EQ(m->GetInt("_DstBlend"), 10);
    EXPECT_EQ(m->GetInt("_ZWrite"), 0);
    EXPECT_EQ(m->GetVector("_Wind"), (Vector4{1, 2, 3, 4}));
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_EQ(m->mainTextureOffset(), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(m->mainTextureScale(), (Vector2{2, 3}));
    // The texture is a resource too, and the same cached one.
    EXPECT_EQ(m->mainTexture(), Resources::Load<Texture2D>("Textures/checker"));
    EXPECT_TRUE(log.Errors().empty());

    // A renderer's own copy of a loaded material leaves the asset alone.
    GameObject* go = GameObject::Create("car");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    // The first material() call copies, so black goes to the renderer's copy. Writing through
    // sharedMaterial() would change the cached asset for all its users.
    r->material()->SetColor(Color::black());
    EXPECT_EQ(m->color(), (Color{0.8f, 0.1f, 0.1f, 1.f}));
}

TEST_F(ResourceTest, MaterialWithBadValuesLoadsWhatWasGoodAndNamesTheRest) {
    auto m = Resources::Load<Material>("Materials/Typos");
    // Bad values do not make the load fail: the material is returned with defaults in their place,
    // so a caller sees the trouble in the log and not as null.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Typos");
    // The file names a shader that does not exist, so the material falls back to Standard, and the
    // defaults checked below are that shader's.
    EXPECT_EQ(m->shader().name, "Standard");
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);  // the shader's default stays
    EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.5f);
    // The bad queue value is ignored, which leaves the shader's own queue of 2000.
    EXPECT_EQ(m->renderQueue(), 2000);
    for (const char* what :
         {"Legacy/NoSuchShader", "\"color\"", "_Glossiness", "renderQueue", "\"colour\""}) {
        // Each of the five problems gets one error of its own, with the file and the offending
        // entry, so one mistake does not hide the next.
        EXPECT_EQ(Errors({"Materials/Typos.json", what}), 1) << what;
    }
}

TEST_F(ResourceTest, JsonAndTextDocuments) {
    auto doc = Resources::Load<Json>("Data/levels");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetString("title"), "Sequence");
    // Has to stop the test if it fails: the next line reads index 2, the third and last entry.
    ASSERT_EQ(doc->Find("levels")->Size(), 3u);
    EXPECT_EQ(doc->Find("levels")->At(2).AsInt(), 3);

    auto text = Resources::Load<TextAsset>("Text/greeting");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name, "greeting");
    EXPECT_EQ(text->text, "Hello, driver.\nSecond line.\n");
    // A text asset may also be a .json file, read as it is.
    auto raw = Resources::Load<TextAsset>("Data/levels");
    ASSERT_NE(raw, nullptr);
    // These ten characters are the start of the file as written. The same path loaded as Json
    // gives the parsed document instead.
    EXPECT_EQ(raw->text.substr(0, 10), "{\"levels\":");
}

TEST_F(ResourceTest, PostProcessProfileFromJsonAppliesToTheCameraComponent) {
    auto day = Resources::Load<PostProcessProfile>("PostProcessing/Day");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->name, "Day");
    EXPECT_TRUE(day->settings.bloom.enabled);
    EXPECT_FLOAT_EQ(day->settings.bloom.intensity, 2.5f);
    EXPECT_FLOAT_EQ(day->settings.colorGrading.saturation, 15.f);
    EXPECT_EQ(day->settings.colorGrading.colorFilter, (Color{1, 0.95f, 0.9f, 1}));
    EXPECT_FALSE(day->settings.vignette.enabled);
    // The component sits on a plain object without a Camera, and applying a profile works all the
    // same.
    auto* post = GameObject::Create("camera")->AddComponent<PostProcessing>();
    ASSERT_TRUE(day->ApplyTo(post));
    // The threshold was not checked on the profile above; here it shows that values reach the
    // component from the file by way of the profile.
    EXPECT_FLOAT_EQ(post->settings.bloom.threshold, 0.9f);
    EXPECT_EQ(post->profileName, "Day");
}

// Every way a load can fail returns null and names the path in one error line.
struct FailureCase {
    const char* name;
    // Returns a bool so that loads of different types fit one table: each lambda makes its typed
    // call and reports only whether the result was null.
    std::function<bool()> load;  // true when the result is null
    // Without an extension when no file was found, as in "Data/none", and with it when a file was
    // found but could not be used, as in "Data/broken.json".
    const char* path;
    const char* reason;
};

TEST_F(ResourceTest, FailuresReturnNullAndNameThePath) {
    const FailureCase cases[] = {
        {"missing texture", [] { return !Resources::Load<Texture2D>("Textures/none"); }, "Textures/none",
         "no Texture2D"},
        {"missing sprite", [] { return !Resources::Load<Sprite>("CarData/Car9/Color/0"); },
         "CarData/Car9/Color/0", "no Sprite"},
        {"missing material", [] { return !Resources::Load<Material>("CarData/Car3/Body/4"); },
         "CarData/Car3/Body/4", "no Material"},
        {"missing text", [] { return !Resources::Load<TextAsset>("Text/none"); }, "Text/none",
         "no TextAsset"},
        {"missing document", [] { return !Resources::Load<Json>("Data/none"); }, "Data/none",
         "no JSON document"},
        {"broken document", [] { return !Resources::Load<Json>("Data/broken"); }, "Data/broken.json",
         "not valid JSON"},
        {"broken image", [] { return !Resources::Load<Texture2D>("Textures/broken"); }, "Textures/broken.png",
         "not a readable image"},
        {"a folder", [] { return !Resources::Load<Texture2D>("Textures"); }, "Textures", "no Texture2D"},
        {"not a material", [] { return !Resources::Load<Material>("Data/list"); }, "Data/list.json",
         "not a material"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so the counts below belong to this load alone.
        log.lines.clear();
        EXPECT_TRUE(c.load());
        EXPECT_EQ(Errors({c.path, c.reason}), 1);
        // Together with the check above: one error has both the path and the reason, and there is
        // no second one, so a failure is reported once.
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // A failure is not cached as an absence: the next load tries again (and logs again).
    log.lines.clear();
    // The table has already tried this path. Had the absence been cached, this load would return
    // null without a new error and the next check would find none.
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/none"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace td
