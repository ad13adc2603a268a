// A resource path can never leave the resource folder, however it is spelled.
#include "tests/engine/resources/resource_fixture.h"

namespace td {
namespace {

namespace fs = std::filesystem;

// A scratch folder laid out before the resource folder is pointed into it (bases are built in
// order): root/ holds the resources; secrets and link targets lie beside it.
struct ScratchLayout {
    ScratchLayout() {
        scratch.Write("root/inside.txt", "in");
        scratch.Write("root/sub/deep.txt", "deep");
        scratch.Write("root/sub/level.json", "{\"ok\": true}");
        scratch.Write("secret.txt", "SECRET");
        scratch.Write("secret.json", "{\"secret\": true}");
        scratch.Write("outside/secret.txt", "SECRET");
        // The text is no real picture, but the file exists, so a null texture for this path cannot
        // be put down to a missing file.
        scratch.Write("outside/secret.png", "not even read");
        fs::create_directory_symlink(scratch.Path() / "outside", scratch.Path() / "root" / "escape");
        fs::create_symlink(scratch.Path() / "secret.txt", scratch.Path() / "root" / "leak.txt");
        fs::create_directory_symlink(scratch.Path() / "root" / "sub", scratch.Path() / "root" / "alias");
        fs::create_directory_symlink(scratch.Path() / "root", scratch.Path() / "rootlink");
    }
    test::TempDir scratch;
};

// The bases are destroyed in reverse order, so ResetRoot runs while the scratch folder still
// exists.
class PathSafety : protected ScratchLayout, public test::ResourceTest {
protected:
    PathSafety() : ScratchLayout(), ResourceTest((scratch.Path() / "root").string()) {}
};

// The path is a std::string because one case holds a NUL byte, which a plain C string could not
// carry past that point.
struct Escape {
    const char* name;
    std::string path;
};

TEST_F(PathSafety, EscapesAreRefusedAndNothingIsRead) {
    const std::string secretAbsolute = (scratch.Path() / "secret").string();
    // Resource paths are given without an extension, so "../secret" would reach the real
    // secret.txt. In the NUL case the length 20 counts 6 letters, the NUL and the 13 characters
    // after it; without it the string would end at "inside", a path that loads.
    const Escape escapes[] = {
        {"parent", "../secret"},
        {"down then up", "a/../../secret"},
        {"deep then up", "sub/../../secret"},
        {"up inside", "sub/../inside"},  // stays inside, but '..' is never accepted
        {"system file", "/etc/passwd"},
        {"absolute", secretAbsolute},
        {"backslash", "a\\b"},
        {"backslash up", "..\\secret"},
        {"nul byte", std::string("inside\0/../../secret", 20)},
        {"dot", "./inside"},
        {"empty part", "sub//deep"},
        {"trailing slash", "sub/"},
        {"empty", ""},
        {"drive", "C:secret"},
        {"symlinked folder", "escape/secret"},
        {"symlinked file", "leak"},
    };
    for (const Escape& e : escapes) {
        SCOPED_TRACE(e.name);
        log.lines.clear();
        EXPECT_EQ(Resources::Load<TextAsset>(e.path), nullptr);
        // One error in total, and the next check finds "refused" in it, so a refusal does not go
        // on to log a second failure such as a missing file.
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(Errors({"refused"}), 1);
    }
    // Every kind of asset goes through the same gate.
    log.lines.clear();
    EXPECT_EQ(Resources::Load<Texture2D>("escape/secret"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("../outside/secret"), nullptr);
    EXPECT_EQ(Resources::Load<Json>("../secret"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("../secret"), nullptr);
    EXPECT_EQ(Resources::Load<PostProcessProfile>("/etc/passwd"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("../secret"), nullptr);
    // Six loads give six refusals, and the total below shows that no loader added an error of its
    // own.
    EXPECT_EQ(Errors({"refused"}), 6);
    EXPECT_EQ(log.Errors().size(), 6u);
}

TEST_F(PathSafety, NulBytesAreShownEscapedInTheLog) {
    // The length 7 keeps the NUL and "side" in the string; without it the path would be just "in".
    EXPECT_EQ(Resources::Load<TextAsset>(std::string("in\0side", 7)), nullptr);
    EXPECT_EQ(Errors({"in\\x00side", "NUL"}), 1);
}

TEST_F(PathSafety, PathsInsideLoadIncludingLinksThatStayInside) {
    auto inside = Resources::Load<TextAsset>("inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->text, "in");
    // The link alias leads to root/sub, so this reads root/sub/deep.txt. Where a link ends
    // decides, not the fact that it is a link.
    auto deep = Resources::Load<TextAsset>("alias/deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->text, "deep");
    auto doc = Resources::Load<Json>("sub/level");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetBool("ok"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PathSafety, RootReachedThroughALinkStillGuards) {
    // Files found below rootlink resolve to paths under root. A check against the unresolved name
    // of the root would refuse even "inside", so both sides have to be resolved before they are
    // compared.
    Resources::SetRoot((scratch.Path() / "rootlink").string());
    auto inside = Resources::Load<TextAsset>("inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->text, "in");
    EXPECT_EQ(Resources::Load<TextAsset>("escape/secret"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("leak"), nullptr);
    EXPECT_EQ(Errors({"refused"}), 2);
}

}  // namespace
}  // namespace td
