#!/bin/bash
# Long use of Befehlstafel as a person would: 200 language switches and 200
# commands clicked under X, with the recording stand-ins in place of the
# terminal, sudo and pisi. Afterwards the program has no child left, no
# zombie, no more descriptors than before, and its resident memory has not
# grown beyond noise. The figures are printed.
#
#   soak.sh
source "${BASH_SOURCE[0]%/*}/../system/lib.sh"
source "${BASH_SOURCE[0]%/*}/../system/befehlstafel-layout.sh"
run_mode root
sandbox "$@"
start_x

export PATH="$STANDIN_DIR:/usr/bin:/bin"
unset LC_ALL LC_MESSAGES LANG
export BEFTA_SCRIPT_PATH=$STANDIN_DIR
start_as_user env LANG=de_DE.UTF-8 "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
set_paket_name "$win" mc

# klick CONTROL: a click on the control without the pause of click_control;
# the waits below pace the clicks.
klick() {
    local parent left top width height origin_x origin_y
    read -r parent left top width height <<<"${BEFTA_CONTROL[$1]}"
    read -r origin_x origin_y <<<"${BEFTA_PARENT_ORIGIN[$parent]}"
    xdotool mousemove --window "$win" $((origin_x + left + width / 2)) $((origin_y + top + height / 2)) \
        click --delay 0 1
}

# warte SECONDS CMD...: like wait_until, but looks a hundred times a second.
warte() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.01
    done
}
zaehle() { grep -c -- "$2" "$BEFTA_LOG/$1" 2>/dev/null || true; }
rechte_schritte() { [[ $(zaehle konsole.log '^--background-mode -e chmod ') == "$1" ]]; }
skript_laeufe() { [[ $(zaehle terminal.out '^Ende PiSi-Skript') == "$1" ]]; }
marker() { [[ $(sed -n 2p /tmp/PiSi-Skript.sh 2>/dev/null) == *"Sprache=$1" ]]; }

flaggen=(SpeedButtonEnglisch SpeedButtonNiederlaendisch SpeedButtonDeutsch)
sprachen=(en nl de)
befehle=(BitBtnLR BitBtnUR BitBtnSR BitBtnInfo BitBtnIT BitBtnREINSTALL BitBtnClean BitBtnLU
    BitBtnUP BitBtnLI BitBtnCHECK BitBtnHilfe)
wechsel=0 laeufe=0
warte 30 rechte_schritte 1 || fail "the first permission step did not run"

# runden N: N times a switch to the next language, then the next command;
# the switch is done when its permission step has started, the command when
# its script has run to its end.
runden() {
    local i
    for ((i = 0; i < $1; i++)); do
        klick "${flaggen[wechsel % 3]}"
        wechsel=$((wechsel + 1))
        warte 30 rechte_schritte $((wechsel + 1)) || fail "switch $wechsel started no permission step"
        marker "${sprachen[(wechsel - 1) % 3]}" || fail "switch $wechsel wrote $(sed -n 2p /tmp/PiSi-Skript.sh)"
        klick "${befehle[laeufe % ${#befehle[@]}]}"
        laeufe=$((laeufe + 1))
        warte 30 skript_laeufe "$laeufe" || fail "command $laeufe did not run to its end"
    done
}

deskriptoren() { ls "/proc/$app/fd" | wc -l; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$app/status"; }
kinder() { cat /proc/"$app"/task/*/children 2>/dev/null | xargs; }
zombies() { ps -o pid=,stat= --ppid "$app" | awk '$2 ~ /Z/ { print $1 }' | xargs; }

# Warm-up: what the program allocates once (fonts, caches) is not growth.
runden 20
fd_anfang=$(deskriptoren) rss_anfang=$(rss)
start=$SECONDS
runden 100
rss_mitte=$(rss)
runden 100
dauer=$((SECONDS - start))
# Background permission steps are not the program's children; let them end.
sleep 1
fd_ende=$(deskriptoren) rss_ende=$(rss)

echo "soak: $((wechsel - 20)) switches and $((laeufe - 20)) commands after a warm-up of 20 each, in ${dauer} s"
echo "descriptors: $fd_anfang before, $fd_ende after"
echo "resident memory: $rss_anfang KiB before, $rss_mitte KiB after 100 rounds, $rss_ende KiB after 200"
echo "children: [$(kinder)], zombies: [$(zombies)]"

[[ -z $(kinder) ]] || fail "children left: $(kinder)"
[[ -z $(zombies) ]] || fail "zombies left: $(zombies)"
((fd_ende <= fd_anfang)) || fail "descriptors grew from $fd_anfang to $fd_ende: $(ls -l "/proc/$app/fd")"
# A leak grows with every round; noise does not grow from the first hundred
# rounds to the second.
((rss_ende - rss_mitte < 1024)) ||
    fail "resident memory grew by $((rss_ende - rss_mitte)) KiB over the last 100 rounds"

# Every run did what it should and ran nothing but the stand-ins.
# (lu refreshes the repositories first, so pisi runs twice for it.)
pisi_laeufe=$((laeufe + $(zaehle konsole.log '^--noclose -e /tmp/\./PiSi-Skript\.sh 0 lu$')))
[[ $(zaehle pisi.log .) == "$pisi_laeufe" ]] || fail "pisi ran $(zaehle pisi.log .) times, not $pisi_laeufe"
[[ -z $(grep -v -e '^Start PiSi-Skript - Bitte haben Sie etwas Geduld!$' -e '^Ende PiSi-Skript   ><>$' \
    "$BEFTA_LOG/terminal.out") ]] || fail "the script printed more than its own lines: $(sort -u "$BEFTA_LOG/terminal.out")"

close_window "$win"
expect_ended "$app" Befehlstafel
echo "soak: all checks passed"
