// A deterministic mutation fuzzer for the fuzz targets: the same seed and budget run the same
// inputs every time, so CTest can run a short budget on every build.
//   fuzz_runner TARGET CORPUS_DIR [--runs N] [--seed S] [--timeout SECONDS]
// Each run takes a corpus file, applies one to four mutations (bit flips, bytes set, inserted or
// removed, ranges repeated or cut, tokens a parser must weigh: huge and non-finite numbers, deep
// nesting, quotes) or splices two files, and feeds the result to the target. A crash or an
// input that runs past the time-out is written to fuzz-crash-TARGET.bin / fuzz-hang-TARGET.bin
// in the working folder, and the runner stops with a non-zero status.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/backend_wiring.h"
#include "fuzz/fuzz_targets.h"

namespace {

// What a signal handler may read: the input being run and where to write it.
const char* currentData = nullptr;
size_t currentSize = 0;
char crashFile[256] = "fuzz-crash.bin";
char hangFile[256] = "fuzz-hang.bin";

void WriteCurrent(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < currentSize) {
        const ssize_t n = ::write(fd, currentData + done, currentSize - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

void OnCrash(int signal) {
    WriteCurrent(crashFile);
    const char message[] = "fuzz: the target crashed; the input is in the crash file\n";
    (void)!::write(2, message, sizeof message - 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnHang(int) {
    WriteCurrent(hangFile);
    const char message[] = "fuzz: an input ran past the time-out; it is in the hang file\n";
    (void)!::write(2, message, sizeof message - 1);
    ::_exit(3);
}

const char* const kTokens[] = {
    "{",
    "}",
    "[",
    "]",
    "\"",
    ":",
    ",",
    "null",
    "true",
    "-1",
    "0",
    "1e39",
    "-1e39",
    "2147483648",
    "-2147483649",
    "9223372036854775808",
    "1e308",
    "NaN",
    "inf",
    "-0",
    "0.5",
    "\"hazards\"",
    "\"id\"",
    "\"x\"",
    "[[[[[[[[[[[[[[[[",
    "{\"a\":{\"a\":{\"a\":",
    "\\u0000",
    "\n",
    "wait ",
    "real ",
    "frames ",
    "expect ",
    "key ",
    "int ",
    "float ",
    "store ",
    "#",
    "\"\"",
};

class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng(seed) {}

    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng() % n); }

    std::string Mutate(std::string s, const std::vector<std::string>& corpus) {
        const uint32_t count = 1 + Below(4);
        for (uint32_t i = 0; i < count; ++i) MutateOnce(s, corpus);
        return s;
    }

private:
    void MutateOnce(std::string& s, const std::vector<std::string>& corpus) {
        const size_t at = s.empty() ? 0 : Below(static_cast<uint32_t>(s.size()));
        switch (Below(8)) {
            case 0:
                if (!s.empty()) s[at] = static_cast<char>(s[at] ^ (1u << Below(8)));
                break;
            case 1:
                if (!s.empty()) s[at] = static_cast<char>(Below(256));
                break;
            case 2:
                s.insert(at, 1, static_cast<char>(Below(256)));
                break;
            case 3:
                if (!s.empty())
                    s.erase(at, 1 + Below(static_cast<uint32_t>(std::min<size_t>(16, s.size() - at))));
                break;
            case 4: {
                if (s.empty()) break;
                const size_t length = 1 + Below(static_cast<uint32_t>(std::min<size_t>(64, s.size() - at)));
                const std::string piece = s.substr(at, length);
                s.insert(Below(static_cast<uint32_t>(s.size())), piece);
                break;
            }
            case 5:
            case 6:
                s.insert(at, kTokens[Below(std::size(kTokens))]);
                break;
            default: {  // splice: this input's head with another's tail
                const std::string& other = corpus[Below(static_cast<uint32_t>(corpus.size()))];
                const size_t from = other.empty() ? 0 : Below(static_cast<uint32_t>(other.size()));
                s = s.substr(0, at) + other.substr(from);
                break;
            }
        }
        if (s.size() > 64 * 1024) s.resize(64 * 1024);
    }

    std::mt19937 rng;
};

std::vector<std::string> ReadCorpus(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // the same order on every machine
    std::vector<std::string> corpus;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        corpus.push_back(text.str());
    }
    return corpus;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: fuzz_runner TARGET CORPUS_DIR [--runs N] [--seed S] [--timeout SECONDS]\n");
        return 2;
    }
    const std::string name = argv[1];
    const td::fuzz::Target target = td::fuzz::Find(name);
    if (!target) {
        std::fprintf(stderr, "fuzz: no target named %s (json, level, config, remote, script)\n",
                     name.c_str());
        return 2;
    }
    long runs = 2000;
    unsigned long seed = 1;
    unsigned timeout = 10;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs")
            runs = std::strtol(argv[i + 1], nullptr, 10);
        else if (flag == "--seed")
            seed = std::strtoul(argv[i + 1], nullptr, 10);
        else if (flag == "--timeout")
            timeout = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else {
            std::fprintf(stderr, "fuzz: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    const std::vector<std::string> corpus = ReadCorpus(argv[2]);
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz: no seed files in %s\n", argv[2]);
        return 2;
    }
    std::snprintf(crashFile, sizeof crashFile, "fuzz-crash-%s.bin", name.c_str());
    std::snprintf(hangFile, sizeof hangFile, "fuzz-hang-%s.bin", name.c_str());
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, OnCrash);
    std::signal(SIGALRM, OnHang);

    td::fuzz::Quiet();
    td::app::InstallPhysicsBackend();
    Mutator mutator(static_cast<uint32_t>(seed));
    long executions = 0;
    // The seeds as they are, then the mutations.
    for (long i = 0; i < runs + static_cast<long>(corpus.size()); ++i) {
        const std::string input =
            i < static_cast<long>(corpus.size())
                ? corpus[static_cast<size_t>(i)]
                : mutator.Mutate(corpus[mutator.Below(static_cast<uint32_t>(corpus.size()))], corpus);
        currentData = input.data();
        currentSize = input.size();
        ::alarm(timeout);
        target(input);
        ::alarm(0);
        ++executions;
    }
    std::printf("fuzz %s: %ld executions from %zu seeds (seed %lu), 0 crashes, 0 hangs\n", name.c_str(),
                executions, corpus.size(), seed);
    return 0;
}
