# cmake -DINPUT=<text file> -DOUTPUT=<C++ source> -DFUNCTION=<ns::name> -P embed_text.cmake
# Writes a source whose function returns the text file's content as one raw string literal.
file(READ ${INPUT} text)
set(delimiter "qvtext")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the text )${delimiter}\" and cannot be built in")
endif()
string(REGEX MATCH "^(.*)::([^:]+)$" qualified "${FUNCTION}")
set(ns ${CMAKE_MATCH_1})
set(name ${CMAKE_MATCH_2})
get_filename_component(input_name ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp
  "// Made from ${input_name} at build time; edit that file, not this one.\n"
  "#include <string_view>\n\n"
  "namespace ${ns} {\n\n"
  "std::string_view ${name}() {\n"
  "  return R\"${delimiter}(${text})${delimiter}\";\n"
  "}\n\n"
  "}  // namespace ${ns}\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
