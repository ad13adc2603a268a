#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is present it prints nothing and exits at once.
set -euo pipefail

packages=(
  build-essential clang clang-format lld cmake ninja-build pkg-config ccache python3
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libbullet-dev
  libsdl2-dev libepoxy-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
