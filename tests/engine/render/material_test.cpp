// Materials: what a copy keeps, how renderers share or own them, and the blend settings the
// fading obstacles write.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "platform/rendering.h"

namespace td {
namespace {

// Sets values of every kind the comparison below reads: colours, numbers, a vector, a texture with
// offset and scale, keywords and the queue. They differ from the defaults, such as white, scale
// (1, 1) and queue 2000, so a value lost in copying shows up.
std::shared_ptr<Material> FullyDressed() {
    auto tex = std::make_shared<Texture2D>(2, 2);
    auto m = std::make_shared<Material>(*Shader::Find("Standard"));
    m->name = "Body";
    m->SetColor(Color{0.1f, 0.2f, 0.3f, 0.4f});
    m->SetColor("_EmissionColor", Color::red());
    m->SetFloat("_Glossiness", 0.9f);
    m->SetInt("_SrcBlend", 5);
    m->SetVector("_Wind", Vector4{1, 2, 3, 4});
    m->SetMainTexture(tex);
    m->SetMainTextureOffset({0.25f, 0.75f});
    m->SetMainTextureScale({2.f, 3.f});
    // No texture is set for this slot, so its offset has to be stored and copied independently of
    // a texture.
    m->SetTextureOffset("_BumpMap", {0.5f, 0.5f});
    m->EnableKeyword("_ALPHABLEND_ON");
    m->EnableKeyword("_EMISSION");
    m->SetRenderQueue(3000);
    return m;
}

// Name and instance id are left out because they are not part of the look:
// CopyPropertiesFromMaterial keeps the target's name, and a copy has an id of its own.
void ExpectSameLook(const Material& a, const Material& b) {
    // Compares addresses, so both materials must refer to the very same shader object. This works
    // for separately made materials because each refers to the shader that Find returned.
    EXPECT_EQ(&a.shader(), &b.shader());
    EXPECT_EQ(a.color(), b.color());
    EXPECT_EQ(a.GetColor("_EmissionColor"), b.GetColor("_EmissionColor"));
    EXPECT_FLOAT_EQ(a.GetFloat("_Glossiness"), b.GetFloat("_Glossiness"));
    EXPECT_EQ(a.GetInt("_SrcBlend"), b.GetInt("_SrcBlend"));
    EXPECT_EQ(a.GetVector("_Wind"), b.GetVector("_Wind"));
    EXPECT_EQ(a.mainTexture(), b.mainTexture());
    EXPECT_EQ(a.mainTextureOffset(), b.mainTextureOffset());
    EXPECT_EQ(a.mainTextureScale(), b.mainTextureScale());
    EXPECT_EQ(a.GetTextureOffset("_BumpMap"), b.GetTextureOffset("_BumpMap"));
    EXPECT_EQ(a.shaderKeywords(), b.shaderKeywords());
    EXPECT_EQ(a.renderQueue(), b.renderQueue());
}

TEST(Material, CopyKeepsEveryPropertyAndIsIndependent) {
    auto original = FullyDressed();
    Material copy(*original);
    ExpectSameLook(*original, copy);
    EXPECT_EQ(copy.name, "Body");
    // Copying must not copy the identity: anything keyed by instance id has to see two materials.
    EXPECT_NE(copy.GetInstanceID(), original->GetInstanceID());

    // One write for each kind of state, then the original is read back. Storage shared between the
    // two would show the copy's values there.
    copy.SetColor(Color::green());
    copy.SetFloat("_Glossiness", 0.1f);
    copy.DisableKeyword("_ALPHABLEND_ON");
    copy.SetRenderQueue(-1);
    copy.SetMainTextureOffset({0, 0});
    EXPECT_EQ(original->color(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_FLOAT_EQ(original->GetFloat("_Glossiness"), 0.9f);
    EXPECT_TRUE(original->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(original->renderQueue(), 3000);
    EXPECT_EQ(original->mainTextureOffset(), (Vector2{0.25f, 0.75f}));
}

TEST(Material, CopyPropertiesKeepsShaderAndNameButTakesTheLook) {
    auto colour = FullyDressed();
    // Uses the same shader as the source, because ExpectSameLook also compares shaders and this
    // copy leaves the target's shader as it was.
    Material body(*Shader::Find("Standard"));
    body.name = "CarBody";
    // Set only on the target, to tell replacing from merging: a merge would leave it in place.
    body.SetFloat("_OnlyHere", 7.f);
    body.CopyPropertiesFromMaterial(*colour);
    ExpectSameLook(*colour, body);
    EXPECT_EQ(body.name, "CarBody");
    // Values the source lacks are replaced, not merged: the body now looks like the colour.
    EXPECT_FALSE(body.HasProperty("_OnlyHere"));

    // With a different shader ExpectSameLook would fail on its first check, so this part compares
    // the shader's name and the colour alone.
    Material unlit(*Shader::Find("Unlit/Color"));
    unlit.CopyPropertiesFromMaterial(*colour);
    EXPECT_EQ(unlit.shader().name, "Unlit/Color");
    EXPECT_EQ(unlit.color(), colour->color());
}

TEST(Material, ValueKindsAndDefaults) {
    Material m;
    EXPECT_EQ(m.shader().name, "Standard");
    EXPECT_EQ(m.color(), Color::white());  // declared by the shader
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Nope"));

    m.SetInt("_ZWrite", 0);
    EXPECT_FLOAT_EQ(m.GetFloat("_ZWrite"), 0.f);  // numbers are one kind
    m.SetFloat("_Mode", 2.6f);
    // Reading a number as an integer rounds to the nearest: 2.6 gives 3, where cutting off the
    // fraction would give 2.
    EXPECT_EQ(m.GetInt("_Mode"), 3);

    m.SetColor("_Tint", Color{0.5f, 0.25f, 0.f, 1.f});
    // A colour can be read as a vector, with red, green, blue and alpha in x, y, z and w.
    EXPECT_EQ(m.GetVector("_Tint"), (Vector4{0.5f, 0.25f, 0.f, 1.f}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Tint", -1.f), -1.f);  // a colour is no number
    EXPECT_EQ(m.GetColor("_Missing", Color::yellow()), Color::yellow());
    EXPECT_EQ(m.mainTextureScale(), (Vector2{1, 1}));
    // HasProperty was true for this name above, yet the texture is null: a declared property need
    // not have a texture, so callers still have to check.
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST(Material, RenderQueueMinusOneMeansTheShadersQueue) {
    Material standard(*Shader::Find("Standard"));
    EXPECT_EQ(standard.renderQueue(), RenderQueue::Geometry);
    standard.SetRenderQueue(2450);
    EXPECT_EQ(standard.renderQueue(), 2450);
    standard.SetRenderQueue(-1);
    EXPECT_EQ(standard.renderQueue(), 2000);
    // The raw value keeps the -1 that renderQueue() resolves to the shader's 2000, so it shows
    // whether a material has a queue of its own.
    EXPECT_EQ(standard.rawRenderQueue(), -1);

    Material transparent(*Shader::Find("Unlit/Transparent"));
    EXPECT_EQ(transparent.renderQueue(), RenderQueue::Transparent);
    // An unknown shader name gives null. The tests dereference Find's result directly only for
    // names that exist.
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
}

// The blend settings a fading obstacle writes, as a table: every mode must read back exactly,
// whatever mode came before.
struct BlendMode {
    const char* name;
    int src, dst, zwrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;      // written
    int effective;  // read back
};
// Only "Opaque" has different queue values: it writes -1 and reads back 2000, the queue of the
// Standard shader that a default material uses. The modes with their own queue read back what they
// wrote.
const BlendMode kModes[] = {
    {"Opaque", 1, 0, 1, false, false, false, -1, 2000},
    {"Cutout", 1, 0, 1, true, false, false, 2450, 2450},
    {"Fade", 5, 10, 0, false, true, false, 3000, 3000},
    {"Transparent", 1, 10, 0, false, false, true, 3000, 3000},
};

// Writes every setting of the mode, including those that are off. Leaving one out would let the
// earlier mode show through, for example the zero _ZWrite of "Fade" in a material switched to
// "Cutout".
void Write(Material& m, const BlendMode& b) {
    m.SetInt("_SrcBlend", b.src);
    m.SetInt("_DstBlend", b.dst);
    m.SetInt("_ZWrite", b.zwrite);
    // Each keyword is either enabled or disabled, never skipped, so going from "Fade" to
    // "Transparent" removes _ALPHABLEND_ON as well as adding _ALPHAPREMULTIPLY_ON.
    auto keyword = [&](const char* k, bool on) { on ? m.EnableKeyword(k) : m.DisableKeyword(k); };
    keyword("_ALPHATEST_ON", b.alphaTest);
    keyword("_ALPHABLEND_ON", b.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", b.premultiply);
    m.SetRenderQueue(b.queue);
}

TEST(Material, BlendSettingsReadBackForEveryModeTransition) {
    for (const BlendMode& from : kModes) {
        // Four modes against four give 16 pairs, including each mode onto itself, where writing
        // the same values again must change nothing.
        for (const BlendMode& to : kModes) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            Material m;
            // The starting mode goes in before the copy is made, so the copy inherits its
            // keywords, numbers and queue, and the second Write has to undo them.
            Write(m, from);
            Material copy(m);  // the fading obstacle writes into a copy
            Write(copy, to);
            EXPECT_EQ(copy.GetInt("_SrcBlend"), to.src);
            EXPECT_EQ(copy.GetInt("_DstBlend"), to.dst);
            EXPECT_EQ(copy.GetInt("_ZWrite"), to.zwrite);
            EXPECT_EQ(copy.IsKeywordEnabled("_ALPHATEST_ON"), to.alphaTest);
            EXPECT_EQ(copy.IsKeywordEnabled("_ALPHABLEND_ON"), to.alphaBlend);
            EXPECT_EQ(copy.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), to.premultiply);
            EXPECT_EQ(copy.renderQueue(), to.effective);
            EXPECT_EQ(m.renderQueue(), from.effective);  // the source is untouched
        }
    }
}

class RendererMaterials : public ::testing::Test {
protected:
    // The shared material may be null, as in the slot test, which fills the slots itself
    // afterwards.
    MeshRenderer* MakeRenderer(const std::string& name, std::shared_ptr<Material> shared) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(shared));
        return r;
    }
    // Test fixtures are built anew for each test, so objects and materials of one test never reach
    // the next. As a member it exists before the test body creates its first object.
    World world;
};

TEST_F(RendererMaterials, MaterialIsAPerRendererCopyMadeOnce) {
    auto shared = std::make_shared<Material>();
    shared->name = "Hurdle";
    shared->SetColor(Color::red());
    MeshRenderer* a = MakeRenderer("a", shared);
    MeshRenderer* b = MakeRenderer("b", shared);

    // The first call to material() makes the copy, puts it in the renderer's slot and adds "
    // (Instance)" to the name. Reading sharedMaterial() makes no copy.
    std::shared_ptr<Material> own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Hurdle (Instance)");
    EXPECT_EQ(own->color(), Color::red());
    EXPECT_EQ(a->material(), own);        // the same copy on later calls
    EXPECT_EQ(a->sharedMaterial(), own);  // it replaced the shared one
    // Written to a's copy only. The other renderer and the shared material must stay red, which is
    // what lets one obstacle fade while the rest stay solid.
    own->SetColor(Color{1, 0, 0, 0.2f});
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(shared->color(), Color::red());

    // Changing the shared asset reaches every renderer that still uses it, not the copy.
    shared->SetColor(Color::blue());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::blue());
    EXPECT_EQ(a->material()->color(), (Color{1, 0, 0, 0.2f}));
}

TEST_F(RendererMaterials, GivenMaterialIsOwnAndSharedOneIsNot) {
    auto shared = std::make_shared<Material>();
    MeshRenderer* r = MakeRenderer("r", shared);
    auto given = std::make_shared<Material>(*shared);
    // Marks the given material as the renderer's own, so material() returns it unchanged. The
    // caller keeps a pointer to the same object, and its later writes show on this renderer.
    r->SetMaterial(given);
    EXPECT_EQ(r->material(), given);  // no second copy
    r->SetSharedMaterial(shared);
    EXPECT_NE(r->material(), shared);  // shared again: the next material() copies
}

TEST_F(RendererMaterials, EverySlotGetsItsOwnCopy) {
    auto paint = std::make_shared<Material>();
    auto glass = std::make_shared<Material>(*Shader::Find("Unlit/Transparent"));
    // Starts without a material; the next call replaces the slots with three, the middle one
    // empty.
    MeshRenderer* r = MakeRenderer("r", nullptr);
    r->SetSharedMaterials({paint, nullptr, glass});
    auto own = r->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], paint);
    EXPECT_EQ(own[1], nullptr);  // an empty slot stays empty
    EXPECT_NE(own[2], glass);
    EXPECT_EQ(own[2]->renderQueue(), 3000);
    // The second call returns the same pointers in the same order, so the copies are made once for
    // the whole renderer and not on each call.
    EXPECT_EQ(r->materials(), own);
}

TEST_F(RendererMaterials, InstantiatedRendererSharesUntilItCopiesForItself) {
    auto shared = std::make_shared<Material>();
    MeshRenderer* original = MakeRenderer("obstacle", shared);
    // The original makes its own copy before it is cloned, so the clone starts from a renderer
    // that already owns its material.
    std::shared_ptr<Material> originalsOwn = original->material();

    GameObject* clone = Instantiate(original->gameObject());
    auto* copy = clone->GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    // The clone refers to the original's copy but does not own it. If ownership were cloned too,
    // material() on the clone would hand out the same object, and the green below would tint both.
    EXPECT_EQ(copy->sharedMaterial(), originalsOwn);
    std::shared_ptr<Material> clonesOwn = copy->material();
    EXPECT_NE(clonesOwn, originalsOwn);
    clonesOwn->SetColor(Color::green());
    EXPECT_EQ(originalsOwn->color(), Color::white());
    // The original still owns its copy after cloning: asking again gives the same object, not a
    // new one.
    EXPECT_EQ(original->material(), originalsOwn);
}

}  // namespace
}  // namespace td
