#!/bin/bash
# Lists the mutable variables with static storage that the game's own code defines in the layer
# libraries of a build (namespace scope, class statics and function-local statics): data objects
# in the .data, .bss and thread-local sections, less compiler and sanitizer bookkeeping, the
# statics of third-party headers and named constants (kName) whose initialisation is dynamic.
# References into the layers' state records live in read-only sections and are not listed.
# usage: scripts/count_globals.sh [BUILD_DIR=build/test]   (count: ... | wc -l)
dir=${1:-build/test}
for a in "$dir"/libplatform.a "$dir"/libbrimel*.a "$dir"/libapp.a "$dir"/libgamelib.a; do
  [ -f "$a" ] || continue
  objdump -t "$a" 2>/dev/null | awk '$3=="O" && $4 ~ /^\.(data|bss|tdata|tbss)(\.|$)/ && $4 !~ /^\.data\.rel\.ro/ {print $NF}'
done | grep -vE '^(_ZGV|__odr_asan|__asan|\.L|__ubsan|__sancov|_ZTV|_ZTI|_ZTS|_ZTT|_ZTC|DW\.ref)' | c++filt | sort -u \
  | grep -vE '^(boost|picojson|rapidxml|std)::|^OV_CALLBACKS|(^|::)k[A-Z][A-Za-z0-9_]*(\[abi:cxx11\])?$|^g_Punctuation'
