#!/bin/sh
# The build's check that a layer keeps to itself and the layers below it,
# run around the compiler and the linker of each layer's files (the build
# sets it up in cmake/DromletLayers.cmake). It judges what the tools did,
# not what the sources say: a header reached through a macro, a line
# continuation, a path that climbs ("<../scene/CScene.h>") or a link is
# judged by the file the compiler opened.
#
#   LayerCheck.sh compile ROOT LAYER REACH -- COMPILER COMMAND...
#     Runs the compiler, then reads the dependency file it wrote (-MF):
#     every file it read that lies under ROOT must lie in one of the REACH
#     folders. A file beyond them fails the step, naming the line that
#     included it. (How an include line names its header is
#     LayerIncludes.cmake's matter: a compiler cache rewrites the paths of
#     the dependency file.)
#
#   LayerCheck.sh link ROOT LAYER REACH OTHERS -- LINK COMMAND...
#     Runs the link of the layer alone with the layers below it. When it
#     fails on symbols that none of them defines, names each symbol, where
#     the layer uses it and which other layer defines it.
#
# ROOT: the project folder. LAYER: the layer's folder, relative to ROOT.
# REACH: the folders of the layer and of the layers below it, relative to
# ROOT and separated by commas. OTHERS: the other layers' libraries, as
# folder=library pairs separated by commas (those not built yet are left
# out of the message).

