#!/usr/bin/env bash
# One LibreOffice for every printing test of a CTest run: started before the first of them, stopped after
# the last (the PrintServer fixture). A LibreOffice start costs far more than printing a workbook; a
# conversion asked with the same profile folder while this one runs is handed to it and printed there,
# the asking soffice returning once the files are written (see WorkbookCheck.h).
#
#   print_server.sh start <folder>   starts it with its profile in <folder>/profile; returns once it answers
#   print_server.sh stop <folder>    ends it, and says how much processor time it used
#
# It holds a workbook open (keep.xlsx), without which it would end after the first conversion handed to it,
# and it ends on its own after two hours, so that a run broken off before its stop leaves nothing behind
# for long.
set -uo pipefail

action=${1:?start or stop}
folder=${2:?the folder of the server}
pidfile=$folder/server.pid
keep=$folder/keep.xlsx
lockfile=$folder/.~lock.keep.xlsx#

# The process group of the server started in this folder, when it still runs: the group of the pid
# recorded, if a LibreOffice of this folder's profile is among its processes.
running_group() {
  [ -f "$pidfile" ] || return 1
  local group
  group=$(cat "$pidfile")
  [[ "$group" =~ ^[0-9]+$ ]] || return 1
  local pid
  for pid in $(pgrep -g "$group" 2>/dev/null); do
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$folder/profile"; then
      echo "$group"
      return 0
    fi
  done
  return 1
}

# The processor time the group's processes have used so far, in seconds.
group_cpu() {
  local total=0 pid ticks
  for pid in $(pgrep -g "$1" 2>/dev/null); do
    ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || continue
    total=$((total + ticks))
  done
  awk -v t="$total" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / hz }'
}

stop() {
  local group
  if group=$(running_group); then
    echo "The shared LibreOffice used $(group_cpu "$group") s of processor time."
    kill -TERM -- "-$group" 2>/dev/null
    # A moment for it to end, then the rest is killed: its launcher at times outlives the office it
    # started and waits on, which has ended, and its profile is made anew at the next start anyway. An
    # ended process its parent has not reaped does not count.
    local tries
    for tries in 1 2 3 4 5 6 7 8 9 10; do
      ps -o stat= -g "$group" 2>/dev/null | grep -qv '^Z' || break
      sleep 0.1
    done
    kill -KILL -- "-$group" 2>/dev/null
  fi
  rm -f "$pidfile" "$lockfile"
}

case "$action" in
  stop)
    stop
    ;;
  start)
    stop  # one left by a run that was broken off
    rm -rf "$folder"
    mkdir -p "$folder" || exit 1
    /usr/bin/python3 -c 'import openpyxl, sys; openpyxl.Workbook().save(sys.argv[1])' "$keep" || exit 1
    # A session of its own: the test that starts it ends at once, and the stop ends the whole group.
    setsid timeout 7200 soffice "-env:UserInstallation=file://$folder/profile" --headless --norestore \
      --invisible "$keep" </dev/null >"$folder/server.log" 2>&1 &
    echo $! >"$pidfile"
    # It answers once it has opened the workbook, which it marks with a lock file beside it. The bound is
    # one only a hang reaches.
    for _ in $(seq 1 6000); do
      [ -e "$lockfile" ] && break
      if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
        echo "LibreOffice ended before it answered:" >&2
        cat "$folder/server.log" >&2
        exit 1
      fi
      sleep 0.1
    done
    if [ ! -e "$lockfile" ]; then
      echo "LibreOffice did not answer within ten minutes" >&2
      stop
      exit 1
    fi
    echo "The shared LibreOffice answers (profile $folder/profile)."
    ;;
  *)
    echo "print_server.sh: start or stop, not $action" >&2
    exit 2
    ;;
esac
