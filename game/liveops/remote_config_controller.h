#pragma once
// A small companion of the level sequence: holds the tuning asset and offers LoadRemoteSettings,
// which only logs. It reads no remote key (the switches come from ExampleRemoteConfigABtests).
#include <memory>

#include "platform/engine.h"

namespace td {

struct SOBrunexExtraSettings;

class RemoteConfigController : public Behaviour {
public:
    std::shared_ptr<SOBrunexExtraSettings> _extraSettings;

    void LoadRemoteSettings();
};

}  // namespace td
