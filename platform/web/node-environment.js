// The headless program under Node reads the same environment as the desktop one, so
// --data-dir's defaults ($XDG_DATA_HOME, $HOME) land where the native program's do.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  for (const name of ["HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TZ"]) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
});
