#!/bin/bash
# Installed, the desktop knows course files. With the MIME and menu
# databases made from the tree as the .deb's triggers make them, beside the
# standard types: any file named *.curso, whatever the case of its name and
# whatever it holds, is a text/x-quindora-course, a kind of text/plain, with
# the menu entry as its default; and a file manager opening one hands its
# path to the program. Asked as xdg-mime asks on a plain desktop (the Perl
# reader of the database) and on GNOME, Xfce and the like (GLib's).
set -uo pipefail
build=$1
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs xdg-mime xdg-utils mimetype libfile-mimeinfo-perl gio libglib2.0-bin \
      update-mime-database shared-mime-info update-desktop-database desktop-file-utils
standard=/usr/share/mime/packages/freedesktop.org.xml
[ -f "$standard" ] || missing "the standard MIME types ($standard)" shared-mime-info
install_tree "$build"
type=text/x-quindora-course
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The standard types in a data folder of their own, so that nothing else
# on this machine (a quindora .deb installed on it, say) takes part.
system=$work/system
mkdir -p "$system/mime/packages" "$work/home" "$work/data-home/applications" "$work/config" "$work/config-dirs" \
         "$work/runtime" "$work/bin" "$work/files"
chmod 700 "$work/runtime"
cp "$standard" "$system/mime/packages/"

# A session of the desktop DESKTOP (the value of XDG_CURRENT_DESKTOP) that
# sees only the tree and the standard types.
session() {  # session DESKTOP COMMAND...
  local desktop=$1
  shift
  env -i PATH="$work/bin:$usr/bin:$PATH" HOME="$work/home" LANG=C.UTF-8 \
      XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS="$usr/share:$system" \
      XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config-dirs" \
      XDG_RUNTIME_DIR="$work/runtime" XDG_CURRENT_DESKTOP="$desktop" GIO_USE_VFS=local "$@"
}

for c in "update-mime-database $usr/share/mime" "update-mime-database $system/mime" \
         "update-desktop-database $usr/share/applications"; do
  read -r tool dir <<<"$c"
  said=$(session X-Generic "$tool" "$dir" 2>&1) || fail "$tool ${dir#"$work/"} failed: $said"
  [ -z "$said" ] || fail "$tool ${dir#"$work/"} remarks: $said"
done

# file name, what it holds (printf format), and the type it must have; the
# second as from Windows: a capital extension, a byte-order mark, a letter
# in Windows-1252, CRLF.
files=$(cat <<'EOF_FILES'
aula.curso|Um estímulo elicia uma resposta.\n|text/x-quindora-course
Reflexos (cópia).CURSO|\357\273\277Lat\352ncia do reflexo\r\n|text/x-quindora-course
notas.curso.txt|Um estímulo elicia uma resposta.\n|text/plain
EOF_FILES
)
while IFS='|' read -r name contents expected; do
  # shellcheck disable=SC2059  # the contents are a format, for their bytes
  printf "$contents" >"$work/files/$name"
done <<<"$files"

for desktop in X-Generic GNOME; do
  while IFS='|' read -r name _ expected; do
    got=$(session "$desktop" xdg-mime query filetype "$work/files/$name" 2>&1)
    [ "$got" = "$expected" ] || fail "$desktop: xdg-mime query filetype '$name' is '$got', not $expected"
  done <<<"$files"
  got=$(session "$desktop" xdg-mime query default "$type" 2>&1)
  [ "$got" = "$app_id.desktop" ] || fail "$desktop: xdg-mime query default $type is '$got', not $app_id.desktop"
done

# Programs in place of the real ones, which tell on the fifo what they were
# given: their name, then their arguments' count and one a line.
mkfifo "$work/opened"
for program in quindora quindora-test-editor; do
  cat >"$work/bin/$program" <<EOF_STUB
#!/bin/sh
printf '%s\n' "\${0##*/}" "\$#" "\$@" >"$work/opened"
EOF_STUB
  chmod +x "$work/bin/$program"
done

# The type is text: an editor that opens text opens a course file too.
cat >"$work/data-home/applications/editor.desktop" <<'EOF_EDITOR'
[Desktop Entry]
Type=Application
Name=Editor
Exec=quindora-test-editor %F
MimeType=text/plain;
EOF_EDITOR
session X-Generic update-desktop-database "$work/data-home/applications"
offered=$(session GNOME gio mime "$type" 2>&1)
grep -q '^[[:space:]]*editor\.desktop$' <<<"$offered" || fail "an editor of text/plain is not offered for $type: $offered"

# Opened from a file manager, a course file starts the menu entry's program
# with its path.  Read-write, so that the wait is bounded even if nothing
# opens the fifo.
exec 3<>"$work/opened"
course=$work/files/"Reflexos (cópia).CURSO"
session GNOME gio open "$course" </dev/null >"$work/open.log" 2>&1 || fail "gio open failed: $(cat "$work/open.log")"
given=()
if read -r -t 30 -u 3 program && read -r -t 30 -u 3 count; then
  for ((i = 0; i < count; i++)); do
    read -r -t 30 -u 3 argument && given+=("$argument")
  done
  [ "$program" = quindora ] || fail "gio open started $program, not quindora"
  if [ "${#given[@]}" != 1 ] || [ "${given[0]}" != "$course" ]; then
    fail "the program opening a course file was given (${given[*]:-nothing}), not its path alone"
  fi
else
  fail "gio open '${course#"$work/"}' started no program: $(cat "$work/open.log")"
fi
[ "$failures" = 0 ]
