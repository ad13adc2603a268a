#pragma once
// A settings asset holding one float that one component writes and others read (the level
// progression, 0..1). Shared by std::shared_ptr like every asset; the value lasts for the run.

namespace td {

struct SOVarFloat {
    float Value = 0.f;
};

}  // namespace td
