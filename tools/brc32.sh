#!/usr/bin/env bash
# Stand-in for the Borland resource compiler brc32: compiles a resource script
# with windres and binds it into a program that the bcc32 stand-in linked (by
# linking it again with the resources). Honoured: -i (include directories,
# ";"-separated) and the INCLUDE variable, -fe (the program; a name without
# directory is taken from the current directory, ".exe" when it has no
# extension), -r (compile to a .res only), -fo (the .res file's name), the
# script and an optional program after it. Every other option is accepted and
# ignored.
source "$(dirname -- "$(readlink -f -- "$0")")/standin-lib.sh"

incs=() files=() exe= res= only=0
for a in "$@"; do
    case $a in
    -i*) mapfile -t -O "${#incs[@]}" incs < <(includes "${a#-i}") ;;
    -fe*) exe=${a#-fe} ;;
    -fo*) res=$(unixpath "${a#-fo}") ;;
    -r) only=1 ;;
    -*) ;;
    *) files+=("$a") ;;
    esac
done
mapfile -t -O "${#incs[@]}" incs < <(includes "${INCLUDE:-}")

echo "brc32 stand-in: $WINDRES"
if [[ ${#files[@]} -eq 0 ]]; then
    echo "brc32: no resource script given"
    exit 1
fi
rc=$(findfile "$(unixpath "${files[0]}")")
if [[ -z $rc ]]; then
    echo "Error: resource script ${files[0]} not found"
    exit 1
fi
[[ -z $exe && ${#files[@]} -gt 1 ]] && exe=${files[1]}
[[ -z $exe ]] && exe=$(basename -- "${rc%.*}")
[[ $exe == *.* ]] || exe+=.exe
exe=$(unixpath "$exe")
echo "${files[0]}:"

if [[ $only -eq 1 ]]; then
    [[ -z $res ]] && res="${rc%.*}.res"
    "$WINDRES" "${incs[@]}" -I "$(dirname -- "$rc")" -O res -o "$res" "$rc" || exit 1
    echo "brc32: $res written"
    exit 0
fi

recipe="${exe%.*}.link"
if [[ ! -f $recipe ]]; then
    echo "Error: $exe was not linked by the bcc32 stand-in (no ${recipe##*/}): resources not bound"
    exit 1
fi
obj="${exe%.*}.res.obj"
"$WINDRES" "${incs[@]}" -I "$(dirname -- "$rc")" -O coff -o "$obj" "$rc" || exit 1
mapfile -t link <"$recipe"
if ! link_whole "${link[@]}" "$obj"; then
    echo "brc32: binding into $exe failed"
    exit 1
fi
echo "brc32: resources bound into $exe"
