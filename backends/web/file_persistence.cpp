#include "backends/web/file_persistence.h"

#include <emscripten.h>

namespace td::web {

void PersistFiles() {
    EM_ASM({
        if (Module.tapdrivePersist) Module.tapdrivePersist();
    });
}

}  // namespace td::web
