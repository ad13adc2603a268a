// Which addresses may leave the game, shared by every link opener and web client.
#include <cctype>
#include <string>
#include <string_view>

#include "platform/web.h"

namespace td {
namespace {

// Only text is lowered, so prefix must already be lowercase: HTTP matches http, but a prefix with
// capitals would match nothing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    // One space, control character or DEL anywhere refuses the address, even after the host. An
    // empty address passes this loop and fails at the scheme.
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow: something before the first '/', '?' or '#' that is not just a port
    // or credentials.
    const std::size_t end = rest.find_first_of("/?#");
    // With no delimiter end is npos, and substr then takes the whole rest.
    std::string_view authority = rest.substr(0, end);
    // Cutting through the last @ leaves host and port: user@:80 becomes :80, which the next check
    // refuses.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.empty() || authority.front() == ':') return false;
    return true;
}

// Cuts the query and fragment first, then the credentials, so u:p@host/a?x=1 becomes host/a; a
// scheme in front is kept.
std::string AddressForLog(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeEnd = url.find("://");
    const std::size_t hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    const std::string_view authority =
        url.substr(hostStart, pathStart == std::string_view::npos ? url.npos : pathStart - hostStart);
    // The search stays inside the authority, so an @ in the path is kept.
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, hostStart));
    out += authority.substr(at + 1);
    if (pathStart != std::string_view::npos) out += url.substr(pathStart);
    return out;
}

}  // namespace td