set -u
if [ $# -lt 5 ]; then
  echo "LayerCheck.sh: compile ROOT LAYER REACH -- COMMAND... | link ROOT LAYER REACH OTHERS -- COMMAND..." >&2
  exit 2
fi
mode=$1 given_root=${2%/} layer=${3%/} reach=$4
shift 4
others=
# OTHERS may be empty, and then left out.
if [ "$mode" = link ] && [ "$1" != -- ]; then
  others=$1
  shift
fi
[ "${1:-}" = -- ] && shift

root=$(cd "$given_root" 2>/dev/null && pwd -P) || root=$given_root
trap 'exit 130' INT TERM

# "platform,model" as "platform/ and model/".
folders() {
  echo "$1" | awk -F, '{ for (i = 1; i <= NF; ++i) s = s (i == 1 ? "" : i == NF ? " and " : ", ") $i "/"; print s }'
}
rule="a lower layer reaches a higher one only through an interface it owns (as CQor3DObjectHost does)"

# A path made whole (against the working folder) and without "." and
# ".." parts, as awk functions: the dependency file (which a compiler cache
# may rewrite relative to the working folder) and the preprocessor's line
# markers name one file alike.
lexical='
  function whole(path,    n, part, keep, k, i, out) {
    if (substr(path, 1, 1) != "/") path = pwd "/" path
    n = split(path, part, "/"); k = 0
    for (i = 1; i <= n; ++i) {
      if (part[i] == "" || part[i] == ".") continue
      if (part[i] == "..") { if (k > 0) --k; continue }
      keep[++k] = part[i]
    }
    out = ""
    for (i = 1; i <= k; ++i) out = out "/" keep[i]
    return out == "" ? "/" : out
  }'

# Judges the files that the dependency file (make's form) says the
# compiler read against the reach. Prints the source first ("source<TAB>
# path"), then "file<TAB>path" for each file of a folder that the layer may
# not read: file relative to the project with links followed (a header
# linked into the layer is the header it names), path as the compiler
# named it, made whole.
judge() {
  awk -v root="$root" -v reach="$reach" -v pwd="$PWD" "$lexical"'
    function quoted(path) { gsub(/'"'"'/, "'"'"'\\'"'"''"'"'", path); return "'"'"'" path "'"'"'" }
    function top(path) {
      if (index(path, root "/") != 1) return ""
      path = substr(path, length(root) + 2)
      return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : path
    }
    BEGIN { n = split(reach, r, ","); for (i = 1; i <= n; ++i) ok[r[i]] = 1 }
    { text = text $0 "\n" }
    END {
      # The prerequisites, with the escapes undone; a target (the object,
      # or a header of -MP) ends in a colon.
      gsub(/\\\n/, " ", text)
      n = length(text); word = ""; target = 1; count = 0
      for (i = 1; i <= n; ++i) {
        c = substr(text, i, 1)
        if (c == "\\" && (substr(text, i + 1, 1) == " " || substr(text, i + 1, 1) == "#")) {
          word = word substr(text, ++i, 1)
        } else if (c == "$" && substr(text, i + 1, 1) == "$") {
          word = word "$"; ++i
        } else if (c == " " || c == "\t" || c == "\n") {
          if (word != "") {
            if (word ~ /:$/) target = 0
            else if (!target) path[++count] = whole(word)
          }
          word = ""
          if (c == "\n") target = 1
        } else {
          word = word c
        }
      }
      if (count == 0) exit
      print "source\t" path[1]
      # The links followed, in one call.
      command = "realpath -m --"
      for (i = 2; i <= count; ++i) command = command " " quoted(path[i])
      for (i = 2; i <= count; ++i) {
        if ((command | getline real) <= 0) break
        folder = top(real)
        # Outside the project (the system and its libraries), or within reach.
        if (folder == "" || folder in ok) continue
        print substr(real, length(root) + 2) "\t" path[i]
      }
      close(command)
    }
  ' "$1"
}

# The line that first includes each faulty file, from the line markers of
# the preprocessed source: prints "path<TAB>includer:line" where it finds
# it.
where_included() {
  awk -v faulty="$1" -v pwd="$PWD" "$lexical"'
    BEGIN { while ((getline line < faulty) > 0) { split(line, f, "\t"); bad[f[2]] = 1 } }
    /^# [0-9]+ "/ {
      line = $2 + 0
      file = $0; sub(/^# [0-9]+ "/, "", file); sub(/"( [0-9]+)*$/, "", file)
      if (file !~ /^</) file = whole(file)
      flags = $0; sub(/^# [0-9]+ "[^"]*"/, "", flags)
      if (flags ~ /(^| )1( |$)/) {
        # Entering a file: the file on top of the stack includes it.
        if (depth > 0 && (file in bad) && !(file in said) && !(stack[depth] in bad)) {
          said[file] = 1
          print file "\t" stack[depth] ":" at[depth]
        }
        ++depth
      } else if (flags ~ /(^| )2( |$)/) {
        if (depth > 1) --depth
      } else if (depth == 0) {
        depth = 1
      }
      stack[depth] = file
      at[depth] = line
      next
    }
    { if (depth > 0) ++at[depth] }
  '
}

# A path in a message: relative to the project when it lies in it.
shown() {
  awk -v root="$root" -v given="$given_root" '{
    if (index($0, root "/") == 1) print substr($0, length(root) + 2)
    else if (index($0, given "/") == 1) print substr($0, length(given) + 2)
    else print
  }'
}

compile() {
  "$@" || exit $?
  depfile=
  next_is=
  for arg; do
    if [ -n "$next_is" ]; then
      depfile=$arg
      next_is=
    fi
    case $arg in
    -MF) next_is=1 ;;
    -MF*) depfile=${arg#-MF} ;;
    esac
  done
  if [ -z "$depfile" ] || [ ! -f "$depfile" ]; then
    echo "LayerCheck.sh: the compiler wrote no dependency file (-MF), so the layer $layer/ cannot be checked" >&2
    exit 1
  fi
  judged=$(judge "$depfile") || exit 2
  # Only the source: nothing wrong.
  case $judged in
  *"
"*) ;;
  *) exit 0 ;;
  esac
  work=$(mktemp -d "${TMPDIR:-/tmp}/dromlet-layers.XXXXXX") || exit 2
  trap 'rm -rf "$work"' EXIT
  printf "%s\n" "$judged" | sed 1d >"$work/faults"
  source=$(printf "%s\n" "$judged" | sed -n '1s/^source\t//p' | shown)
  # The same command, preprocessing only, shows which line included what.
  count=$#
  skip=
  for arg; do
    if [ -n "$skip" ]; then
      skip=
      continue
    fi
    case $arg in
    -o | -MT | -MQ | -MF) skip=1 ;;
    -c | -MD | -MMD | -E | -o* | -MT* | -MQ* | -MF*) ;;
    *) set -- "$@" "$arg" ;;
    esac
  done
  shift "$count"
  "$@" -E -o - 2>/dev/null | where_included "$work/faults" >"$work/where"

  reaches=$(folders "$reach")
  while IFS="$(printf '\t')" read -r file path; do
    at=$(awk -F '\t' -v path="$path" '$1 == path { print $2; exit }' "$work/where")
    if [ -n "$at" ]; then
      place=$(echo "${at%:*}" | shown):${at##*:}
    else
      place=$source
    fi
    echo "$place: error: reads $file, but the layer $layer/ reads only $reaches (compiling $source)" >&2
  done <"$work/faults"
  echo "The layer $layer/ reads what it may not: a layer reads only its own headers and those of the" \
    "layers below it; $rule." >&2
  exit 1
}

link() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/dromlet-layers.XXXXXX") || exit 2
  trap 'rm -rf "$work"' EXIT
  "$@" >"$work/said" 2>&1
  status=$?
  cat "$work/said" >&2
  [ "$status" -eq 0 ] && exit 0
  # GNU ld and gold: "in function `f':" after the object, then
  # "file:line: undefined reference to `symbol'" (or "file:(.text+0x5):"
  # without debugging information); lld: "undefined symbol: symbol" and
  # ">>> referenced by file:line".
  awk '
    /: in function / {
      object = $0; sub(/: in function .*/, "", object); sub(/^.*ld[^:]*: /, "", object)
      next
    }
    /undefined reference to [`'"'"']/ {
      symbol = $0; sub(/.*undefined reference to [`'"'"']/, "", symbol); sub(/'"'"'$/, "", symbol)
      where = $0; sub(/:( error:)? undefined reference to.*/, "", where); sub(/^.*ld[^:]*: /, "", where)
      if (where !~ /:[0-9]+$/) where = object
      if (!(symbol in first)) { first[symbol] = where; order[++n] = symbol }
      next
    }
    /undefined symbol: / { symbol = $0; sub(/.*undefined symbol: /, "", symbol); last = symbol
      if (!(symbol in first)) { first[symbol] = ""; order[++n] = symbol }
      next
    }
    />>> referenced by / && last != "" && first[last] == "" {
      where = $0; sub(/.*\(/, "", where); sub(/\)$/, "", where); first[last] = where
    }
    END { for (i = 1; i <= n; ++i) print order[i] "\t" first[order[i]] }
  ' "$work/said" >"$work/undefined"
  if [ ! -s "$work/undefined" ]; then
    exit "$status"
  fi
  reaches=$(folders "$reach")
  while IFS="$(printf '\t')" read -r symbol where; do
    by=
    for pair in $(echo "$others" | tr ',' ' '); do
      library=${pair#*=}
      [ -f "$library" ] || continue
      if nm -C --defined-only "$library" 2>/dev/null | sed -n 's/^[0-9a-f]* [A-Za-z] //p' | grep -qxF "$symbol"; then
        by=" (${pair%%=*}/ defines it)"
        break
      fi
    done
    # The place as the linker names it: a source line, or the object in
    # the layer's library ("libdromlet_model.a(CFoo.cpp.o)"), which is
    # named by its source.
    case $where in
    *:[0-9]*) place=$(echo "${where%:*}" | shown):${where##*:} ;;
    *\(*.o\))
      object=${where##*(}
      object=${object%.o)}
      place=$layer/$object
      ;;
    *) place=${where:-$layer/} ;;
    esac
    echo "$place: error: the layer $layer/ uses $symbol, which none of the layers it builds on" \
      "($reaches) defines$by" >&2
  done <"$work/undefined"
  echo "The layer $layer/ does not link on its own with the layers below it: $rule, never by declaring" \
    "a higher layer's symbol itself." >&2
  exit 1
}

case $mode in
compile) compile "$@" ;;
link) link "$@" ;;
*)
  echo "LayerCheck.sh: unknown mode $mode" >&2
  exit 2
  ;;
esac
