# Starter dictionaries "klavo-<code>.db3", built at build time from texts that
# a Debian package provides, and placed in the program folder (next to the
# executable in the build tree, <datadir>/klavo when installed).  A user's
# own dictionary lives in the data folder and is never replaced by them.
#
# Source texts: the training texts of the Debian package dasher-data
# (/usr/share/dasher/training_*.txt), GNU GPL version 2 or later.

set(KLAVO_DICTIONARY_TEXTS "/usr/share/dasher" CACHE PATH
    "Folder holding the training texts of the starter dictionaries (package dasher-data)")

add_executable(build_dictionary
  ${CMAKE_SOURCE_DIR}/tools/build_dictionary.cpp
  ${CMAKE_SOURCE_DIR}/src/core/prediction/dictionary_builder.cpp
  ${CMAKE_SOURCE_DIR}/src/core/prediction/dictionary_database.cpp
  ${CMAKE_SOURCE_DIR}/src/core/prediction/collation.cpp
  ${CMAKE_SOURCE_DIR}/src/core/prediction/word_rules.cpp)
target_include_directories(build_dictionary PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(build_dictionary PRIVATE klavo_config ${wxWidgets_LIBRARIES} PkgConfig::WXSQLITE3 ICU::i18n ICU::uc)

set(_klavo_dictionaries)
foreach(_entry "en;training_english_GB.txt" "de;training_german_DE.txt")
  list(GET _entry 0 _code)
  list(GET _entry 1 _text)
  set(_in ${KLAVO_DICTIONARY_TEXTS}/${_text})
  set(_out ${CMAKE_BINARY_DIR}/klavo-${_code}.db3)
  if(EXISTS ${_in})
    add_custom_command(
      OUTPUT ${_out}
      COMMAND build_dictionary ${_code} ${_out} ${_in} --min-words 1 --min-pairs 2
      DEPENDS build_dictionary ${_in}
      COMMENT "Building the starter dictionary klavo-${_code}.db3")
    list(APPEND _klavo_dictionaries ${_out})
  else()
    message(WARNING "${_in} is missing (install the package dasher-data): "
                    "no starter dictionary klavo-${_code}.db3")
  endif()
endforeach()

if(_klavo_dictionaries)
  add_custom_target(klavo_dictionaries ALL DEPENDS ${_klavo_dictionaries})
  if(TARGET klavo)
    add_dependencies(klavo klavo_dictionaries)
  endif()
  install(FILES ${_klavo_dictionaries} DESTINATION ${CMAKE_INSTALL_DATADIR}/klavo)
endif()
