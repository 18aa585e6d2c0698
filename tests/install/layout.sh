# Shared by the install and package tests: the tree an install lays out
# below its prefix, one path a line, sorted.
expected_tree() {
  {
    printf '%s\n' bin/panthel lib/panthel/dwpm.hlp lib/panthel/panthel \
      lib/panthel/shims/CMD.EXE lib/panthel/shims/E.EXE share/applications/panthel.desktop
    for size in 16 22 24 32 48 64 128 256; do
      echo "share/icons/hicolor/${size}x${size}/apps/panthel.png"
    done
  } | LC_ALL=C sort
}

# The files and links below a directory, relative to it, sorted.
actual_tree() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's#^\./##' | LC_ALL=C sort)
}
