#include "backends/web/page_reports.h"

#include <emscripten.h>

#include <utility>

// The EM_ASM block below is JavaScript, which the C++ formatter would break.
// clang-format off

namespace td::web {
namespace {

std::function<std::string(std::string_view)>& Handler() {
    static std::function<std::string(std::string_view)> handler;
    return handler;
}

}  // namespace

void ServePageReports(std::function<std::string(std::string_view name)> handler) {
    Handler() = std::move(handler);
    EM_ASM({
        Module.tapdriveReport = (name) => Module.ccall('tapdrive_report', 'string', ['string'], [String(name)]);
    });
}

}  // namespace td::web

// Called by the page (ccall); the text lives until the next report.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapdrive_report(const char* name) {
    static std::string text;
    auto& handler = td::web::Handler();
    text = handler ? handler(name ? name : "") : std::string();
    return text.c_str();
}
// clang-format on
