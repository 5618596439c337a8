# Shared by run.sh and test.sh: package installation and the CMake build.
# Sourced, not run.

# Debian packages the project builds, tests and runs with.
LUMBRA_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgl1-mesa-dri libglu1-mesa-dev
  libjpeg-dev libpng-dev libtiff-dev zlib1g-dev libboost-dev libfftw3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtbb-dev
  xvfb xauth libxcb1-dev
  fonts-dejavu-core fonts-ipafont-gothic
  icc-profiles-free colord-data libgs-common
  poppler-utils
)

lumbra_install_packages() {
  local missing=()
  for p in "${LUMBRA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# lumbra_build <build-dir> <cmake args...>
lumbra_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
