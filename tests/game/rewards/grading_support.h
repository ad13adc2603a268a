/*
 * Builds a small grading scene in the fixture's constructor and reads the results back from the
 * hierarchy. An animator controller is filled first, the template is placed under a canvas with
 * it, and the template, presets, fonts and lines are then handed to the grading components. Shown
 * texts are expected as siblings of the template, which is where Copies looks for them. A derived
 * test calls the components, runs frames on the world and compares the live copies.
 */
#pragma once
// The grading object of a level overlay: a text template with an animator (one state per
// grading animation, each ending in the "Destroy" event) and the three grading components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/rewards/grading_text.h"
#include "game/rewards/grading_text_controller.h"
#include "game/rewards/grading_text_events.h"
#include "game/rewards/text_animation_events.h"
#include "platform/animation.h"
#include "platform/ui.h"

namespace td::test {

inline constexpr float kGradingAnimationLength = 1.f;

// Each string serves as clip name, state name and trigger name at once, so a test can compare a
// state name with the trigger that led there. The list is built on the first call and shared by
// reference.
inline const std::vector<std::string>& GradingTriggers() {
    static const std::vector<std::string> triggers = {"BouncyPopUp_Up", "PopUp_Center", "PopUp_Center_Fast",
                                                      "PopUp_Top_Fast_Big", "SlideUp_Fast"};
    return triggers;
}

inline TextGradientPresetHandle MakePreset(const std::string& name, ColorGradient gradient) {
    auto p = std::make_shared<TextGradientPreset>();
    p->name = name;
    p->gradient = gradient;
    return p;
}

inline FontHandle MakeFont(const std::string& name, float outline) {
    auto f = std::make_shared<FontAsset>();
    f->name = name;
    f->outlineWidth = outline;
    return f;
}

class GradingWorld : public ::testing::Test {
protected:
    explicit GradingWorld(bool templateActive = false) {
        auto controller = AnimatorController::Create("GradingText");
        // The state without a clip, where an animator stays while no trigger has fired.
        controller->AddState("Idle", nullptr);
        for (const std::string& trigger : GradingTriggers()) {
            auto clip = AnimationClip::Create(trigger, kGradingAnimationLength);
            clip->AddEvent(kGradingAnimationLength, "Destroy");
            controller->AddState(trigger, clip);
            // The transition starts from any state, so a trigger works straight out of Idle.
            controller->AddAnyStateTransition(trigger, trigger);
        }

        BuildScope scope;
        GameObject* overlay = GameObject::CreateUI("Overlay");
        overlay->AddComponent<Canvas>();
        GameObject* textObject = GameObject::CreateUI("GradingTemplate", overlay->transform());
        textObject->transform()->SetPosition({540, 1200, 0});
        templateText = textObject->AddComponent<Text>();
        templateText->text = "template";
        templateText->font = templateFont;
        templateText->colorGradientPreset = templatePreset;
        auto* animator = textObject->AddComponent<Animator>();
        animator->controller = controller;
        auto* textEvents = textObject->AddComponent<TextAnimationEvents>();
        // The clips know their event only by name; this binding links that name to the component
        // on the template.
        animator->events.Bind(textEvents, "Destroy", &TextAnimationEvents::Destroy);
        textObject->SetActive(templateActive);

        GameObject* grading = GameObject::Create("Grading");
        control = grading->AddComponent<GradingTextController>();
        control->_textTemplate = templateText;
        control->_verticalGolden = golden;
        control->_verticalRed = red;
        control->_singleWhite = white;
        control->_singleRed = singleRed;
        control->_verticalGoldenDark = darkGolden;
        control->_fontDefault = defaultFont;
        control->_fontOutlined = outlinedFont;
        grading_ = grading->AddComponent<GradingText>();
        // The three pools hold two, three and one lines, so the count passed to a random draw
        // tells which pool was used.
        grading_->_textSuccess = {"Flawless!", "Untouched!"};
        grading_->_textSuccess2 = {"Well driven!", "Close call!", "Not bad!"};
        grading_->_textSuccess3 = {"Phew!"};
        events = grading->AddComponent<GradingTextEvents>();
    }

    // The live copies, oldest first.
    std::vector<GameObject*> Copies() const {
        // Skips the template by identity, because it is a sibling too and would count as a copy
        // when it is active. Children that are switched off are left out.
        std::vector<GameObject*> out;
        for (Transform* child : templateText->transform()->parent()->children()) {
            GameObject* go = child->gameObject();
            if (go != templateText->gameObject() && go->activeSelf()) out.push_back(go);
        }
        return out;
    }
    std::vector<std::string> CopyTexts() const {
        std::vector<std::string> out;
        for (GameObject* go : Copies()) out.push_back(go->GetComponent<Text>()->text);
        return out;
    }

    // Members are initialised in this order before the constructor body runs, so the world and all
    // handles below exist when the body builds the scene.
    World world;
    // This preset and templateFont differ from every asset given to the controller, so a copy that
    // kept the template's look can be recognised.
    TextGradientPresetHandle templatePreset = MakePreset("template", ColorGradient::Single(Color::black()));
    TextGradientPresetHandle golden =
        MakePreset("golden", ColorGradient::Vertical({1, 0.9f, 0.3f}, {0.8f, 0.5f, 0}));
    TextGradientPresetHandle red = MakePreset("red", ColorGradient::Vertical({1, 0.3f, 0.3f}, {0.6f, 0, 0}));
    TextGradientPresetHandle white = MakePreset("white", ColorGradient::Single(Color::white()));
    TextGradientPresetHandle singleRed = MakePreset("singleRed", ColorGradient::Single(Color::red()));
    TextGradientPresetHandle darkGolden =
        MakePreset("darkGolden", ColorGradient::Vertical({0.8f, 0.6f, 0.1f}, {0.4f, 0.2f, 0}));
    FontHandle templateFont = MakeFont("template", 0);
    FontHandle defaultFont = MakeFont("Default", 0);
    FontHandle outlinedFont = MakeFont("Outlined", 0.2f);

    Text* templateText = nullptr;
    GradingTextController* control = nullptr;
    GradingText* grading_ = nullptr;
    GradingTextEvents* events = nullptr;
};

}  // namespace td::test
