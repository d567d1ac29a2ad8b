# SPDX-License-Identifier: MIT
# Writes the package's copyright file in Debian's machine-readable format: the stanzas of
# packaging/copyright.in, then the texts of the licences that Debian does not keep in
# /usr/share/common-licenses, taken from the licence files of the tree (so each text is kept
# once), indented as the format wants: one space, " ." for an empty line.
# cmake -DSOURCE_DIR=… -DOUTPUT=… -P packaging/MakeCopyright.cmake
file(READ ${SOURCE_DIR}/packaging/copyright.in text)
# name, file, the line the licence's own text begins with
set(licences
  "Expat|LICENSE|Permission is hereby granted"
  "BSD-3-clause|LICENSES/BSD-3-Clause.txt|Redistribution and use"
  "Unicode-DFS-2016|LICENSES/Unicode-DFS-2016.txt|EXHIBIT 1"
  "Arphic-1999|data/handwriting/ARPHICPL.TXT|ARPHIC PUBLIC LICENSE"
  "OFL-1.1|LICENSES/OFL-1.1.txt|SIL OPEN FONT LICENSE")
foreach(entry IN LISTS licences)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  list(GET parts 2 first)
  file(READ ${SOURCE_DIR}/${path} body)
  string(FIND "${body}" "${first}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${path}: no \"${first}\"")
  endif()
  string(SUBSTRING "${body}" ${at} -1 body)
  string(REGEX REPLACE "[ \t\r]+\n" "\n" body "${body}")
  string(REGEX REPLACE "\n+$" "" body "${body}")
  # Empty lines become ".", twice for runs of them; then every line is indented.
  string(REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body "${body}")
  string(APPEND text "\nLicense: ${name}\n ${body}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
