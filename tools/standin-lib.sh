# Shared by the bcc32 and brc32 stand-ins: Windows paths to Unix paths, the
# exit status handed to the Windows front (standin.exe), and the tools used.
set -uo pipefail
exec 2>&1  # Wine hands a Unix program only its standard output

CXX=${VS_STANDIN_CXX:-x86_64-w64-mingw32-g++-posix}
WINDRES=${VS_STANDIN_WINDRES:-x86_64-w64-mingw32-windres}
PREFIX=${WINEPREFIX:-$HOME/.wine}

# Runs the linker on ARGS with their output (after -o) turned into a temporary
# beside it, moved onto the output only once the link succeeded: a linker
# killed halfway never leaves a cut program under the program's name.
link_whole() {  # ARGS...
    local a out= tmp= args=() next=0
    for a in "$@"; do
        if [[ $next -eq 1 ]]; then
            out=$a tmp="$a.vs~$$" next=0
            args+=("$tmp")
            continue
        fi
        [[ $a == -o ]] && next=1
        args+=("$a")
    done
    if "$CXX" "${args[@]}"; then
        mv -f -- "$tmp" "$out"
    else
        rm -f -- "$tmp"
        return 1
    fi
}

# C:\a\b -> $WINEPREFIX/dosdevices/c:/a/b, Z:\a\b -> /a/b; others keep their
# text with slashes.
unixpath() {
    local p=${1//\\//}
    if [[ $p =~ ^([A-Za-z]):(.*)$ ]]; then
        local drive=${BASH_REMATCH[1],,} rest=${BASH_REMATCH[2]}
        if [[ $drive == z ]]; then
            p=${rest:-/}
        else
            p="$PREFIX/dosdevices/$drive:$rest"
        fi
    fi
    printf '%s' "$p"
}

# The file itself, or one in its directory whose name differs only in case,
# as Windows would find it.
findfile() {
    if [[ -e $1 ]]; then
        printf '%s' "$1"
        return 0
    fi
    local dir base hit
    dir=$(dirname -- "$1")
    base=$(basename -- "$1")
    hit=$(find "$dir" -maxdepth 1 -iname "$base" -print -quit 2>/dev/null)
    [[ -n $hit ]] && printf '%s' "$hit"
}

# Windows paths separated by ";" to -I options of Unix paths.
includes() {
    local d list
    IFS=';' read -ra list <<<"$1"
    for d in "${list[@]}"; do
        [[ -n $d ]] && printf -- '-I\n%s\n' "$(unixpath "$d")"
    done
}

# The front waits for this file: Wine does not hand a Unix program's exit
# status or end back to the Windows side.
standin_finish() {
    local rc=$?
    if [[ -n ${VS_STANDIN_STATUS:-} ]]; then
        local f
        f=$(unixpath "$VS_STANDIN_STATUS")
        printf '%d\n' "$rc" >"$f.part" && mv -f "$f.part" "$f"
    fi
    exit "$rc"
}
trap standin_finish EXIT
