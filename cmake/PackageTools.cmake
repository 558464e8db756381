# Run by cpack before it writes the Debian package (CPACK_PRE_BUILD_SCRIPTS). Without
# dpkg-shlibdeps the package's Depends would quietly lack the libraries the game links, and it
# would install and then fail to start; without `file` CPack cannot pick the programs to ask
# dpkg-shlibdeps about. Either way no package is written, and one line says what to install.
set(spookwick_missing_tools)
set(spookwick_missing_packages)
foreach(tool_and_package "dpkg-shlibdeps;dpkg-dev" "file;file")
  list(GET tool_and_package 0 tool)
  list(GET tool_and_package 1 package)
  # Only the PATH cpack runs with: the tools it would run.
  find_program(spookwick_tool ${tool} NO_CACHE NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH
    NO_CMAKE_SYSTEM_PATH)
  if(NOT spookwick_tool)
    list(APPEND spookwick_missing_tools ${tool})
    list(APPEND spookwick_missing_packages ${package})
  endif()
  unset(spookwick_tool)
endforeach()
if(spookwick_missing_tools)
  list(JOIN spookwick_missing_tools " and " tools)
  list(JOIN spookwick_missing_packages " " packages)
  # The line as it stands (a FATAL_ERROR's text is wrapped); then the error that stops cpack.
  message(NOTICE "spookwick: no Debian package written: ${tools} not found; "
    "install with: apt-get install ${packages}")
  message(FATAL_ERROR "the Debian packaging tools are missing")
endif()
