#!/usr/bin/env bash
# Rewrites the reference images of the mark renderer and of the canvas's scene painter from the
# current drawing code. Look at every changed image before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/build" test tst_capturemarkrenderer tst_capturescenepainter
CAPTURE_GOLDEN_UPDATE=1 QT_QPA_PLATFORM=minimal \
    "$root/build/test/tests/screenshot/tst_capturemarkrenderer" matchesReferenceImages
CAPTURE_GOLDEN_UPDATE=1 QT_QPA_PLATFORM=offscreen \
    "$root/build/test/tests/screenshot/tst_capturescenepainter" matchesReferenceImages
git -C "$root" status --short -- tests/screenshot/golden
