# The include check over a small tree of two layers: an include from the
# lower into the higher is named, whether a source or a header beside it
# makes it; includes downwards, within a layer and of files outside the tree
# pass. Run as cmake -DWORK=DIR -P this file.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layers.cmake)

set(root ${WORK}/src)
file(REMOVE_RECURSE ${root})
macro(put path text)
  file(WRITE ${root}/${path} "${text}\n")
endmacro()
put(low/a.h "#pragma once\n#include <vector>\n#include \"low/c.h\"")
put(low/a.cpp "#include \"low/a.h\"\n#include \"high/b.h\"")
put(low/c.h "#pragma once\n  #  include \"../high/b.h\"")
put(high/b.h "#pragma once\n#include \"low/a.h\"\n#include \"absent/x.h\"")
put(high/b.cpp "#include \"high/b.h\"\n#include \"b.h\"")

vs_layer_library(vs_low SOURCES ${root}/low/a.cpp)
vs_layer_library(vs_high SOURCES ${root}/high/b.cpp DEPS vs_low Threads::Threads)
vs_check_layers(${root} REPORT got)

set(want
    "low/a.cpp (vs_low) includes high/b.h of vs_high, which is not below it"
    "low/c.h (vs_low) includes high/b.h of vs_high, which is not below it")
if(NOT "${got}" STREQUAL "${want}")
  list(JOIN got "\n  " text)
  message(FATAL_ERROR "the include check said:\n  ${text}")
endif()
