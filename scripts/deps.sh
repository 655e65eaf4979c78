#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing; `deps.sh bench` adds
# ledger-cli, which only the side-by-side benchmark of the aging report runs, and
# `deps.sh fuzz` clang and its libFuzzer for the fuzz targets.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libncurses-dev libtomlplusplus-dev nlohmann-json3-dev
          libcli11-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev tmux
          libcairo2-dev fonts-dejavu-core poppler-utils cups-client)
[ "${1:-}" = bench ] && packages+=(ledger)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
