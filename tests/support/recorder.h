#pragma once
// A behaviour that writes every hook it receives into a shared log, "name:Hook".
#include <string>
#include <vector>

#include "platform/engine.h"

namespace td::test {

struct HookLog {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* hook) { lines.push_back(who + ":" + hook); }
    // Index of the first line equal to `line`, or -1.
    int IndexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line) return static_cast<int>(i);
        }
        return -1;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
};

class Recorder : public Behaviour {
public:
    HookLog* log = nullptr;
    std::string id;

    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* hook) {
        if (log) log->Add(id, hook);
    }
};

// Creates an object with a Recorder whose fields are set before it wakes.
inline Recorder* MakeRecorder(HookLog& log, const std::string& id, Transform* parent = nullptr) {
    BuildScope scope;
    GameObject* go = GameObject::Create(id, parent);
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    r->id = id;
    return r;
}

}  // namespace td::test
