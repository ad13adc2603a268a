#pragma once
// Opens the link under the player's finger in a rich text element (<link=id>...</link>). A link
// id is a web address: "https://..." or "http://..." as it stands, anything without a scheme
// gets the plain-web prefix ("http://"). Any other scheme (mailto:, file:, javascript: ...) is
// refused and logged; a link with an empty id does nothing and logs nothing.
//
// Scene contract: the component sits on an object that catches the pointer; `textMessage` is the
// text whose links it serves (empty: the Text on its own object).
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class HyperlinksText : public Behaviour, public IPointerClickHandler {
public:
    static constexpr const char* WebPrefix = "http://";

    Ref<Text> textMessage;

    void Awake() override;
    void OnPointerClick(PointerEventData& eventData) override;

    // Opens the link at a screen point; false when there is none there (or it was refused).
    bool OpenLinkAt(Vector2 screenPoint);
    // The address a link id opens; nullopt when the id names another scheme.
    static std::optional<std::string> AddressOf(const std::string& id);
};

}  // namespace td
