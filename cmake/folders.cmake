# Every folder is one object library of all the sources below it, named after its path.

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# The whole system: both modules on the simulated cabinet. Programs link this.
add_library(cabinet INTERFACE)

function(add_folder folder target_variable)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  string(REPLACE / _ target ${folder})
  add_library(${target} OBJECT ${sources})
  target_sources(cabinet INTERFACE $<TARGET_OBJECTS:${target}>)
  set(${target_variable} ${target} PARENT_SCOPE)
endfunction()

# Code for the board, which has no C++ run-time support.
function(add_module_folders)
  foreach(folder ${ARGN})
    add_folder(${folder} target)
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -fno-threadsafe-statics
                                             ${MODULE_OPTIONS})
  endforeach()
endfunction()

function(add_simulator_folders)
  foreach(folder ${ARGN})
    add_folder(${folder} target)
  endforeach()
endfunction()
