# cmake -DSETTINGS_FILE=<path> -P generate-installation-settings.cmake
#
# Writes a fresh installation settings file with a random resource pass
# phrase and a random database password, unless the file exists already (an
# existing file is never touched: the resources are enciphered with its pass
# phrase). The file is owner read/write only before anything is written to it,
# and it appears under its name only when complete. Nothing secret is printed.
if(NOT SETTINGS_FILE)
  message(FATAL_ERROR "SETTINGS_FILE is not set")
endif()
if(EXISTS "${SETTINGS_FILE}")
  return()
endif()

# 18 random bytes are exactly 24 Base64 characters.
function(random_base64 out)
  execute_process(COMMAND head -c 18 /dev/urandom COMMAND base64
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR NOT text MATCHES "^[A-Za-z0-9+/]+$")
    message(FATAL_ERROR "No random text could be made for the installation settings")
  endif()
  string(LENGTH "${text}" length)
  if(NOT length EQUAL 24)
    message(FATAL_ERROR "No random text could be made for the installation settings")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

random_base64(pass_phrase)
random_base64(password)

get_filename_component(folder "${SETTINGS_FILE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(partial "${SETTINGS_FILE}.partial")
file(REMOVE "${partial}")
file(TOUCH "${partial}")
file(CHMOD "${partial}" PERMISSIONS OWNER_READ OWNER_WRITE)
file(WRITE "${partial}" "\
; Installation settings of Verdanta. Keep this file private (mode 0600): it
; holds the database password and the pass phrase of the program's
; enciphered resources. The build enciphered the resources with this
; ResourcePassPhrase, so change it only together with a rebuild.
[Installation]
; Empty: DATA/VERDANTA.IB with the embedded engine.
; \"host:path\" or \"host/port:path\": the database on a Firebird server.
DatabaseLocation=
DatabaseUser=SYSDBA
; The embedded engine ignores the password; a server checks it.
DatabasePassword=${password}
ResourcePassPhrase=${pass_phrase}
; Where the update check looks for a newer version, and the public key
; that verifies a downloaded installer.
UpdateLocation=
UpdatePublicKey=
; The product's web page, linked from the About window.
ProductPage=
")
file(RENAME "${partial}" "${SETTINGS_FILE}")
