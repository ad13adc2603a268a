/*
 * Answers a page's question, given as a report name, with a JSON text built afresh from the live
 * interface, the managers or the stored preferences. Nothing is kept between calls. For the
 * controls, each candidate is clipped by the masks above it, tested for something drawn, and then
 * converted from screen pixels to window coordinates.
 */
#include "app/page/page_reports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backends/sdl/sdl_window.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphics.h"

namespace td::app {
namespace {

// The part of a control its lists' masks let through, screen pixels.
Rect VisibleRect(const GameObject* go) {
    Rect r = RectTransformUtility::WorldCornersToScreenRect(go->rectTransform());
    // The walk starts at the parent, so a mask on the control itself does not clip it. Nested
    // masks each cut what the previous one left.
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<RectMask2D>()) continue;
        const Rect mask = RectTransformUtility::WorldCornersToScreenRect(t->gameObject()->rectTransform());
        const float x0 = std::max(r.xMin(), mask.xMin()), y0 = std::max(r.yMin(), mask.yMin());
        const float x1 = std::min(r.xMax(), mask.xMax()), y1 = std::min(r.yMax(), mask.yMax());
        // A control from x 100 to 300 under a mask from 0 to 250 keeps a width of 150. With no
        // overlap the difference is negative and becomes 0, and further masks cannot make it grow
        // again.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    return r;
}

Json Controls(const sdl::SdlWindow& window) {
    const std::vector<UiDrawItem> drawn = Canvas::CollectDrawList();
    // Something of the control is drawn (a panel parked while hidden, on a disabled canvas, is not).
    auto isDrawn = [&drawn](const GameObject* go) {
        return std::any_of(drawn.begin(), drawn.end(), [go](const UiDrawItem& item) {
            return item.color.a > 0.02f && item.graphic->transform()->IsChildOf(go->transform());
        });
    };
    Json controls = Json::MakeArray();
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        GameObject* go = s->gameObject();
        if (!go->activeInHierarchy() || !s->isActiveAndEnabled()) continue;
        const Rect r = VisibleRect(go);
        // The draw list is searched last, only for controls that still have a visible area.
        if (r.width <= 0.5f || r.height <= 0.5f || !isDrawn(go)) continue;
        // Screen pixels have their origin at the bottom left: the top-left corner is (xMin, yMax).
        int left = 0, top = 0, right = 0, bottom = 0;
        window.ScreenToWindow(r.xMin(), r.yMax(), left, top);
        window.ScreenToWindow(r.xMax(), r.yMin(), right, bottom);
        controls.Push(Json::MakeObject(
            {{"name", go->name}, {"x", left}, {"y", top}, {"w", right - left}, {"h", bottom - top}}));
    }
    return Json::MakeObject({{"controls", std::move(controls)}});
}

// The level in play and the game's state.
Json Game() {
    Json report = Json::MakeObject();
    // A manager that does not exist leaves its key out, so the report can be an empty object.
    if (LevelManager* levels = LevelManager::instance.get()) report.Set("level", levels->currentLevelId);
    if (GameManager* game = GameManager::instance.get())
        report.Set("state", static_cast<int32_t>(game->gameState));
    return report;
}

}  // namespace

std::string PageReport(std::string_view name, const sdl::SdlWindow& window) {
    if (name == "controls") return Controls(window).Dump();
    if (name == "game") return Game().Dump();
    for (const std::string_view kind : {std::string_view("pref:int:"), std::string_view("pref:float:")}) {
        if (name.substr(0, kind.size()) != kind) continue;
        // "pref:int:coins" gives the key "coins". A name shorter than the prefix has already
        // failed the comparison, so this substr cannot start past the end.
        const std::string key(name.substr(kind.size()));
        if (kind == "pref:int:") return Json::MakeObject({{key, PlayerPrefs::GetInt(key)}}).Dump();
        return Json::MakeObject({{key, PlayerPrefs::GetFloat(key)}}).Dump();
    }
    return Json::MakeObject({{"error", "no report \"" + std::string(name) + "\""}}).Dump();
}

}  // namespace td::app
