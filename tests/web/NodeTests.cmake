# The unit tests of the browser build run in node (tests/web/run-node-tests.js), on the real file
# system (NODERAWFS) and with node's environment, as the native ones run on the machine's.
function(gloamkeep_node_test name)
  target_link_options(${name} PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=64MB --pre-js ${PROJECT_SOURCE_DIR}/tests/web/node-environment.js)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/node-tests
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/node-environment.js)
endfunction()
