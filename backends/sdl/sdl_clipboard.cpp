/*
 * Keeps its own copy of the last text set, which reads fall back on when SDL offers none.
 */
#include "backends/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/log.h"

namespace td::sdl {

void SdlClipboard::SetText(std::string_view text) {
    // The copy also supplies the terminating zero that SDL needs and a string_view may lack.
    fallback_ = std::string(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_SetClipboardText(fallback_.c_str()) != 0) {
        Log::Error("Clipboard: the system clipboard refused the text (", SDL_GetError(),
                   "); kept in the game");
    }
}

std::string SdlClipboard::GetText() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() == SDL_FALSE) return fallback_;
    char* text = SDL_GetClipboardText();
    if (!text) return fallback_;
    std::string result(text);
    // SDL allocated the text, so SDL frees it.
    SDL_free(text);
    return result;
}

}  // namespace td::sdl
