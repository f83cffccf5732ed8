// Before the program starts: the saved-progress folder /data, filled from IndexedDB.
// Where the browser keeps nothing (private browsing, storage refused) the folder cannot
// be written, and the game plays on with the menu's message, as on a read-only folder.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/data");
  // The reason is the player's (the menu shows it); the browser's own words go to the console.
  const refuse = function (why, detail) {
    Module["storeProblem"] = why;
    if (detail) console.warn("saved progress: " + why + ": " + detail);
    FS.chmod("/data", 0o555);
  };
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) return refuse("this browser keeps no storage");
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    return refuse("the browser refused its storage", String(e));
  }
  addRunDependency("saved-progress");
  FS.syncfs(true, function (error) {
    if (error) {
      try {
        FS.unmount("/data");
      } catch (e) {}
      refuse("the browser refused its storage", String(error && (error.message || error.name) || error));
    }
    removeRunDependency("saved-progress");
  });
});
