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
[[ $(complete_words vantle-cli dies --format s) == sinf ]] || { echo "no prober map format completion"; status=1; }
[[ $(complete_words vantle-cli count --flat s) == semi ]] || { echo "no standard flat completion"; status=1; }
# The angles of a flat's side, after the "@" bash splits off or within the word.
[[ $(complete_words vantle-cli count --secondary-flat 20mm @ "" | tr '\n' ' ') == "0 180 270 90 " ]] ||
    { echo "no flat angle completion"; status=1; }
[[ $(complete_words vantle-cli map --flat semi@9) == semi@90 ]] || { echo "no flat angle completion in the word"; status=1; }
[[ $(complete_words vantle-cli dies --notch '' | tr '\n' ' ') == "0 180 270 90 " ]] || { echo "no notch angles"; status=1; }
# A die or street alignment or a search leaves no offset to give; corner is the offsets as given.
for aligned in "--align die" "--align street" "--align = die" "--align=street" "--align corner,die" "--align robust" "--align=best"; do
    complete_words vantle-cli count $aligned --o | grep -qx -- --offset && { echo "--offset after $aligned"; status=1; }
done
[[ $(complete_words vantle-cli count --align r) == robust ]] || { echo "no robust alignment for count"; status=1; }
[[ -z $(complete_words vantle-cli map --align r) ]] || { echo "a searched alignment offered to map"; status=1; }
complete_words vantle-cli count --align corner --o | grep -qx -- --offset || { echo "no --offset after --align corner"; status=1; }
[[ $(complete_words vantle-cli count --align die,s) == die,street ]] || { echo "no alignment pair completion"; status=1; }
# The picture's name, also written as --out=FILE.
pictures=$(mktemp -d)
touch "$pictures/wafer.png"
for option in "--out" "--out =" "--gif" "--gif ="; do
    offered=$(cd "$pictures" && complete_words vantle-cli map $option w)
    [[ $offered == wafer.png ]] || { echo "no file after map $option: $offered"; status=1; }
done
rm -r "$pictures"
exit $status
