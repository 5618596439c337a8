#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh

lumbra_install_packages
lumbra_build build-release -DCMAKE_BUILD_TYPE=Release -DLUMBRA_BUILD_TESTS=OFF -DLUMBRA_BUILD_BENCH=OFF

# The build staged the program's data folder beside it (build-release/share/lumbra).
exec build-release/app/lumbra "$@"
