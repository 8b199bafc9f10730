# The environment of every Wine call of the Windows tests, sourced by
# scripts/test-windows: a private 64-bit prefix under the build folder (never
# ~/.wine), no Mono or Gecko installers, no debug output, no display.
PALVO_WINE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="$PALVO_WINE_ROOT/build/windows/wineprefix"
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
