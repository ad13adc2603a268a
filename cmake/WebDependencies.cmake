# The browser build's libraries: SDL2, Bullet and SQLite built for the browser by scripts/web.sh
# under TAPDRIVE_WEB_PREFIX, and the header-only ones copied there from Debian's packages.
# Targets carry the desktop build's names so the rest of the build is the same.
if(NOT TAPDRIVE_WEB_PREFIX OR NOT EXISTS "${TAPDRIVE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TAPDRIVE_WEB needs TAPDRIVE_WEB_PREFIX with the browser's libraries: run scripts/web.sh")
endif()
set(web_include "${TAPDRIVE_WEB_PREFIX}/include")
set(web_lib "${TAPDRIVE_WEB_PREFIX}/lib")

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${web_include})
target_link_libraries(SQLite::SQLite3 INTERFACE ${web_lib}/libsqlite3.a)

add_library(CURL::libcurl INTERFACE IMPORTED)  # none in the browser: backends/web fetches

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})

# stb's implementations are compiled into backends/web/stb_implementation.cpp.
add_library(td_stb INTERFACE)
target_include_directories(td_stb SYSTEM INTERFACE ${web_include}/stb)

add_library(td_tweeny INTERFACE)
target_include_directories(td_tweeny SYSTEM INTERFACE ${web_include})

add_library(td_bullet INTERFACE)
target_include_directories(td_bullet SYSTEM INTERFACE ${web_include}/bullet)
target_link_libraries(td_bullet INTERFACE ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a
  ${web_lib}/libLinearMath.a)

# SDL2 with its own emscripten video and audio drivers; OpenGL is WebGL2 (OpenGL ES 3).
add_library(td_sdl INTERFACE)
target_include_directories(td_sdl SYSTEM INTERFACE ${web_include}/SDL2)
target_link_libraries(td_sdl INTERFACE ${web_lib}/libSDL2.a)
