#!/usr/bin/env bash
# What the compiler made of the fast frame, read from the binaries' disassembly:
#   - no fused multiply-add and no reciprocal approximation anywhere: either would change the
#     picture's bits;
#   - AVX and AVX-512 instructions only in the namespaces of the kernels compiled for the wide
#     targets (src/lanes/targets.cmake), which run only where the processor has them; so no
#     inline function or template shared with the rest of the program was compiled with them;
#   - with --no-aligned-wide-moves, for Windows, no aligned move of a 32- or 64-byte vector to or
#     from memory: Windows aligns a stack to 16 bytes only, and such a move of a spilled vector
#     faults where its slot is not aligned.
# usage: instructions-test.sh OBJDUMP WIDE_TARGETS [--no-aligned-wide-moves] BINARY...
#   WIDE_TARGETS: the targets allowed wide instructions, by name, with commas: avx512,avx2
set -u
objdump=$1
wide_targets=$2
shift 2
aligned_wide_moves=allowed
if [ "${1:-}" = --no-aligned-wide-moves ]; then
    aligned_wide_moves=refused
    shift
fi
# Mangled names, where a function of the namespaces is one whose name starts with them:
# _ZN7raydemo9fast_avx2..., _ZNK..., or _ZZN... for what is local to such a function.
namespaces=
for target in ${wide_targets//,/ }; do
    # and the benchmark's build of the target's kernels that counts their divisions
    for namespace in "fast_$target" "fast_${target}_counted"; do
        namespaces+=${namespaces:+|}${#namespace}$namespace
    done
done
failures=0
for binary in "$@"; do
    report=$("$objdump" -d --no-show-raw-insn "$binary" | awk -v namespaces="$namespaces" \
        -v aligned_wide_moves="$aligned_wide_moves" '
        /^[0-9a-f]+ <.*>:$/ {
            function_name = substr($0, index($0, "<") + 1)
            sub(/>:$/, "", function_name)
            wide_allowed = namespaces != "" && function_name ~ ("^_ZZ?NK?7raydemo(" namespaces ")")
            next
        }
        /^ *[0-9a-f]+:\t/ {
            split($0, parts, "\t")
            mnemonic = parts[2]
            sub(/ .*/, "", mnemonic)
            if (mnemonic ~ /^v?f(n)?m(add|sub|addsub|subadd)[0-9]*[ps][sd]$/)
                print "fused multiply-add " mnemonic " in " function_name
            else if (mnemonic ~ /^v?(rcp|rsqrt)(14|28)?[ps][sd]$/)
                print "reciprocal approximation " mnemonic " in " function_name
            else if (!wide_allowed && (mnemonic ~ /^v/ || parts[2] ~ /%[yz]mm|%k[0-7]/))
                print "AVX instruction " mnemonic " in " function_name
            else if (aligned_wide_moves == "refused" &&
                     mnemonic ~ /^vmov(ap[sd]|dqa(32|64)?|nt(p[sd]|dq))$/ &&
                     parts[2] ~ /%[yz]mm/ && parts[2] ~ /\(/)
                print "aligned move of a wide vector " mnemonic " in " function_name
        }' | c++filt | sort | uniq -c | sort -rn)
    if [ -n "$report" ]; then
        echo "FAIL: $binary:"
        echo "$report" | head -20
        failures=$((failures + 1))
    else
        echo "$binary: no fused multiply-add, no reciprocal approximation, wide instructions only in the namespaces of $wide_targets, aligned moves of wide vectors $aligned_wide_moves"
    fi
done
[ "$failures" -eq 0 ]
