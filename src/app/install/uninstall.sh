#!/bin/bash
# Removes what the installation log lists, and nothing else: first the files,
# then the folders it lists (the deepest first), each only when it is empty.
# The program's "-uninstall" starts it with the log's path.
#
# The log is a file anyone who can write the tree can edit, so an entry is
# removed only when it resolves (after "..", "." and symbolic links) inside
# the installed tree, the parent of this script's folder; or when it is the
# desktop entry that launches this tree's program, or the icon that entry
# names in the icon theme beside it. Everything else is refused and named on
# the standard error.
set -u
here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
log=${1:-"$here/install.log"}
if [ ! -f "$log" ]; then
    echo "uninstall.sh: no installation log at $log" >&2
    exit 1
fi
refused=0

refuse() {
    echo "uninstall.sh: not removed, outside $prefix/: $1" >&2
    refused=1
}

# The entry with its folder resolved and its own name kept: removing it
# removes a link itself, never what the link points at.
resolved_parent() {
    local parent
    parent=$(readlink -m -- "$(dirname -- "$1")") || return 1
    echo "$parent/$(basename -- "$1")"
}

inside_tree() {
    case "$1" in
    "$prefix" | "$prefix"/*) return 0 ;;
    *) return 1 ;;
    esac
}

# A file in the tree: its folder and, for a link, what it points at must lie
# inside, so no link can lead a removal out of the tree.
tree_file() {
    local path
    path=$(resolved_parent "$1") || return 1
    inside_tree "$path" && inside_tree "$(readlink -m -- "$1")"
}

# The desktop entry this tree's install wrote: a plain file named
# mobrivex.desktop that starts this tree's program.
our_desktop_entry() {
    [ "$(basename -- "$1")" = mobrivex.desktop ] && [ -f "$1" ] && [ ! -L "$1" ] || return 1
    local program
    program=$(sed -n 's/^Exec="\(.*\)"$/\1/p' -- "$1" | head -n 1)
    [ -n "$program" ] && [ "$(readlink -m -- "$program")" = "$prefix/bin/mobrivex" ]
}

mapfile -t entries <"$log"
icon=
share=
for entry in "${entries[@]}"; do
    case "$entry" in
    /*.desktop)
        if our_desktop_entry "$entry"; then
            icon=$(sed -n 's/^Icon=//p' -- "$entry" | head -n 1)
            share=$(dirname -- "$(dirname -- "$entry")")
        fi
        ;;
    esac
done

# The icon our desktop entry names: by its name, a plain file of that name in
# a size folder of the hicolor theme beside the entry; or an icon file itself.
our_icon() {
    [ -n "$icon" ] && [ -f "$1" ] && [ ! -L "$1" ] || return 1
    case "$icon" in
    /*) [ "$1" = "$icon" ] && [ "$(basename -- "$1")" = mobrivex.png ] ;;
    *)
        [ "$(basename -- "$1")" = "$icon.png" ] || return 1
        [ "$(readlink -m -- "$(dirname -- "$1")/../..")" = "$(readlink -m -- "$share/icons/hicolor")" ] &&
            [ "$(basename -- "$(dirname -- "$1")")" = apps ]
        ;;
    esac
}

for entry in "${entries[@]}"; do
    case "$entry" in
    /*/ | "") ;;
    /*)
        if tree_file "$entry"; then
            if [ -f "$entry" ] || [ -L "$entry" ]; then
                rm -f -- "$(resolved_parent "$entry")"
            fi
        elif our_desktop_entry "$entry"; then
            rm -f -- "$entry"
        elif our_icon "$entry"; then
            rm -f -- "$entry"
        else
            refuse "$entry"
        fi
        ;;
    *) refuse "$entry" ;;
    esac
done
for entry in "${entries[@]}"; do
    case "$entry" in
    /*/)
        folder=$(readlink -m -- "$entry")
        if inside_tree "$folder" && [ ! -L "${entry%/}" ]; then
            rmdir -- "$folder" 2>/dev/null || true
        else
            refuse "$entry"
        fi
        ;;
    esac
done
exit $((refused ? 2 : 0))
