# Every library comes from Debian's packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

# Header-only or pkg-config libraries get an imported target of our own; their headers are
# system headers so our warning flags never apply to them.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(td_stb INTERFACE)
target_include_directories(td_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR}/stb)
target_link_libraries(td_stb INTERFACE ${STB_LIBRARY})

find_path(TWEENY_INCLUDE_DIR tweeny/easing.h REQUIRED)
add_library(td_tweeny INTERFACE)
target_include_directories(td_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

# cpp-httplib serves HTTP on the loopback address in tests; Debian ships it compiled.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
find_library(HTTPLIB_LIBRARY cpp-httplib REQUIRED)
add_library(td_httplib INTERFACE)
target_include_directories(td_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(td_httplib INTERFACE ${HTTPLIB_LIBRARY})

# Bullet does the physics (rigid bodies, triggers, the raycast vehicle).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(td_bullet INTERFACE)
target_include_directories(td_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(td_bullet INTERFACE PkgConfig::BULLET)

# The desktop: SDL2 for the window, input and audio; OpenGL through libepoxy.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(td_sdl INTERFACE)
target_include_directories(td_sdl SYSTEM INTERFACE ${SDL2_INCLUDE_DIRS} ${EPOXY_INCLUDE_DIRS})
target_link_libraries(td_sdl INTERFACE PkgConfig::SDL2 PkgConfig::EPOXY)

if(TAPDRIVE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAPDRIVE_BENCH)
  find_package(benchmark REQUIRED)
endif()
