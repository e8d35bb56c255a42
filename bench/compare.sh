#!/usr/bin/env bash
# The performance figures side by side, in one run on one machine, each beside
# its anchor (docs/performance.md keeps the table):
#
#   - the checker (Google Benchmark, 100 MB of rules and their index) against a
#     plain loop that sums every byte of the same files;
#   - `vorn check` on rule bases of 1,000 to 1,000,000 rules (about 250 bytes a
#     rule) against the same loop as a whole process, and against CLIPS
#     loading as many defrules of about the same size from a batch file;
#   - `vorn check` on a one-rule project against /bin/true;
#   - `vorn renumber` on the same rule bases: throughput and peak memory;
#   - generating every source of a large project (Google Benchmark), and
#     opening and saving the largest project and system files;
#   - the VORN inference engine against CLIPS on the same rules (10,000
#     independent rules, and a chain of 10,000 written last rule first): one
#     run, CPU, and the compile of the generated rules source (time, peak);
#     and `vorn run` of the plant example after one rule changed, against
#     compiling the project's generated sources alone;
#   - the workbench's start to its About box under Wine against a minimal
#     Win32 window program in the same prefix, and against the least a
#     program starting in the workbench's order takes.
#
#   bench/compare.sh [RULES...]     default: 1000 10000 100000 1000000
#   RUNS=7 bench/compare.sh         runs per figure (median), default 5
#   NO_WINE=1 bench/compare.sh      without the Wine start-up
#   ENGINE_RULES=1000 bench/compare.sh   a smaller engine comparison (default 10000)
#   ENGINE_ONLY=1 bench/compare.sh  the engine rows alone (they come first)
#
# Times are medians of RUNS runs; CPU is user + system. Every heavy run is
# niced: the machine is shared. Exits 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${RUNS:-5}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)

if ! command -v clips >/dev/null; then
    apt-get update -qq && apt-get install -y -qq clips >/dev/null
fi

cmake --preset bench >/dev/null
cmake --build --preset bench -j2 --target vorn vs_bench vs_make_base vs_sum_bytes vs_time \
    plant_writer >/dev/null
bin=$root/out/bench
T=$bin/bench/vs_time
work=$root/out/bench-compare
mkdir -p "$work"

