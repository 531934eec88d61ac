# Writes the build stamp header only when the value changes, so an unchanged
# second does not rebuild anything.
string(TIMESTAMP date "%Y%m%d")
string(TIMESTAMP h "%H")
string(TIMESTAMP m "%M")
string(TIMESTAMP s "%S")
math(EXPR secs "${h} * 3600 + ${m} * 60 + ${s}")
# Leading zeros would read as octal in C++.
math(EXPR date "${date} + 0")
set(content "#pragma once\n#define TABEL_BUILD_DATE ${date}\n#define TABEL_BUILD_TIME ${secs}\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${content}")
  file(WRITE "${OUT}" "${content}")
endif()
