// Node before 20 (Debian 12's is 18) compiles WebAssembly tail calls, which the frame tasks
// use, only with this V8 flag; set here, before the module is compiled, so the program runs
// as `node bulwark-headless.js` on either.
if (Number(process.versions.node.split(".")[0]) < 20) {
  require("v8").setFlagsFromString("--experimental-wasm-return-call");
}
// The headless program under Node reads the same environment as the desktop one, so
// --data-dir's defaults ($XDG_DATA_HOME, $HOME) land where the native program's do.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  for (const name of ["HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TZ"]) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
});
