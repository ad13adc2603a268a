// Opening links: only http(s), and the address reaches the opener as one untouched argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/desktop/link_opener.h"
#include "tests/support/temp_dir.h"

namespace td::test {
namespace {

namespace fs = std::filesystem;

class LinkOpenerTest : public ::testing::Test {
protected:
    LinkOpenerTest() {
        // A stand-in opener that writes each argument it got on its own line.
        recorder = (dir / "record-open").string();
        std::ofstream(recorder) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                << (dir / "args").string() << ".tmp\"\nmv \"" << (dir / "args").string()
                                << ".tmp\" \"" << (dir / "args").string() << "\"\n";
        ::chmod(recorder.c_str(), 0755);
    }

    // The recorded arguments, once the opener has run.
    std::string Arguments() {
        for (int i = 0; i < 300 && !fs::exists(dir / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "args");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    TempDir folder;
    const fs::path& dir = folder.Path();
    std::string recorder;
};

TEST_F(LinkOpenerTest, AnAddressWithShellCharactersArrivesAsOneArgument) {
    // Characters a shell would act on; a link holds no white space, so the command is one word.
    const std::string pwned = (dir / "pwned").string();
    const std::string tricky = "https://example.com/a?b=1&c=$(touch${IFS}" + pwned + ");d=`id`|e>" + pwned;
    desktop::XdgLinkOpener opener(recorder);
    ASSERT_TRUE(opener.OpenUrl(tricky));
    EXPECT_EQ(Arguments(), tricky + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(LinkOpenerTest, OnlyHttpAndHttpsAddressesAreOpened) {
    desktop::XdgLinkOpener opener(recorder);
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=td", "", "https://",
          "http://host name", "ftp://example.com", "-https://example.com"}) {
        EXPECT_FALSE(opener.OpenUrl(refused)) << refused;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(dir / "args")) << "nothing was started for a refused address";
    EXPECT_TRUE(opener.OpenUrl("HTTP://Example.com/page"));
    EXPECT_EQ(Arguments(), "HTTP://Example.com/page\n");
}

TEST_F(LinkOpenerTest, AMissingOpenerIsAFailureNotACrash) {
    desktop::XdgLinkOpener opener((dir / "no-such-opener").string());
    EXPECT_FALSE(opener.OpenUrl("https://example.com"));
}

}  // namespace
}  // namespace td::test
