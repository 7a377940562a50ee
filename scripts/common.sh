# Shared by scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VELORIN_BUILD_DIR:-$ROOT/build}"

install_deps() {
    local pkgs missing=()
    pkgs=$(grep -v '^\s*#' "$ROOT/scripts/deps" | grep -v '^\s*$')
    for p in $pkgs; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        echo "Installing: ${missing[*]}"
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# Arguments go to the configure step after the defaults (a later -D wins);
# VELORIN_JOBS caps the parallel build jobs.
build_all() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD" -j"${VELORIN_JOBS:-$(nproc)}"
}

# Lists the sources that differ from the project's .clang-format; returns 1 if any does.
check_format() {
    local files
    files=$(cd "$ROOT" && git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
    local differ
    differ=$(cd "$ROOT" && clang-format --dry-run $files 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
    if [ -n "$differ" ]; then
        echo "These files differ from .clang-format (fix: clang-format -i <file>):"
        echo "$differ"
        return 1
    fi
}
