#!/usr/bin/env bash
# Stand-in for the Borland C++ 4.5 compiler bcc32: compiles and links with
# mingw-w64. Honoured: -I (";"-separated), -n (output directory), -e (program
# name), -D, -W (Windows program), -WC (console program); sources (.cpp, .c, a
# name without extension as .cpp), objects and libraries. Headers named on
# the line are not compiled; every other option is accepted and ignored. The
# objects and the program go to the -n directory; the link is kept beside the
# program (name.link) so that the brc32 stand-in can bind resources into it.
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
    obj="$outdir/${base%.*}.obj"
    "$CXX" -c -g -O0 "${defs[@]}" "${incs[@]}" -o "$obj" "$src" || failed=1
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
