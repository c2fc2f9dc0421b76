# How the project declares its libraries and tests.

# qv_library(<name> SOURCES <file>... [PUBLIC <library>...] [PRIVATE <library>...])
# One static library of the listed sources. Headers are included by their path from the
# repository's root ("platform/xml/writer.h"); a library that a header of this one needs is
# PUBLIC, one that only the sources need is PRIVATE.
function(qv_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(L_UNPARSED_ARGUMENTS OR NOT L_SOURCES)
    message(FATAL_ERROR "qv_library(${name}): SOURCES, PUBLIC and PRIVATE only, and some SOURCES")
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()

# qv_embed_text(<out-var> <input> <function>): a C++ source, made at build time, whose
# function (a qualified name, "ns::name") returns the input file's text. The program then
# carries the text and reads no file for it when it runs.
function(qv_embed_text out input function)
  get_filename_component(base ${input} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${base}_text.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${input} -DOUTPUT=${source}
            -DFUNCTION=${function} -P ${QV_CMAKE_DIR}/EmbedText.cmake
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${input} ${QV_CMAKE_DIR}/EmbedText.cmake
    COMMENT "Building ${input} into the program")
  set(${out} ${source} PARENT_SCOPE)
endfunction()
set(QV_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Adds every immediate subdirectory of dir that has a CMakeLists.txt.
function(qv_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()
