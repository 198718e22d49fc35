#!/bin/bash
# The completion offers each command exactly the options its --help lists.
set -u
completion=$1 cli=$2
source "$completion"
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _vantle_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
status=0
for command in count optimize sweep dies map; do
    offered=$(complete_words vantle-cli "$command" -- | grep -v -e '^--help$' -e '^--version$')
    listed=$("$cli" "$command" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort -u)
    # Both empty would agree: a help whose layout the pattern no longer reads.
    [[ -n $listed ]] || { echo "$command: no options read from --help"; status=1; }
    if [[ $offered != "$listed" ]]; then
        echo "$command: completion and --help differ:"
        diff <(echo "$offered") <(echo "$listed")
        status=1
    fi
done
[[ $(complete_words vantle-cli d) == dies ]] || { echo "no command completion"; status=1; }
[[ $(complete_words vantle-cli map --format s) == svg ]] || { echo "no format completion"; status=1; }
exit $status
