#!/usr/bin/env bash
# Builds the project. "test": sanitizers on, warnings as errors, into
# build/test. "release": the optimised program and the benchmarks, into
# build/release. Targets named after the kind are built alone.
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-release}
case "$kind" in
    # Line tables only: sanitizer reports keep file and line, the build takes
    # far less time than with full debug information.
    test) options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTQ_SANITIZE=ON -DTQ_WERROR=ON) ;;
    release) options=(-DCMAKE_BUILD_TYPE=Release -DTQ_BUILD_TESTS=OFF) ;;
    *) echo "usage: $0 test|release [target ...]" >&2; exit 2 ;;
esac
shift $(( $# > 0 ? 1 : 0 ))

cmake -S . -B "build/$kind" -G Ninja "${options[@]}"
cmake --build "build/$kind" --parallel "$(nproc)" ${1:+--target "$@"}
