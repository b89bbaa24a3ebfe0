# cmake -P RefuseParentIncludes.cmake -- <stamp> <file>...
# Fails, naming file and line, at every #include of the files whose path has a ".." part;
# touches the stamp when there is none.
set(found "")
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 5 ${last})
  set(file "${CMAKE_ARGV${i}}")
  file(READ "${file}" text)
  # Each include with the line break before it; the first line gets one too.
  set(text "\n${text}")
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*include[ \t]*[\"<][^\">\n]*[\">]" includes "${text}")
  foreach(include IN LISTS includes)
    if(include MATCHES "[\"</]\\.\\.[/\">]")
      string(FIND "${text}" "${include}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      string(STRIP "${include}" include)
      string(APPEND found "\n  ${file}:${line}: ${include}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "An #include with \"..\" in its path reaches any folder, whatever the layer roots; "
                      "write it from src (\"core/Profile.h\"), which finds only the folders this one may "
                      "include:${found}")
endif()
file(TOUCH "${CMAKE_ARGV4}")
