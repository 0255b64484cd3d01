# Installs the Debian packages named in "$@" that are missing (apt-get update first; sudo when not root).
zormi_install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What building the game needs.
ZORMI_BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  fonts-dejavu-core)
# What playing without a display needs (scripts/headless.sh installs these when it first runs).
ZORMI_HEADLESS_PACKAGES=(xvfb xauth x11vnc openbox wmctrl)
# What the tests need on top.
ZORMI_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick wmctrl openbox desktop-file-utils appstream x11vnc)
