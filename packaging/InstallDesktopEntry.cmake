# Run at install time: installs the desktop entry with the program's absolute path in its Exec
# line. A menu entry that relies on PATH fails where the session's PATH lacks the install's bin
# directory (a ~/.local install made after login, or systemd's user PATH without /usr/games).
# In: ZORMI_DESKTOP_ENTRY (the source entry, Exec=zormi), ZORMI_DESKTOP_OUT (a scratch copy),
# ZORMI_BINDIR and ZORMI_DATADIR (as configured, relative to the prefix or absolute).
set(bindir "${ZORMI_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(datadir "${ZORMI_DATADIR}")
if(NOT IS_ABSOLUTE "${datadir}")
  set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
endif()
set(program "${bindir}/zormi")
# The desktop entry's rules: a path with characters the Exec line reserves is quoted, with " ` $ \
# escaped inside the quotes; % is doubled; then the value's own escape doubles every backslash.
if(program MATCHES "[^A-Za-z0-9/._+,:@=-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
  set(program "\"${program}\"")
endif()
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "\\" "\\\\" program "${program}")
file(READ "${ZORMI_DESKTOP_ENTRY}" entry)
if(NOT entry MATCHES "\nExec=zormi\n")
  message(FATAL_ERROR "${ZORMI_DESKTOP_ENTRY}: no line Exec=zormi")
endif()
string(REPLACE "\nExec=zormi\n" "\nExec=${program}\n" entry "${entry}")
file(WRITE "${ZORMI_DESKTOP_OUT}" "${entry}")
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${ZORMI_DESKTOP_OUT}")
