// Linked in front of each unit test program for node: the program sees node's environment
// (GLOAMKEEP_SOURCE_DIR and the like), as a native test sees the shell's.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  Object.assign(ENV, process.env);
});
