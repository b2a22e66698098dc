#!/usr/bin/env bash
# The advertising consent withdrawn from the Settings screen with the mouse, in a real
# window: consent_withdrawal_test.sh <skyway>
#
# With the consent given, F2 opens Settings; its withdrawal asks first, KEEP leaves the
# consent as it was, WITHDRAW stores it as withdrawn, and the next start of the first scene
# shows the consent panel again. The clicks are at the Settings layout's places in a
# 1280 x 720 window. Exits 77 (skipped) without xdotool.
set -uo pipefail

skyway=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$repo/tests/frontend/window/game_window.sh"

start Stunt_MainMenu
ask "store set int ConsentAd 1" "frames 3" >/dev/null
window=$(xdotool search --sync --limit 1 --name "Skyway Stunts") || fail "no game window"
xdotool key --window "$window" F2
ask "frames 3" >/dev/null
click 408 533 # Withdraw consent
click 709 408 # KEEP
[ "$(ask "store int ConsentAd")" = 1 ] || fail "KEEP withdrew the consent"
click 408 533
click 497 408 # WITHDRAW
[ "$(ask "store int ConsentAd")" = 0 ] || fail "WITHDRAW left the consent given"
stop

start 0
[ "$(ask "frames 30" "active AdsConsentFirstController.consentad_untickpanel")" = true ] ||
  fail "after the withdrawal the first scene did not ask for consent again"
stop
echo "consent withdrawal: passed"
