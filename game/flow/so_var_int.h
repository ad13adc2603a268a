#pragma once
// A settings asset holding one integer that one component writes and others read (lives left,
// the cheapest price not yet owned). Shared by std::shared_ptr: every holder of the pointer sees
// the same value, which lasts for the run and starts from the value stored in the asset.
#include <cstdint>

namespace td {

struct SOVarInt {
    int32_t Value = 0;
};

}  // namespace td
