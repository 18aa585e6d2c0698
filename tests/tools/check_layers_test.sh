#!/usr/bin/env bash
# The layer check itself: a small clean tree passes, and each planted bad
# include (one per rule, and the good includes beside it) makes it fail
# naming that file and line. A copy of the real source with one bad include
# fails too, and a folder without sources is refused, never passed.
# Usage: check_layers_test.sh CHECK SRC
set -u
check=$1
real_src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A tree with one file in each part the rules speak of.
make_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src"/{platform/dos,platform/pm,platform/gpi,platform/backend,platform/testing}
  mkdir -p "$work/src"/{resources,pathutil,msgbox,fscalls,tree,shell}
  echo '#pragma once' >"$work/src/platform/os2def.h"
  printf '#pragma once\n#include "os2def.h"\n' >"$work/src/platform/dos/dos.h"
  printf '#pragma once\n#include "dos/dos.h"\n' >"$work/src/platform/pm/pm.h"
  printf '#include "pm/pm.h"\n#include <QImage>\n#include <sys/stat.h>\n' >"$work/src/platform/gpi/gpi.cpp"
  printf '#include <QGuiApplication>\n#include <QtGui/QWindow>\n' >"$work/src/platform/backend/backend.cpp"
  printf '#include "pm/pm.h"\n#include <unistd.h>\n' >"$work/src/platform/testing/driver.cpp"
  printf '#pragma once\n#include "pm/pm.h"\n' >"$work/src/platform/testing/driver.h"
  printf '#pragma once\n#include "pm/pm.h"\n' >"$work/src/resources/resources.h"
  printf '#pragma once\n#include "os2def.h"\n#include <cstddef>\n' >"$work/src/pathutil/pathutil.h"
  printf '#include "pathutil/pathutil.h"\n#include <cstring>\n#include <string.h>\n' >"$work/src/pathutil/pathutil.cpp"
  printf '#pragma once\n#include "resources/resources.h"\n' >"$work/src/msgbox/msgbox.h"
  printf '#include "msgbox/msgbox.h"\n#include "pathutil/pathutil.h"\n#include "help/help.h"\n' >"$work/src/msgbox/msgbox.cpp"
  printf '#pragma once\n#include "dos/dos.h"\n' >"$work/src/fscalls/fs_layer.h"
  printf '#include "fs_layer.h"\n#include "msgbox/msgbox.h"\n#include "pathutil/pathutil.h"\n' >"$work/src/fscalls/fs_layer.cpp"
  printf '#pragma once\n#include "os2def.h"\n' >"$work/src/tree/tree.h"
  printf '#pragma once\n' >"$work/src/tree/tree_internal.h"
  printf '#include "tree/tree_internal.h"\n#include "tree.h"\n#include "fscalls/fs_layer.h"\n' >"$work/src/tree/tree.cpp"
  printf '#include "tree/tree.h"\n#include "msgbox/msgbox.h"\n#include <vector>\n' >"$work/src/shell/startup.cpp"
  printf '#pragma once\n#include "tree/tree.h"\n' >"$work/src/shell/shell.h"
  printf '#include "shell/shell.h"\n#include "testing/driver.h"\n' >"$work/src/main.cpp"
}

make_tree
out=$("$check" "$work/src" 2>&1) || fail "the clean tree fails: $out"

