# What the project's tests share: the labels every test carries, and the
# one way a test script is added.
include_guard(GLOBAL)

# Each test has exactly one of these labels, so that `ctest -L LABEL` runs
# one kind of test (labels.every_test_labelled checks it):
#   unit      in-process tests of the code, GoogleTest's, that need nothing
#             outside the build: the quick loop (`ctest -L unit`)
#   scenario  key scripts through the replay tool against their screens
#   window    the real window, on an X server of the test's own
#   terminal  the real program in a tmux session
#   browser   the browser edition in Chromium (builds it first)
#   web       the browser edition's built files checked (its sizes), after
#             browser.web_build
#   install   what is installed and packaged, and how the program is made
#   fault     the program under faults: closed, killed, its display lost...
#   soak      long runs with memory flat
#   bench     the benchmarks' own programs and scripts
set_property(GLOBAL PROPERTY QUINDORA_TEST_LABELS
             unit scenario window terminal browser web install fault soak bench)

# quindora_script_test(NAME name COMMAND command [arg...] LABEL label
#                      [TIMEOUT seconds] [FIXTURES fixture...] [SETS_UP fixture]
#                      [ENVIRONMENT VAR=VALUE...] [SDL] [ENGLISH])
#
# A test run by a script: status 77 is a skip (tests/support/needs.sh says
# why), TIMEOUT seconds (60 unless given) end it, FIXTURES are the fixtures
# it requires and SETS_UP the one it provides. SDL: the test starts SDL,
# whose libraries' leaks and errors under the sanitizers are theirs: the
# suppressions of tests/window/, and their list kept off standard error,
# which the tests read. ASAN_OPTIONS or LSAN_OPTIONS in ENVIRONMENT are
# added to those. ENGLISH: the test reads the program's own lines in
# English, whatever language the one who runs it reads.
function(quindora_script_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "SDL;ENGLISH" "NAME;LABEL;TIMEOUT;SETS_UP" "COMMAND;FIXTURES;ENVIRONMENT")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME OR NOT arg_COMMAND)
    message(FATAL_ERROR "quindora_script_test(NAME name COMMAND ... LABEL label ...): "
                        "${arg_NAME} ${arg_UNPARSED_ARGUMENTS}")
  endif()
  get_property(labels GLOBAL PROPERTY QUINDORA_TEST_LABELS)
  if(NOT arg_LABEL IN_LIST labels)
    message(FATAL_ERROR "quindora_script_test(${arg_NAME}): LABEL is one of: ${labels}")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()

  set(environment)
  if(arg_ENGLISH)
    # Empty LC_ALL and LANGUAGE count as unset; LC_MESSAGES=C is English.
    list(APPEND environment "LC_ALL=" "LANGUAGE=" "LC_MESSAGES=C")
  endif()
  set(asan_options)
  set(lsan_options)
  if(arg_SDL)
    set(asan_options "suppressions=${PROJECT_SOURCE_DIR}/tests/window/asan_suppressions.txt")
    set(lsan_options "suppressions=${PROJECT_SOURCE_DIR}/tests/window/lsan_suppressions.txt:print_suppressions=0")
  endif()
  foreach(setting IN LISTS arg_ENVIRONMENT)
    if(setting MATCHES "^ASAN_OPTIONS=(.*)")
      list(APPEND asan_options "${CMAKE_MATCH_1}")
    elseif(setting MATCHES "^LSAN_OPTIONS=(.*)")
      list(APPEND lsan_options "${CMAKE_MATCH_1}")
    else()
      list(APPEND environment "${setting}")
    endif()
  endforeach()
  foreach(sanitizer IN ITEMS asan lsan)
    if(${sanitizer}_options)
      string(TOUPPER ${sanitizer} name)
      list(JOIN ${sanitizer}_options ":" options)
      list(APPEND environment "${name}_OPTIONS=${options}")
    endif()
  endforeach()

  add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT} SKIP_RETURN_CODE 77)
  if(environment)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}")
  endif()
  if(arg_FIXTURES)
    set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_REQUIRED "${arg_FIXTURES}")
  endif()
  if(arg_SETS_UP)
    set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_SETUP ${arg_SETS_UP})
  endif()
endfunction()
