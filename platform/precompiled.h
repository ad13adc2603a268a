#pragma once
// The headers nearly every file of the libraries reads (engine, game, content, app and the
// backends built with the engine's flags), compiled once and reused by each of them
// (cmake/Layers.cmake, TAPDRIVE_PCH): the standard library's common parts and the platform's
// core. Only headers that change rarely belong here: a change to one rebuilds every library.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui_graphics.h"