fail=0
verdict() {  # verdict NAME VALUE LIMIT: VALUE <= LIMIT holds
    if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then
        echo "  $1: $2 <= $3 holds"
    else
        echo "  $1: $2 > $3 MISSED"
        fail=1
    fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "== machine"
echo "$(uname -srm), $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
erules=${ENGINE_RULES:-10000}
echo "== the inference engine beside CLIPS, $erules rules: CPU ms of one run (median of $runs programs)"
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
printf '  %-34s %9s %9s %7s\n' rules vorn clips /clips
for shape in independent chain; do
    dir=$work/engine-$shape-$erules
    [ "$dir/engine.vrn" -nt "$bin/bench/vs_make_base" ] ||
        nice "$bin/bench/vs_make_base" "$dir" "$erules" "$shape" >/dev/null
    if [ "$shape" = independent ]; then
        # The generated rules source alone, compiled as vorn build compiles it.
        (cd "$dir" && "$bin/vorn" generate engine.vrn --vorn-path "$root/runtime" >/dev/null)
        tv=$(cd "$dir" && nice /usr/bin/time -v g++ -g -O0 -Wall -Wno-write-strings -I. \
            -I"$root/runtime" -c engineR.cpp -o /dev/null 2>&1 >/dev/null)
        ccpu=$(echo "$tv" | awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.1f", u + s }')
        cpeak=$(echo "$tv" | awk -F': ' '/Maximum resident/ { printf "%.0f", $2 / 1024 }')
        echo "  compiling the generated rules of $erules rules: $ccpu s CPU, peak $cpeak MB"
        if [ "$erules" -ge 10000 ]; then
            verdict "compile of the rules source (s CPU)" "$ccpu" 60
            verdict "compile of the rules source (peak MB)" "$cpeak" 1536
        fi
    fi
    if ! (cd "$dir" && nice "$bin/vorn" build engine.vrn --vorn-path "$root/runtime" >build.log 2>&1); then
        echo "  $shape: vorn build failed (see $dir/build.log)"
        fail=1
        continue
    fi
    vms=()
    for ((i = 0; i < runs; i++)); do
        vms+=("$(cd "$dir" && nice ./apiengine </dev/null | sed -n 's/^engine \([0-9.]*\) ms per run, settled 1, .* 1\.000$/\1/p')")
    done
    vm=$(median "${vms[@]}")
    # CLIPS: the CPU of loading and running 100 times less that of loading alone.
    read -r _ lc _ < <(cd "$dir" && nice $T "$runs" -- clips -f2 load.bat)
    read -r _ rc _ < <(cd "$dir" && nice $T "$runs" -- clips -f2 engine.bat)
    cm=$(awk -v a="$rc" -v b="$lc" 'BEGIN { printf "%.2f", (a - b) / 100 }')
    [ -n "$vm" ] || { echo "  $shape: the engine did not settle, or did not conclude the last result"; fail=1; continue; }
    label=$shape
    [ "$shape" = chain ] && label="chain, last rule first"
    printf '  %-34s %9s %9s %7s\n' "$label" "$vm" "$cm" "$(ratio "$vm" "$cm")"
    verdict "engine $shape / CLIPS" "$(ratio "$vm" "$cm")" 3
done

echo
echo "== vorn run after one rule of the plant example changed, against compiling its generated sources alone (CPU s, median of $runs)"
# The plant example written for this machine, with a runtime of its own; the
# first run builds everything, each later one follows a change of one rule.
pdir=$work/plant
rm -rf "$pdir" "$work/plant-vorn"
mkdir -p "$pdir" "$work/plant-vorn"
cp examples/plant/* "$pdir/"
find runtime -maxdepth 1 -type f ! -name VornApi.h -exec cp {} "$work/plant-vorn/" \;
"$bin/examples/plant_writer" "$pdir" >/dev/null
cpu_s() { awk '{ printf "%.2f", $1 + $2 }' "$1"; }
(cd "$pdir" && nice "$bin/vorn" run plant.vrn --vorn-path "$work/plant-vorn" </dev/null >/dev/null 2>&1)
rcpu=() gcpu=()
for ((i = 0; i < runs; i++)); do
    word=HIGH
    [ $((i % 2)) = 1 ] && word=FULL
    sed -i "s/Conclude(coldwater, [A-Z]*);/Conclude(coldwater, $word);/" "$pdir/boiler.rul"
    (cd "$pdir" && nice /usr/bin/time -f '%U %S' -o "$work/time.txt" "$bin/vorn" run plant.vrn \
        --vorn-path "$work/plant-vorn" </dev/null >/dev/null 2>"$work/plant-run.log")
    rcpu+=("$(cpu_s "$work/time.txt")")
    # The project's generated sources alone, with vorn build's flags.
    (cd "$pdir" && nice /usr/bin/time -f '%U %S' -o "$work/time.txt" sh -c \
        'for f in plantR.cpp ddecom.cpp; do g++ -g -O0 -Wall -Wno-write-strings -I. -I"$1" -c $f -o /dev/null; done' \
        - "$work/plant-vorn")
    gcpu+=("$(cpu_s "$work/time.txt")")
done
grep -q "compiling $work/plant-vorn/vornobj" "$work/plant-run.log" &&
    echo "  a runtime source was compiled again (see $work/plant-run.log)"
rm_=$(median "${rcpu[@]}")
gm=$(median "${gcpu[@]}")
echo "  vorn run $rm_ s, generated sources alone $gm s: $(ratio "$rm_" "$gm")x"
verdict "vorn run after one changed rule / compiling the generated sources" "$(ratio "$rm_" "$gm")" 1.5

[ -z "${ENGINE_ONLY:-}" ] || exit $fail

echo
echo "== checker (bench): 100 MB of rules with their index, against summing every byte"
json=$(nice "$bin/bench/vs_bench" --benchmark_filter='BM_SumScalar|BM_SumRulesAndIndex|BM_SumRules/|BM_CheckRules' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null)
cpu_of() {  # the median CPU time of a benchmark, in ms
    echo "$json" | python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b["name"].startswith(sys.argv[1]) and b.get("aggregate_name") == "median":
        print("%.1f" % b["cpu_time"])' "$1"
}
check_ms=$(cpu_of BM_CheckRules)
sum_ms=$(cpu_of BM_SumRulesAndIndex)
sumr_ms=$(cpu_of BM_SumRules/)
scalar_ms=$(cpu_of BM_SumScalar)
echo "  check $check_ms ms CPU ($(awk -v t="$check_ms" 'BEGIN { printf "%.0f", 100e3 / t }') MB/s)," \
    "sum over rules + index $sum_ms ms, over the rules alone $sumr_ms ms"
echo "  ratio over rules + index $(ratio "$check_ms" "$sum_ms"), over the rules alone $(ratio "$check_ms" "$sumr_ms")"
# The same loop compiled one byte at a time, for the record: the figures the
# target was first given against match that loop.
echo "  the loop kept to one byte at a time: $scalar_ms ms, ratio $(ratio "$check_ms" "$scalar_ms")"
verdict "check / sum over rules + index" "$(ratio "$check_ms" "$sum_ms")" 1.5

echo
echo "== vorn check, a one-rule project, whole process, against /bin/true"
"$bin/bench/vs_make_base" "$work/tiny" 1 >/dev/null
read -r tw tc _ < <(cd "$work/tiny" && $T $((runs * 10)) -- "$bin/vorn" check bench.vrn)
read -r bw bc _ < <($T $((runs * 10)) -- /bin/true)
echo "  vorn check: wall $tw ms, CPU $tc ms; /bin/true: wall $bw ms, CPU $bc ms"
echo "  ratio: wall $(ratio "$tw" "$bw"), CPU $(ratio "$tc" "$bc")"
# 5 ms where /bin/true takes 3 ms.
verdict "vorn check / true (CPU)" "$(ratio "$tc" "$bc")" 1.67

echo
echo "== vorn check, CLIPS and the byte-summing loop on rule bases (whole processes, CPU ms)"
printf '  %-8s %8s %9s %9s %9s %9s %7s %7s\n' rules MB check sum clips check_MB/s /sum /clips
declare -A ren_cpu
for n in "${sizes[@]}"; do
    dir=$work/$n
    [ "$dir/load.bat" -nt "$bin/bench/vs_make_base" ] || nice "$bin/bench/vs_make_base" "$dir" "$n" >/dev/null
    mb=$(awk -v b="$(stat -c %s "$dir/bench.rul")" 'BEGIN { printf "%.1f", b / 1e6 }')
    read -r _ cc _ < <(cd "$dir" && nice $T "$runs" -- "$bin/vorn" check bench.vrn)
    read -r _ sc _ < <(nice $T "$runs" -- "$bin/bench/vs_sum_bytes" "$dir/bench.rul" "$dir/bench.siz")
    # CLIPS at a million rules takes minutes: one run there.
    cr=$runs
    [ "$n" -ge 1000000 ] && cr=1
    if clipst=$(cd "$dir" && timeout 1200 nice $T "$cr" -- clips -f2 load.bat); then
        read -r _ lc _ <<<"$clipst"
        lr=$(ratio "$cc" "$lc")
    else
        lc=">1200000"
        lr="-"
    fi
    printf '  %-8s %8s %9s %9s %9s %9.0f %7s %7s\n' "$n" "$mb" "$cc" "$sc" "$lc" \
        "$(awk -v m="$mb" -v t="$cc" 'BEGIN { print m * 1000 / t }')" "$(ratio "$cc" "$sc")" "$lr"
done

echo
echo "== vorn renumber (whole process; the file is already numbered, so it comes out the same)"
printf '  %-8s %8s %9s %9s %9s %9s %7s\n' rules MB wall_ms cpu_ms MB/s peak_MB peak/file
for n in "${sizes[@]}"; do
    dir=$work/$n
    cp "$dir/bench.rul" "$dir/renum.rul"
    read -r rw rc rk < <(nice $T "$runs" -- "$bin/vorn" renumber "$dir/renum.rul")
    cmp -s "$dir/bench.rul" "$dir/renum.rul" || { echo "  $n: the renumbered text differs"; fail=1; }
    cmp -s "$dir/bench.siz" "$dir/renum.siz" || { echo "  $n: the index differs"; fail=1; }
    # /usr/bin/time -v tells the peak memory the same way.
    peak=$(nice /usr/bin/time -v "$bin/vorn" renumber "$dir/renum.rul" 2>&1 >/dev/null |
        awk -F': ' '/Maximum resident/ { print $2 }')
    bytes=$(stat -c %s "$dir/bench.rul")
    ren_cpu[$n]=$rc
    printf '  %-8s %8.1f %9s %9s %9.0f %9.1f %7.2f\n' "$n" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
        "$rw" "$rc" "$(awk -v b="$bytes" -v t="$rc" 'BEGIN { print b / 1e3 / t }')" \
        "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$(awk -v k="$peak" -v b="$bytes" 'BEGIN { print k * 1024 / b }')"
    rm -f "$dir/renum.rul" "$dir/renum.siz"
    if [ "$n" -ge 100000 ]; then
        verdict "renumber $n: CPU ms per MB (200 MB/s)" \
            "$(awk -v b="$bytes" -v t="$rc" 'BEGIN { printf "%.2f", t / (b / 1e6) }')" 5
        # 1.5 times the file and a few (8) MB.
        verdict "renumber $n: peak MB" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" \
            "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", 1.5 * b / 1048576 + 8 }')"
    fi
done
if [ -n "${ren_cpu[100000]:-}" ] && [ -n "${ren_cpu[1000000]:-}" ]; then
    verdict "renumber 1M / 100k CPU" "$(ratio "${ren_cpu[1000000]}" "${ren_cpu[100000]}")" 10
fi

echo
echo "== generating every source, opening and saving the largest files (bench)"
json=$(nice "$bin/bench/vs_bench" \
    --benchmark_filter='GenerateAll|BM_OpenProject|BM_SaveProject|BM_OpenSystem|BM_SaveSystem' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null)
median_of() {  # median_of NAME FIELD: a field of a benchmark's median (times in ms)
    echo "$json" | python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b["name"].startswith(sys.argv[1]) and b.get("aggregate_name") == "median":
        print("%.3f" % b[sys.argv[2]])' "$1" "$2"
}
gen_real=$(median_of GenerateAll real_time)
gen_cpu=$(median_of GenerateAll cpu_time)
echo "  generate all (8 systems x 2,000 facts, 10 MB of rules): real $gen_real ms, CPU $gen_cpu ms," \
    "$(median_of GenerateAll source_MB) MiB of rules source"
verdict "generate all sources (s)" "$(awk -v t="$gen_real" 'BEGIN { printf "%.3f", t / 1000 }')" 1
# Opens are timed in CPU, saves in real time (each waits for its sync); both
# are printed, the MB/s go by the timed one.
mbs() { awk -v b="$1" -v t="$2" 'BEGIN { printf "%.1f", b / 1e3 / t }'; }
printf '  %-34s %8s %9s %9s %7s %9s %9s %7s\n' file MB open_cpu open_real MB/s save_real save_cpu MB/s
for row in "project, every slot:BM_OpenProject/0:BM_SaveProject/0" \
    "project, 32,767 results:BM_OpenProject/32767:BM_SaveProject/32767" \
    "system, 32,767 facts + opposites:BM_OpenSystem:BM_SaveSystem"; do
    IFS=: read -r what open save <<<"$row"
    bytes=$(median_of "$open" file_bytes)
    oc=$(median_of "$open" cpu_time)
    or=$(median_of "$open" real_time)
    sr=$(median_of "$save" real_time)
    sc=$(median_of "$save" cpu_time)
    printf '  %-34s %8.3f %9s %9s %7s %9s %9s %7s\n' "$what" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
        "$oc" "$or" "$(mbs "$bytes" "$oc")" "$sr" "$sc" "$(mbs "$bytes" "$sr")"
done

if [ -z "${NO_WINE:-}" ]; then
    echo
    echo "== the workbench's start to its About box under Wine, against a minimal window program"
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 -j2 --target vornstudio vs_start_bench vs_minimal_window \
        vs_start_order >/dev/null
    source scripts/wine-env.sh
    bash scripts/wine-prefix.sh
    start=$work/start
    mkdir -p "$start"
    cp out/win64/vornstudio.exe out/win64/bench/win32/vs_start_bench.exe \
        out/win64/bench/win32/vs_minimal_window.exe out/win64/bench/win32/vs_start_order.exe \
        "$start/"
    out=$(cd "$start" && xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$WINE64" vs_start_bench.exe 1 vs_minimal_window.exe Minimal >/dev/null 2>&1
        "$WINE64" vs_start_bench.exe '"$((runs * 3))"' vs_minimal_window.exe Minimal \
            vs_start_order.exe "About VornStudio" vornstudio.exe "About VornStudio"
        "$WINESERVER" -k || true' 2>&1 | grep -v '^wine: ' | tr -d '\r')
    echo "$out" | sed 's/^/  /'
    # The verdict is on the time to the window showing; the time until the
    # program, done painting, answers a message is printed beside it.
    # vs_start_order is the least a program starting in the workbench's order
    # takes (a maximised window painted, then the About box as a modal
    # dialog): what lies above it is the workbench's own work.
    shown() { echo "$out" | sed -n "s/^$1: shown \([0-9.]*\) ms.*/\1/p"; }
    echo "  workbench / start order: $(ratio "$(shown vornstudio.exe)" "$(shown vs_start_order.exe)")"
    verdict "start to About / minimal window" \
        "$(echo "$out" | sed -n 's/^vornstudio.exe: shown .*), \([0-9.]*\)x;.*/\1/p')" 1.3
fi
exit $fail
