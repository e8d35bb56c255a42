# Header-only libraries from Debian packages (scripts/setup.sh installs them).
# The mingw compilers do not search /usr/include, which holds glibc's headers
# as well; each library's own folder is made visible to them through a folder
# of the build that holds a link to it and nothing else.
function(vs_host_headers target header folder)
  find_path(${target}_DIR ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${target}_DIR)
    message(FATAL_ERROR "${header} not found: run scripts/setup.sh")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/host-include/${target})
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${${target}_DIR}/${folder} ${dir}/${folder} SYMBOLIC COPY_ON_ERROR)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${dir})
endfunction()

vs_host_headers(vs_nlohmann_json nlohmann/json.hpp nlohmann)
vs_host_headers(vs_cli11 CLI/CLI.hpp CLI)
