/*
 * Turns a click on rich text into an opened web page. OnPointerClick passes the screen position to
 * OpenLinkAt, which finds the link's index and looks up its id in a new parse of the text.
 * AddressOf then makes an address of the id, and IsOpenableLink has the last word before it is
 * opened.
 */
#include "game/liveops/hyperlinks_text.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "platform/services.h"
#include "platform/web.h"

namespace td {
namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    // The length test must come first: std::equal walks the whole prefix and would read past the
    // end of a shorter text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// A scheme before the first ':' (letters, digits, '+', '-', '.', starting with a letter), as in
// "mailto:" or "javascript:".
bool HasScheme(const std::string& id) {
    const size_t colon = id.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // "host:port/..." reads as a scheme too; only a scheme followed by something that is not a
    // port number counts.
    const size_t after = colon + 1;
    // "example.com:8080/a" has a digit after the colon and is no scheme; "mailto:x" is one, and so
    // is "abc:", where nothing follows.
    return after >= id.size() || !std::isdigit(static_cast<unsigned char>(id[after]));
}

}  // namespace

void HyperlinksText::Awake() {
    if (!textMessage) textMessage = GetComponent<Text>();
}

void HyperlinksText::OnPointerClick(PointerEventData& eventData) {
    OpenLinkAt(eventData.position);
}

std::optional<std::string> HyperlinksText::AddressOf(const std::string& id) {
    // Must precede HasScheme, which would also match "https:" and refuse it.
    if (StartsWithNoCase(id, "http://") || StartsWithNoCase(id, "https://")) return id;
    if (HasScheme(id)) return std::nullopt;
    return WebPrefix + id;
}

bool HyperlinksText::OpenLinkAt(Vector2 screenPoint) {
    if (!textMessage) return false;
    const int index = textMessage->FindIntersectingLink(screenPoint);
    if (index < 0) return false;
    const RichText parsed = textMessage->Parse();
    // The index and the link list come from two separate calls, so the index is checked before
    // use.
    if (index >= static_cast<int>(parsed.links.size())) return false;
    const std::string& id = parsed.links[static_cast<size_t>(index)].id;
    if (id.empty()) return false;
    const std::optional<std::string> address = AddressOf(id);
    if (!address || !IsOpenableLink(*address)) {
        Log::Error("HyperlinksText: link \"", id, "\" is not a web address; not opened");
        return false;
    }
    Log::Info("Open link ", id);
    return Services::Links().OpenUrl(*address);
}

}  // namespace td
