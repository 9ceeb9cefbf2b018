// drel under Node reads the host's environment as the native drel does (ZTDEF, and without it
// the user's settings folder from XDG_CONFIG_HOME or HOME); Emscripten's own holds defaults only.
Module['preRun'] = [function() {
  for (var name in process.env) ENV[name] = process.env[name];
}].concat(Module['preRun'] || []);
