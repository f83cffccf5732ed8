// Before the program starts: the saved-progress folder /data, filled from IndexedDB.
// Where the browser keeps nothing (private browsing, storage refused) the folder cannot
// be written, and the game plays on with the menu's message, as on a read-only folder.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/data");
  const refuse = function (why) {
    Module["storeProblem"] = why;
    FS.chmod("/data", 0o555);
  };
  try {
    if (typeof indexedDB === "undefined") return refuse("this browser keeps no storage");
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    return refuse(String(e));
  }
  addRunDependency("saved-progress");
  FS.syncfs(true, function (error) {
    if (error) {
      try {
        FS.unmount("/data");
      } catch (e) {}
      refuse(String(error));
    }
    removeRunDependency("saved-progress");
  });
});
