# Timed phases for .ci/run (sourced): each phase prints its wall time as it
# ends, and phase_table prints them all at the end, in the order they ended.
#
#   phase NAME COMMAND...   runs COMMAND as the phase NAME; returns its status
#   phase_table             the table of every phase: start, end, length
#
# Lanes run in the background share the one record (PHASE_RECORD), so the
# table shows what ran beside what.
PHASE_T0=${PHASE_T0:-$(date +%s)}
PHASE_RECORD=${PHASE_RECORD:-$(mktemp)}
export PHASE_T0 PHASE_RECORD

# m:ss of a number of seconds.
phase_clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

phase() {
  local name=$1
  shift
  local start status=0
  start=$(date +%s)
  echo "== $name: started at $(phase_clock $((start - PHASE_T0)))"
  "$@" || status=$?
  local end
  end=$(date +%s)
  printf '%s\t%d\t%d\t%d\n' "$name" $((start - PHASE_T0)) $((end - PHASE_T0)) "$status" >>"$PHASE_RECORD"
  if ((status == 0)); then
    echo "== $name: done in $(phase_clock $((end - start))) (at $(phase_clock $((end - PHASE_T0))))"
  else
    echo "== $name: FAILED (status $status) after $(phase_clock $((end - start))) (at $(phase_clock $((end - PHASE_T0))))"
  fi
  return "$status"
}

phase_table() {
  echo "== phases (m:ss from the start)"
  printf '%-22s %7s %7s %7s  %s\n' phase start end length ""
  local name start end status
  while IFS=$'\t' read -r name start end status; do
    printf '%-22s %7s %7s %7s  %s\n' "$name" "$(phase_clock "$start")" "$(phase_clock "$end")" \
      "$(phase_clock $((end - start)))" "$( ((status == 0)) || echo "FAILED ($status)")"
  done <"$PHASE_RECORD"
  echo "== whole run: $(phase_clock $(($(date +%s) - PHASE_T0)))"
}
