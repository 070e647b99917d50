# Included by the install step with VERDANTA_BUILD_SETTINGS set to the build's
# installation settings file.
#
# An installed installation.conf belongs to the user (a server's location,
# its password): the install copies the build's file only when there is none
# and otherwise keeps every line the user wrote. The one exception is the
# ResourcePassPhrase value, which is no choice but a fact of this build (its
# resources are enciphered with it): when it differs, that value alone is set
# to the build's, or the program could not read its splash and pictures.
# The file stays owner read/write only; nothing secret is printed.
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/installation.conf")

# Writes `content` to `target` through a temporary file that is private
# before anything is written to it.
function(write_private target content)
  set(partial "${target}.partial")
  file(REMOVE "${partial}")
  file(TOUCH "${partial}")
  file(CHMOD "${partial}" PERMISSIONS OWNER_READ OWNER_WRITE)
  file(WRITE "${partial}" "${content}")
  file(RENAME "${partial}" "${target}")
endfunction()

# The ResourcePassPhrase line of a settings text (the key compared without
# regard to case, as the program reads it): its offset, the length of the
# part up to and including "=", and the length of its value (-1 when there
# is no such line).
function(find_pass_phrase text out_offset out_key_length out_value_length)
  string(TOLOWER "${text}" lower)
  string(REGEX MATCH "(^|\n)[ \t]*resourcepassphrase[ \t]*=[ \t]*" key "${lower}")
  if(key STREQUAL "")
    set(${out_value_length} -1 PARENT_SCOPE)
    return()
  endif()
  string(FIND "${lower}" "${key}" offset)
  string(LENGTH "${key}" key_length)
  math(EXPR value_start "${offset} + ${key_length}")
  string(SUBSTRING "${text}" ${value_start} -1 rest)
  string(REGEX MATCH "^[^\r\n]*" value "${rest}")
  string(LENGTH "${value}" value_length)
  set(${out_offset} ${offset} PARENT_SCOPE)
  set(${out_key_length} ${key_length} PARENT_SCOPE)
  set(${out_value_length} ${value_length} PARENT_SCOPE)
endfunction()

function(pass_phrase_of text out)
  find_pass_phrase("${text}" offset key_length value_length)
  set(value "")
  if(NOT value_length EQUAL -1)
    math(EXPR value_start "${offset} + ${key_length}")
    string(SUBSTRING "${text}" ${value_start} ${value_length} value)
    string(STRIP "${value}" value)
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

file(READ "${VERDANTA_BUILD_SETTINGS}" build_settings)
if(NOT EXISTS "${target}")
  message(STATUS "Installing: ${target}")
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  write_private("${target}" "${build_settings}")
  return()
endif()

file(READ "${target}" installed)
pass_phrase_of("${build_settings}" build_pass_phrase)
pass_phrase_of("${installed}" installed_pass_phrase)
find_pass_phrase("${installed}" offset key_length value_length)
if(installed_pass_phrase STREQUAL build_pass_phrase)
  message(STATUS "Kept (the user's): ${target}")
elseif(value_length EQUAL -1)
  message(WARNING "${target} has no ResourcePassPhrase; the program cannot start until it holds the one of "
                  "${VERDANTA_BUILD_SETTINGS}")
else()
  math(EXPR value_start "${offset} + ${key_length}")
  math(EXPR value_end "${value_start} + ${value_length}")
  string(SUBSTRING "${installed}" 0 ${value_start} before)
  string(SUBSTRING "${installed}" ${value_end} -1 after)
  write_private("${target}" "${before}${build_pass_phrase}${after}")
  message(STATUS "Kept (the user's), with this build's ResourcePassPhrase: ${target}")
endif()
