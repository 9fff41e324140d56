# quindora_headers(TARGET PUBLIC|PRIVATE|INTERFACE HEADER...)
#
# Sources include the project's headers by their path in the source tree
# ("console/key.h"), but no target sees the whole tree: each target sees the
# headers of the targets it links and its own, and nothing else. A source
# that includes a header of a library its target does not link fails to
# compile, so a missing dependency cannot go unnoticed.
#
# For each HEADER (absolute, or relative to the current source directory)
# this writes a one-line header at the same path under
# BUILD/include/TARGET/ that includes the real one, and puts that directory
# on TARGET's include path with the given scope. Compiler messages still
# name the real file. Called once a target, with all its headers.
function(quindora_headers target scope)
  set(dir ${PROJECT_BINARY_DIR}/include/${target})
  set(wanted)
  foreach(header IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path)
    if(path MATCHES "^\\.\\./")
      message(FATAL_ERROR "quindora_headers(${target}): ${header} is outside the source tree")
    endif()
    # Written only when changed, so that a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${dir}/${path} CONTENT "#include \"${header}\"\n")
    list(APPEND wanted ${dir}/${path})
  endforeach()
  # A header that moved or went away must not stay reachable.
  file(GLOB_RECURSE present ${dir}/*)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST wanted)
      file(REMOVE ${file})
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${dir})
endfunction()

# quindora_apply_flags_in(DIR): every target of DIR and the directories
# below it that compiles gets the project's warning and sanitizer flags
# (quindora_flags), privately: none can be left out by forgetting it.
function(quindora_apply_flags_in dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE quindora_flags)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    quindora_apply_flags_in(${subdir})
  endforeach()
endfunction()
