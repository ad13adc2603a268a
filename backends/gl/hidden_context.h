#pragma once
// A hidden window with a current OpenGL 3.3 core context, for tests and tools that draw offscreen
// (the renderer reads its own frame target, so nothing needs to be shown). Needs a display: under
// no display at all, run through tests/gl_run.sh, which starts a virtual one.
#include <memory>
#include <string>

namespace td::gl {

class HiddenContext {
public:
    HiddenContext();
    ~HiddenContext();
    HiddenContext(const HiddenContext&) = delete;
    HiddenContext& operator=(const HiddenContext&) = delete;

    // Opens the window and makes its context current. False, with `error` filled, on failure.
    bool Open(int width, int height, std::string& error);
    void Close();
    bool isOpen() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace td::gl
