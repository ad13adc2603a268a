// libFuzzer's entry for one target, chosen when the binary is built (TAPDRIVE_FUZZ_TARGET).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    td::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const td::fuzz::Target target = td::fuzz::Find(TAPDRIVE_FUZZ_TARGET);
    target(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
