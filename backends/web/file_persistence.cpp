#include "backends/web/file_persistence.h"

#include <emscripten.h>

// The EM_ASM blocks below are JavaScript, which the C++ formatter would break ("!==" into "!= =").
// clang-format off

namespace td::web {

void PersistFiles() {
    EM_ASM({
        if (Module.tapdrivePersist) Module.tapdrivePersist();
    });
}

}  // namespace td::web
// clang-format on
