#!/usr/bin/env bash
# Stand-in for the Borland C++ 4.5 compiler bcc32: compiles and links with
# mingw-w64. Honoured: -I (";"-separated), -n (output directory), -e (program
# name), -D, -W (Windows program), -WC (console program); sources (.cpp, .c, a
# name without extension as .cpp), objects and libraries. Headers named on
# the line are not compiled; every other option is accepted and ignored. The
# objects and the program go to the -n directory; the link is kept beside the
# program (name.link) so that the brc32 stand-in can bind resources into it.
# A source from outside the -n directory (the runtime's) is compiled once and
# kept beside it in vornobj/, used again while its compile line and every
# file it read are as they were: a build compiles only the project's sources.
source "$(dirname -- "$(readlink -f -- "$0")")/standin-lib.sh"

incs=() defs=() files=() outdir=. name= gui=0
for a in "$@"; do
    case $a in
    -I*) mapfile -t -O "${#incs[@]}" incs < <(includes "${a#-I}") ;;
    -n*) outdir=$(unixpath "${a#-n}") ;;
    -e*) name=${a#-e} ;;
    -D*) defs+=("$a") ;;
    -W | -WE | -WS) gui=1 ;;
    -WC) gui=0 ;;
    -*) ;;
    *) files+=("$a") ;;
    esac
done

# The object of SRC compiled by CMD..., kept in vornobj/ beside SRC: the name
# of the object on standard output, compiled again only when the line or a
# file that the compiler read (its dependency list, sums in name.sum) changed.
kept_object() {  # SRC CMD...
    local src=$1 base key dir obj tmp deps
    shift
    base=$(basename -- "$src")
    key=$(printf '%s\n' "$@" "$(readlink -f -- "$src")" | sha1sum | cut -c1-12)
    dir="$(dirname -- "$src")/vornobj"
    obj="$dir/${base%.*}-$key.obj"
    printf '%s' "$obj"
    if [[ -f $obj && -f ${obj%.obj}.sum ]] && sha1sum --status -c "${obj%.obj}.sum" 2>/dev/null; then
        echo "kept $obj" >&2
        return 0
    fi
    mkdir -p -- "$dir" || return 1
    tmp="$obj.vs~$$"
    if ! "$@" -MMD -MT vsobj -MF "$tmp.d" -o "$tmp" "$src" >&2; then
        rm -f -- "$tmp" "$tmp.d"
        return 1
    fi
    # The dependency list, one file a line; a list with a name holding a
    # blank is not kept, so that object is compiled again next time.
    mapfile -t deps < <(sed -e 's/\\$//' -e '1s/^vsobj: *//' "$tmp.d" | tr -s ' \t' '\n\n' | sed '/^$/d')
    rm -f -- "${obj%.obj}.sum"
    mv -f -- "$tmp" "$obj"
    if ! grep -q '\\ ' "$tmp.d"; then
        sha1sum -- "${deps[@]}" >"$tmp.sum" && mv -f -- "$tmp.sum" "${obj%.obj}.sum"
    fi
    rm -f -- "$tmp.d" "$tmp.sum"
}

echo "bcc32 stand-in: $CXX"
objs=() failed=0
for f in "${files[@]}"; do
    p=$(unixpath "$f")
    case ${p,,} in
    *.h | *.hpp | *.hh) continue ;;
    *.obj | *.o | *.lib | *.a | *.res)
        objs+=("$(findfile "$p" || echo "$p")")
        continue
        ;;
    *.cpp | *.c | *.cc | *.cxx) src=$(findfile "$p") ;;
    *) src=$(findfile "$p.cpp" || findfile "$p.c") ;;
    esac
    echo "$f:"
    if [[ -z $src ]]; then
        echo "Error: source file $f not found"
        failed=1
        continue
    fi
    base=$(basename -- "$src")
    cmd=("$CXX" -c -g -O0 "${defs[@]}" "${incs[@]}")
    if [[ $(readlink -f -- "$(dirname -- "$src")") == $(readlink -f -- "$outdir") ]]; then
        obj="$outdir/${base%.*}.obj"
        "${cmd[@]}" -o "$obj" "$src" || failed=1
    elif ! obj=$(kept_object "$src" "${cmd[@]}"); then
        failed=1
    fi
    objs+=("$obj")
done

if [[ ${#objs[@]} -eq 0 ]]; then
    echo "bcc32: nothing to compile"
    exit 1
fi
if [[ $failed -ne 0 ]]; then
    echo "bcc32: compilation failed, nothing linked"
    exit 1
fi

if [[ -z $name ]]; then
    name=$(basename -- "${objs[0]}")
    name=${name%.*}
fi
[[ $name == *.* ]] || name+=.exe
name=$(unixpath "$name")
[[ $name == */* ]] && exe=$name || exe="$outdir/$name"

link=(-static -o "$exe" "${objs[@]}")
[[ $gui -eq 1 ]] && link+=(-mwindows)
link+=(-luser32 -lgdi32 -lcomdlg32 -lcomctl32 -lshell32 -ladvapi32 -lwinmm)
if ! link_whole "${link[@]}"; then
    echo "bcc32: link failed"
    exit 1
fi
printf '%s\n' "${link[@]}" >"${exe%.*}.link"
echo "bcc32: $exe linked"
