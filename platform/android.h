#pragma once
// Android bridge: the vibrator and the advertising identifier of the device.
//
// Rules:
// - Call from the main thread. Both calls return at once and never call back.
// - Vibrate takes a duration in milliseconds; zero or less is refused and logged. On a device
//   without a vibrator it does nothing.
// - The advertising identifier is a text; when it cannot be read it is the empty text.
#include <cstdint>
#include <string>

namespace td {

class VibratorService {
public:
    virtual ~VibratorService() = default;
    virtual bool HasVibrator() const = 0;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
};

class AdvertisingIdService {
public:
    virtual ~AdvertisingIdService() = default;
    virtual std::string GetAdvertisingId() const = 0;
};

}  // namespace td
