# One library per layer, linked the way the layers point: down only.
#
# Includes are written from the source root ("engine/core/world.h"), but no target puts the
# source root on its include path. Each layer's target adds a folder of its own under
# build/layers/ that holds a link to its source folder, so a file can name only the folders of
# the targets it links:
#   td_platform (headers)       platform/
#   td_engine                   platform/ engine/
#   td_backend_<name>           platform/ engine/ backends/<name>/ (and the backends it links)
#   td_game                     platform/ game/
#   td_content                  platform/ game/ content/
#   td_app                      everything above, app/
# An engine file that names "game/..." or "backends/...", a game file that names "engine/..." or
# "content/...", does not compile (tests/layering_targets.sh proves it for each wrong way).
# The engine reaches the json, stb and tweeny backends through platform functions, and the game
# the engine through the platform: those are link-only dependencies, which bring the code but
# not the headers. tests/layering.sh checks the rest at the include level (relative includes,
# library headers outside backends/).

# Puts build/layers/<folder>/<folder> -> <source>/<folder> on the target's include path.
function(td_layer_root target visibility folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${visibility} ${root})
endfunction()

function(td_layer_sources out)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The seam: headers only, and the build's facts every layer may read.
add_library(td_platform INTERFACE)
td_layer_root(td_platform INTERFACE platform)
target_compile_definitions(td_platform INTERFACE TAPDRIVE_ASSET_DIR="${TAPDRIVE_ASSET_DIR}"
  TAPDRIVE_VERSION="${PROJECT_VERSION}"
  # Debug builds are development builds (Application::isDevelopmentBuild).
  TAPDRIVE_DEVELOPMENT_BUILD=$<IF:$<CONFIG:Debug>,1,0>)
target_link_libraries(td_platform INTERFACE td_warnings Threads::Threads)

# The engine: our runtime behind the seam.
td_layer_sources(TD_ENGINE_SOURCES engine)
add_library(td_engine STATIC ${TD_ENGINE_SOURCES})
td_layer_root(td_engine PUBLIC engine)
target_link_libraries(td_engine PUBLIC td_platform
  PRIVATE $<LINK_ONLY:td_backend_json> $<LINK_ONLY:td_backend_stb> $<LINK_ONLY:td_backend_tweeny>)

# The backends, one library each on the library it wraps. The browser fetches with the browser
# (web); the desktop with libcurl.
set(TD_BACKENDS bullet gl json sdl sqlite stb tweeny)
if(TAPDRIVE_WEB)
  list(APPEND TD_BACKENDS web)
else()
  list(APPEND TD_BACKENDS curl)
endif()
foreach(name IN LISTS TD_BACKENDS)
  td_layer_sources(sources backends/${name})
  add_library(td_backend_${name} STATIC ${sources})
  td_layer_root(td_backend_${name} PUBLIC backends/${name})
  target_link_libraries(td_backend_${name} PUBLIC td_engine)
endforeach()
target_link_libraries(td_backend_bullet PRIVATE td_bullet)
target_link_libraries(td_backend_gl PRIVATE td_sdl td_stb)
target_link_libraries(td_backend_json PRIVATE nlohmann_json::nlohmann_json)
target_link_libraries(td_backend_sdl PRIVATE td_sdl)
target_link_libraries(td_backend_sqlite PRIVATE SQLite::SQLite3)
target_link_libraries(td_backend_stb PRIVATE td_stb)
target_link_libraries(td_backend_tweeny PRIVATE td_tweeny)
if(TAPDRIVE_WEB)
  # The store copies its file into the browser's storage; stb's code is compiled in with it.
  target_link_libraries(td_backend_sqlite PRIVATE td_backend_web)
  target_link_libraries(td_backend_stb PRIVATE $<LINK_ONLY:td_backend_web>)
  target_link_libraries(td_backend_web PRIVATE td_stb)
else()
  target_link_libraries(td_backend_curl PRIVATE CURL::libcurl)
endif()

# The game: components, on the platform alone.
td_layer_sources(TD_GAME_SOURCES game)
add_library(td_game STATIC ${TD_GAME_SOURCES})
td_layer_root(td_game PUBLIC game)
target_link_libraries(td_game PUBLIC td_platform PRIVATE $<LINK_ONLY:td_engine>)

# The content: the scenes built from the game's components.
td_layer_sources(TD_CONTENT_SOURCES content)
add_library(td_content STATIC ${TD_CONTENT_SOURCES})
td_layer_root(td_content PUBLIC content)
target_link_libraries(td_content PUBLIC td_game)

# The app: it chooses and installs the backends (app/backend_wiring.h). Its pieces (options,
# automation, the bot) are a library the tests link too; main.cpp is the program.
td_layer_sources(TD_APP_SOURCES app)
list(REMOVE_ITEM TD_APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp)
add_library(td_app STATIC ${TD_APP_SOURCES})
td_layer_root(td_app PUBLIC app)
list(TRANSFORM TD_BACKENDS PREPEND td_backend_ OUTPUT_VARIABLE TD_BACKEND_TARGETS)
target_link_libraries(td_app PUBLIC td_content td_engine ${TD_BACKEND_TARGETS})
add_executable(tapdrive ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(tapdrive PRIVATE td_app)

# One precompiled header (platform/precompiled.h) for the libraries that share the engine's
# flags: built with td_engine, reused by the others. The backends on a library of their own
# (bullet, gl, sdl, stb) have other flags and read their library's headers instead.
if(TAPDRIVE_PCH)
  set(pch_users td_game td_content td_app tapdrive td_backend_json td_backend_sqlite td_backend_tweeny)
  if(TARGET td_backend_curl)
    list(APPEND pch_users td_backend_curl)
  endif()
  target_precompile_headers(td_engine PRIVATE ${CMAKE_SOURCE_DIR}/platform/precompiled.h)
  foreach(target IN ITEMS td_engine ${pch_users})
    if(NOT target STREQUAL td_engine)
      target_precompile_headers(${target} REUSE_FROM td_engine)
    endif()
    # GCC 12 loses the system-header mark of libstdc++ read from a precompiled header: its string
    # copies inlined into our code are then reported as out of bounds (-Warray-bounds,
    # -Wstringop-overflow, -Wstringop-overread), which it keeps quiet about without the header.
    # Off for the files that read the header; the Release leg of scripts/test.sh --all-compilers
    # builds without it, so these checks still run over every file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    endif()
  endforeach()
endif()
