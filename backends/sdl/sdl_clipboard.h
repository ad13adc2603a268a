#pragma once
// The system clipboard through SDL (needs SDL's video, which the window brings up). Without it
// the text is kept in memory, so the game still reads back what it put there.
#include <string>
#include <string_view>

#include "platform/web.h"

namespace td::sdl {

class SdlClipboard final : public ClipboardService {
public:
    void SetText(std::string_view text) override;
    std::string GetText() const override;

private:
    std::string fallback_;
};

}  // namespace td::sdl
