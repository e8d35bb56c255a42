# The include check over a small tree: an include from a lower layer into a
# higher one is named, whether a source or a header beside it makes it, and
# so is a win32 part's include of a higher layer or of another part's win32
# files; includes downwards, within a layer, of the shell's win32 seams and
# of files outside the tree pass. Run as cmake -DWORK=DIR -P this file.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layers.cmake)

set(root ${WORK}/src)
file(REMOVE_RECURSE ${root})
macro(put path text)
  file(WRITE ${root}/${path} "${text}\n")
endmacro()
put(core/a.h "#pragma once\n#include <vector>\n#include \"core/c.h\"")
put(core/a.cpp "#include \"core/a.h\"\n#include \"rules/b.h\"")
put(core/c.h "#pragma once\n  #  include \"../rules/b.h\"")
put(core/win32/p.h "#pragma once")
put(rules/b.h "#pragma once\n#include \"core/a.h\"\n#include \"absent/x.h\"")
put(rules/b.cpp "#include \"rules/b.h\"\n#include \"b.h\"")
put(rules/win32/w.cpp
    "#include \"rules/b.h\"\n#include \"shell/win32/s.h\"\n#include \"codegen/g.h\"\n#include \"core/win32/p.h\"")
put(codegen/g.h "#pragma once")
put(shell/win32/s.h "#pragma once")

vs_layer_library(vs_core SOURCES ${root}/core/a.cpp)
vs_layer_library(vs_rules SOURCES ${root}/rules/b.cpp DEPS vs_core Threads::Threads)
vs_layer_library(vs_rules_win32 SOURCES ${root}/rules/win32/w.cpp DEPS vs_rules)
vs_check_layers(${root} REPORT got)

# By library, whether a source or a header beside it makes the include; then
# by folder: a win32 part takes neither a higher layer nor another part's
# win32 files, though it may take the shell's.
set(want
    "core/a.cpp (vs_core) includes rules/b.h of vs_rules, which is not below it"
    "core/c.h (vs_core) includes rules/b.h of vs_rules, which is not below it"
    "rules/win32/w.cpp includes codegen/g.h, which is not below it"
    "rules/win32/w.cpp includes core/win32/p.h, which is not below it")
if(NOT "${got}" STREQUAL "${want}")
  list(JOIN got "\n  " text)
  message(FATAL_ERROR "the include check said:\n  ${text}")
endif()
