# Includes go one way too. A library links only the layers below it, but
# every library has all of src/ on its include path, so a type, constant or
# inline function of a higher layer could still come in through a header.
# Each library's files (its sources and the headers beside them) may include
# only headers of that library and of the libraries it depends on; and each
# folder only what its layer may use (below).
#
# vs_layer_library(NAME SOURCES... DEPS...) records a library; once all are
# recorded, vs_check_layers(ROOT) checks every include under ROOT and stops
# the configure step at a wrong-way one (or, with REPORT VAR, puts the
# complaints in VAR instead).

function(vs_layer_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VS_LAYER_LIBS ${name})
  set_property(GLOBAL PROPERTY VS_LAYER_${name}_SOURCES ${L_SOURCES})
  set(deps "")
  foreach(d ${L_DEPS})
    if(d MATCHES "^vs_")
      list(APPEND deps ${d})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VS_LAYER_${name}_DEPS ${deps})
endfunction()

# The library itself and every library below it.
function(_vs_layer_closure name out)
  set(seen ${name})
  set(todo ${name})
  while(todo)
    list(POP_FRONT todo lib)
    get_property(deps GLOBAL PROPERTY VS_LAYER_${lib}_DEPS)
    foreach(d ${deps})
      if(NOT d IN_LIST seen)
        list(APPEND seen ${d})
        list(APPEND todo ${d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The layer of a file by its folder (the first one under the root), and
# whether it lies in a win32/ part.
function(_vs_layer_place file out_layer out_win32)
  string(REPLACE "/" ";" parts "${file}")
  list(GET parts 0 first)
  list(LENGTH parts n)
  set(inside FALSE)
  if(n GREATER 2)
    math(EXPR between "${n} - 2")
    list(SUBLIST parts 1 ${between} dirs)
    if("win32" IN_LIST dirs)
      set(inside TRUE)
    endif()
  endif()
  set(${out_layer} ${first} PARENT_SCOPE)
  set(${out_win32} ${inside} PARENT_SCOPE)
endfunction()

# The files under root that file's quoted includes name, as the compiler
# finds them (beside the file first, then from the root); names of files
# outside the tree are left out.
function(_vs_layer_includes root file out)
  file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(dir ${file} DIRECTORY)
  set(targets "")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    if(EXISTS ${root}/${dir}/${inc})
      cmake_path(SET target NORMALIZE "${dir}/${inc}")
    elseif(EXISTS ${root}/${inc})
      cmake_path(SET target NORMALIZE "${inc}")
    else()
      continue()
    endif()
    list(APPEND targets ${target})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vs_check_layers root)
  cmake_parse_arguments(C "" "REPORT" "" ${ARGN})
  get_property(libs GLOBAL PROPERTY VS_LAYER_LIBS)
  # Which library each file belongs to: a source to its library, a header to
  # the library of its source of the same name, else to the first library
  # (lowest, in the order they are made) with a source in its folder.
  set(owned_dirs "")
  foreach(lib ${libs})
    get_property(srcs GLOBAL PROPERTY VS_LAYER_${lib}_SOURCES)
    set(files "")
    foreach(s ${srcs})
      file(RELATIVE_PATH rel ${root} ${s})
      list(APPEND files ${rel})
      get_filename_component(dir ${rel} DIRECTORY)
      get_filename_component(stem ${rel} NAME_WE)
      if(EXISTS ${root}/${dir}/${stem}.h)
        list(APPEND files ${dir}/${stem}.h)
      endif()
      if(NOT "${dir}" IN_LIST owned_dirs)
        list(APPEND owned_dirs ${dir})
        set(dir_owner_${dir} ${lib})
      endif()
    endforeach()
    set(files_${lib} ${files})
  endforeach()
  foreach(lib ${libs})
    foreach(f ${files_${lib}})
      set(owner_${f} ${lib})
    endforeach()
  endforeach()
  # A header with no source of its name (ids, a private header of a few
  # sources) may be included from its folder's lowest library up, and what
  # it includes is checked for each library that includes it.
  foreach(dir ${owned_dirs})
    file(GLOB headers RELATIVE ${root} ${root}/${dir}/*.h)
    foreach(h ${headers})
      if(NOT DEFINED owner_${h})
        set(owner_${h} ${dir_owner_${dir}})
        set(shared_${h} TRUE)
      endif()
    endforeach()
  endforeach()

  set(complaints "")
  set(reported "")
  foreach(lib ${libs})
    _vs_layer_closure(${lib} allowed)
    set(todo ${files_${lib}})
    set(seen ${todo})
    while(todo)
      list(POP_FRONT todo f)
      _vs_layer_includes(${root} ${f} targets)
      foreach(target ${targets})
        if(NOT DEFINED owner_${target})
          continue()
        endif()
        if(NOT owner_${target} IN_LIST allowed)
          list(APPEND complaints
               "${f} (${lib}) includes ${target} of ${owner_${target}}, which is not below it")
          list(APPEND reported "${f}>${target}")
        elseif(shared_${target} AND NOT target IN_LIST seen)
          list(APPEND seen ${target})
          list(APPEND todo ${target})
        endif()
      endforeach()
    endwhile()
  endforeach()

  # The same by folders, which also holds where libraries link more than
  # their folder may use (every Win32 part links the shell, and the shell
  # the generator): portable code includes what lies below it; a win32/
  # part portable code at or below its own, the shell's, the shell's win32
  # seams and its own files; only the shell's win32 part reaches every
  # win32 part.
  set(below_core core)
  set(below_model core model)
  set(below_rules core model rules)
  set(below_knowledge core model knowledge)
  set(below_codegen core model rules knowledge codegen)
  set(below_driver core driver)
  set(below_shell core model rules knowledge codegen shell)
  set(below_vorn core model rules knowledge codegen shell vorn)
  file(GLOB_RECURSE tree RELATIVE ${root} ${root}/*.h ${root}/*.cpp)
  foreach(f ${tree})
    _vs_layer_place(${f} a aw)
    _vs_layer_includes(${root} ${f} targets)
    foreach(target ${targets})
      _vs_layer_place(${target} b bw)
      if(b STREQUAL a AND (aw OR NOT bw))
        continue()
      endif()
      set(ok FALSE)
      if(NOT bw)
        if(b IN_LIST below_${a} OR (aw AND b STREQUAL "shell"))
          set(ok TRUE)
        endif()
      elseif(aw AND (a STREQUAL "shell" OR b STREQUAL "shell" OR b STREQUAL a))
        set(ok TRUE)
      endif()
      if(NOT ok AND NOT "${f}>${target}" IN_LIST reported)
        list(APPEND complaints "${f} includes ${target}, which is not below it")
      endif()
    endforeach()
  endforeach()

  if(C_REPORT)
    set(${C_REPORT} "${complaints}" PARENT_SCOPE)
  elseif(complaints)
    list(JOIN complaints "\n  " text)
    message(FATAL_ERROR "An include goes against the layers:\n  ${text}")
  endif()
endfunction()
