# SPDX-License-Identifier: MIT
# Runs as the installation is made (install(CODE) in CMakeLists.txt): fills in the paths
# that the files of installed_files name, under the prefix being installed to, and
# installs them. Each entry is "TEMPLATE|DESTINATION|NAME|FILE or PROGRAM"; a directory is
# absolute or relative to the prefix.

# The absolute form of `dir`. Under the prefix /usr, configuration lies in /etc, as
# GNUInstallDirs has it.
function(installed_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND dir STREQUAL "etc")
    set(${out} "/etc" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

installed_path(sysconfdir "${sysconfdir}")
installed_path(bindir "${bindir}")
installed_path(datadir "${datadir}")
installed_path(libexecdir "${libexecdir}")
set(velkaro_panel "${bindir}/velkaro-panel")
set(velkaro_kiosk "${libexecdir}/velkaro/velkaro-kiosk")
set(demo_project "${datadir}/velkaro/examples/demo-project")
# The compositor is the distribution's.
set(cage /usr/bin/cage)

foreach(entry IN LISTS installed_files)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 template)
  list(GET fields 1 destination)
  list(GET fields 2 name)
  list(GET fields 3 type)
  installed_path(destination "${destination}")
  configure_file("${source_dir}/${template}" "${binary_dir}/${template}/${name}" @ONLY)
  file(INSTALL DESTINATION "${destination}" TYPE ${type}
    FILES "${binary_dir}/${template}/${name}")
endforeach()