# file | include planted as its last line | words the report must hold
cases=(
  'platform/pm/pm.h|#include "tree/tree.h"|the platform includes a header of the program'
  'platform/dos/dos.h|#include "../../pathutil/pathutil.h"|the platform includes a header of the program'
  'platform/gpi/gpi.cpp|#include "testing/driver.h"|platform/gpi includes the test driver'
  'platform/pm/pm.h|#include <QWindow>|Qt outside platform/backend and platform/gpi'
  'platform/testing/driver.cpp|#include <QtGui/QImage>|Qt outside platform/backend and platform/gpi'
  'shell/startup.cpp|#include <QString>|the program includes a Qt header'
  'tree/tree.cpp|#include <unistd.h>|host header'
  'main.cpp|#include <sys/stat.h>|host header'
  'resources/resources.h|#include <linux/fs.h>|host header'
  'pathutil/pathutil.cpp|#include <pthread.h>|host header'
  'pathutil/pathutil.cpp|#include "msgbox/msgbox.h"|pathutil is on the ground floor and includes msgbox'
  'pathutil/pathutil.h|#include "fscalls/fs_layer.h"|pathutil is on the ground floor and includes fscalls'
  'msgbox/msgbox.cpp|#include "fscalls/fs_layer.h"|msgbox is on the ground floor and includes fscalls'
  'msgbox/msgbox.h|#include "shell/startup.cpp"|msgbox is on the ground floor and includes shell'
  'fscalls/fs_layer.cpp|#include "tree/tree.h"|fscalls is on the ground floor and includes tree'
  'fscalls/fs_layer.cpp|#include "../tree/tree.h"|fscalls is on the ground floor and includes tree'
  'shell/startup.cpp|#include "tree/tree_internal.h"|tree/*_internal.h belongs to tree alone'
  'tree/tree.cpp|#include "shell/shell.h"|tree includes shell, a room above it'
  'tree/tree.h|#include "../shell/shell.h"|tree includes shell, a room above it'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include words <<<"$c"
  make_tree
  echo "$include" >>"$work/src/$file"
  line=$(wc -l <"$work/src/$file")
  out=$("$check" "$work/src" 2>&1)
  rc=$?
  [ "$rc" -eq 1 ] || fail "$file with $include: exit $rc, expected 1: $out"
  grep -qF "$file:$line: $include: " <<<"$out" || fail "$file with $include: not named at line $line: $out"
  grep -qF "$words" <<<"$out" || fail "$file with $include: no '$words' in: $out"
  # Only the planted include is reported.
  [ "$(grep -c ': #include ' <<<"$out")" -eq 1 ] || fail "$file with $include: more than one report: $out"
done

# The real source with one bad include planted in the ground floor.
cp -r "$real_src" "$work/real"
echo '#include "tree/tree.h"' >>"$work/real/pathutil/pathutil.cpp"
line=$(wc -l <"$work/real/pathutil/pathutil.cpp")
out=$("$check" "$work/real" 2>&1)
[ $? -eq 1 ] || fail "the real source with a planted include passes: $out"
grep -qF "pathutil/pathutil.cpp:$line: " <<<"$out" || fail "the planted include in the real source is not named: $out"

# A subsystem of the real source that includes one above it.
cp -r "$real_src" "$work/real2"
echo '#include "shell/shell.h"' >>"$work/real2/pathutil/../tree/tree_core.cpp"
line=$(wc -l <"$work/real2/tree/tree_core.cpp")
out=$("$check" "$work/real2" 2>&1)
[ $? -eq 1 ] || fail "the real source with tree including shell passes: $out"
grep -qF "tree/tree_core.cpp:$line: #include \"shell/shell.h\": tree includes shell, a room above it" <<<"$out" ||
  fail "tree including shell is not named: $out"

# A folder of the program that is no room of the order is refused.
make_tree
mkdir -p "$work/src/extras"
printf '#include "pathutil/pathutil.h"\n' >"$work/src/extras/extra.cpp"
out=$("$check" "$work/src" 2>&1)
[ $? -eq 1 ] || fail "a folder outside the order passes: $out"
grep -qF "extras/extra.cpp: extras is a room of no floor" <<<"$out" || fail "the folder outside the order is not named: $out"

# README's source tree names the rooms in the order the check holds.
readme="$real_src/../README.md"
documented=$(sed -n '/^## Source tree/,/^## /p' "$readme" | sed -n -E 's#^src/([a-z]+)/ .*#\1#p' |
  grep -v -x -e resources -e platform)
[ "$documented" = "$("$check" --rooms)" ] ||
  fail "README's source tree and check-layers name the rooms differently: $(echo $documented) / $("$check" --rooms | tr '\n' ' ')"

# Nothing to check is refused.
mkdir -p "$work/empty/platform"
"$check" "$work/empty" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a tree without sources is not refused"
"$check" "$work/nowhere" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a missing folder is not refused"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of check-layers failed"
  exit 1
fi
echo "check-layers holds each rule on planted includes"
