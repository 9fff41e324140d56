# Sourced by the tests that type start numbers into the real program under
# a Brazilian Portuguese locale (a decimal comma): the numbers, what each
# must give (as in the C locale), and a check of that against the replay
# tool, which reads the same keys in the C locale. The caller sets $replay
# and a fail function.

# NUMBER OUTCOME: "frame NN", "refused" (a beep, the prompt asked again) or
# "overflow" (the Overflow and Redo from start rows).
start_numbers=(
  "7.9 frame 07"
  "5.4E1 frame 54"
  ".5E2 frame 50"
  "-5 frame 05"
  "+5 frame 05"
  "1e-400 refused"
  "1.5e39 overflow"
)

# The locale a Brazilian desktop sets, generated for the tests into
# $QUINDORA_TEST_LOCPATH (needs.sh says when it is not there).
brazilian_locale() {
  [ -f "${QUINDORA_TEST_LOCPATH:-/nonexistent}/pt_BR.UTF-8/LC_CTYPE" ] || missing "the pt_BR.UTF-8 test locale (from localedef)" locales
  brazilian_env="LOCPATH=$QUINDORA_TEST_LOCPATH LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8"
}

# expect_start_outcome NUMBER OUTCOME: the replay tool's screen after the
# number shows the outcome; this is what the program must show too.
expect_start_outcome() {
  local number=$1 outcome=$2 dump
  dump=$(printf 'x{Enter}%s{Enter}{shot}' "$number" | "$replay" -)
  local rows
  rows=$(sed -n '/^--- shot 1 /,/^--- /p' <<<"$dump" | grep '^|' | sed -e 's/^|//' -e 's/ *|$//')
  case "$outcome" in
    frame\ *)
      grep -q "^${outcome#frame }- " <<<"$rows" || fail "$number: the replay shows no frame ${outcome#frame }" ;;
    refused)
      grep -q '^--- beep' <<<"$dump" && [ "$(head -1 <<<"$rows")" = "Indique o número da pergunta desejada:  (1 a 54) ?" ] ||
        fail "$number: the replay does not refuse it with a beep" ;;
    overflow)
      grep -qx 'Overflow' <<<"$rows" && grep -qx 'Redo from start' <<<"$rows" ||
        fail "$number: the replay shows no Overflow" ;;
  esac
}
