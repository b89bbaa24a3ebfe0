#!/usr/bin/env bash
# Quorvel set-up on Debian: installs what is missing, builds, then starts or tests.
#   ./build.sh run    build the program and start it
#   ./build.sh test   build with sanitizers and run every test, and the fuzz targets briefly
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libgtest-dev libgmock-dev fonts-dejavu-core clang libclang-rt-dev)
# Widths close to the "MS Sans Serif" that the windows were laid out for.
PACKAGES+=(fonts-liberation2)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)
case "${1:-}" in
  run)
    install_missing
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=OFF
    cmake --build build/release -j "$jobs"
    exec build/release/src/diag/quorvel
    ;;
  test)
    install_missing
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
    cmake --build build/test -j "$jobs"
    # The fuzz targets run briefly first, so that the suite's summary closes the output.
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF
    cmake --build build/fuzz -j "$jobs" --target fuzz
    ctest --test-dir build/fuzz -j "$jobs" --output-on-failure --timeout 300
    ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
