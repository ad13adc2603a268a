// A hidden SDL window holding an OpenGL 3.3 core context.
#include "backends/gl/hidden_context.h"

#include <SDL.h>

namespace td::gl {

// Keeps the SDL types out of the header. ownsVideo records whether this object started SDL video
// and so has to stop it.
struct HiddenContext::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
};

HiddenContext::HiddenContext() : handles_(std::make_unique<Handles>()) {}

HiddenContext::~HiddenContext() {
    Close();
}

bool HiddenContext::Open(int width, int height, std::string& error) {
    Close();
    // If the program already runs SDL video, it is left alone here and Close will not shut it
    // down.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        handles_->ownsVideo = true;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    handles_->window =
        SDL_CreateWindow("tapdrive-offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!handles_->window) {
        // The message is copied before Close, whose own SDL calls could replace it. Close then
        // undoes whatever was already opened.
        error = std::string("SDL window: ") + SDL_GetError();
        Close();
        return false;
    }
    handles_->context = SDL_GL_CreateContext(handles_->window);
    if (!handles_->context) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(handles_->window, handles_->context);
    return true;
}

// Takes things down in reverse order of creation: the context, its window, then video. Clearing
// the handles afterwards lets Open or the destructor call it again.
void HiddenContext::Close() {
    if (!handles_) return;
    if (handles_->context) SDL_GL_DeleteContext(handles_->context);
    if (handles_->window) SDL_DestroyWindow(handles_->window);
    if (handles_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *handles_ = Handles{};
}

bool HiddenContext::isOpen() const {
    return handles_ && handles_->context;
}

}  // namespace td::gl
