#!/usr/bin/env bash
# Checks the sources without building them: every C++ file is formatted as
# the root .clang-format says, and the engine and game keep to their side of
# the platform boundary. Exits non-zero with the offending files listed.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.c')
  search() { git grep -nE "$@"; }
else
  mapfile -t sources < <(find Engine game platform tools tests bench -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.c')
  search() {
    local pattern=$1 paths=() a
    shift
    for a in "$@"; do [[ $a == -- || $a == :!* ]] || paths+=("$a"); done
    grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${paths[@]}"
  }
fi
if ! clang-format --dry-run --Werror "${sources[@]}" >/tmp/qor-format.log 2>&1; then
  echo "check-sources: these files are not formatted (run clang-format -i on them):"
  grep -o '^[^:]*\.\(cpp\|h\|hpp\|c\):' /tmp/qor-format.log | sort -u | sed 's/:$//; s/^/  /'
  status=1
fi

# Engine/ and game/ reach SDL, OpenGL, epoxy and POSIX only through platform/.
forbidden='^\s*#\s*include\s*<(SDL|GL/|GLES|epoxy/|unistd\.h|fcntl\.h|pthread\.h|dirent\.h|dlfcn\.h|poll\.h|spawn\.h|semaphore\.h|sched\.h|termios\.h|pwd\.h|grp\.h|netdb\.h|sys/|netinet/|arpa/)'
if search "$forbidden" -- Engine game >/tmp/qor-includes.log; then
  echo "check-sources: Engine/ and game/ must not include SDL, GL, epoxy or POSIX headers:"
  sed 's/^/  /' /tmp/qor-includes.log
  status=1
fi

# The engine hub sits above the services: only it (and the game) include it.
if search '^\s*#\s*include\s*"QOR/engine/' -- Engine ':!Engine/QOR/engine' | grep -v '^Engine/QOR/engine/' >/tmp/qor-hub.log; then
  echo "check-sources: the services below the engine hub must not include it:"
  sed 's/^/  /' /tmp/qor-hub.log
  status=1
fi
exit $status
