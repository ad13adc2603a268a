#pragma once
// The headers nearly every test reads, compiled once for all the test executables
// (tests/CMakeLists.txt, TAPDRIVE_PCH): GoogleTest and GoogleMock, the standard library's
// common parts, the engine's world and the platform headers the tests use most. Only headers
// that change rarely belong here: a change to one rebuilds every test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
