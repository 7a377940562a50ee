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
        apt_get_waiting update
        apt_get_waiting install -y --no-install-recommends "${missing[@]}"
    fi
}

# apt-get with the arguments (as root, through $sudo otherwise). Another
# apt-get or dpkg, such as the install step of a second script started at the
# same time, may hold the package manager's locks: it waits for them, at most
# VELORIN_APT_WAIT seconds (900 by default) in all, says so, and then goes on.
# apt-get waits for dpkg's lock itself (DPkg::Lock::Timeout) but not for the
# lock of its package lists, which "update" refuses at once: that is tried again.
apt_get_waiting() {
    local bound=${VELORIN_APT_WAIT:-900} start=$SECONDS errors rc told=""
    errors=$(mktemp)
    while true; do
        local left=$((bound - (SECONDS - start)))
        [ "$left" -gt 0 ] || left=1
        rc=0
        DEBIAN_FRONTEND=noninteractive ${sudo:-} apt-get -o DPkg::Lock::Timeout="$left" "$@" 2>"$errors" || rc=$?
        if [ "$rc" -ne 0 ] && grep -q "Could not get lock" "$errors" && [ $((SECONDS - start)) -lt "$bound" ]; then
            if [ -z "$told" ]; then
                echo "Waiting for the package manager's lock (at most ${bound} s): $(grep -m1 "Could not get lock" "$errors")"
                told=1
            fi
            sleep 3
            continue
        fi
        cat "$errors" >&2
        rm -f "$errors"
        [ -z "$told" ] || echo "The package manager's lock was free again; apt-get $1 went on."
        return "$rc"
    done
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
