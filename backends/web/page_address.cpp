#include "backends/web/page_address.h"

#include <emscripten.h>

// The EM_ASM blocks below are JavaScript, which the C++ formatter would break.
// clang-format off

namespace td::web {
namespace {

// A text of the page's address (0: the query, 1: the address of `argument` beside the page),
// copied out of the page.
std::string PageText(int which, const std::string& argument) {
    const int size = EM_ASM_INT({
        const text = $0 === 0 ? location.search : new URL(UTF8ToString($1), location.href).href;
        Module.tapdrivePageText = text;
        return lengthBytesUTF8(text) + 1;
    }, which, argument.c_str());
    std::string text(static_cast<size_t>(size), '\0');
    EM_ASM({ stringToUTF8(Module.tapdrivePageText, $0, $1); delete Module.tapdrivePageText; }, text.data(), size);
    text.resize(static_cast<size_t>(size - 1));
    return text;
}

}  // namespace

std::string PageQuery() {
    return PageText(0, "");
}

std::string AddressBesidePage(const std::string& file) {
    return PageText(1, file);
}

}  // namespace td::web
// clang-format on
