#pragma once
// OpenGL for the drawing code: through libepoxy on the desktop, WebGL2 (OpenGL ES 3) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
