# The program's own options: `--help` prints the usage and `--version` the version,
# both on standard output and with success; an unknown option still fails.
# Run as: cmake -DPROGRAM=path -DVERSION=x.y.z -P options.cmake

function(run_program expected_code expected_out)
  execute_process(COMMAND ${PROGRAM} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  if(NOT out MATCHES "${expected_out}")
    message(FATAL_ERROR "${ARGN}: output\n${out}\ndoes not match ${expected_out}")
  endif()
  if(expected_code EQUAL 0 AND NOT err STREQUAL "")
    message(FATAL_ERROR "${ARGN}: writes to standard error:\n${err}")
  endif()
endfunction()

string(REPLACE "." "\\." version_pattern "${VERSION}")
run_program(0 "^usage: kirimiya .*--help \\| --version\n$" --help)
run_program(0 "^kirimiya ${version_pattern}\n$" --version)
run_program(0 "^usage: kirimiya " --data /nowhere --help)
run_program(2 "^$" --no-such-option)
