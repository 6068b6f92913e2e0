#!/bin/sh
# The golden frames of tests/golden_frames.h as the capture tool's --digest prints them, a line
# "frame N DIGEST" each: for the checks that hold a build's frames to them outside the C++ tests
# (tools/check-architectures.sh, and the package's autopkgtest, debian/tests/frames).
# usage: golden-digests.sh
grep -o '{[0-9]*, 0x[0-9a-f]*ull}' "$(dirname "$0")/golden_frames.h" |
    sed 's/{\([0-9]*\), 0x\([0-9a-f]*\)ull}/frame \1 \2/'
