// The page's script, in four parts that end the .js em++ writes (--post-js),
// in this order: the core's commands (this file), what the core shows
// (view.js), picking and dropping files (picking.js), and the controls'
// events (binding.js). The page's files are the platform's
// (platform/HeaderFile_web.js). Every rule of the editor lives in the core
// (web/main.cpp and web/WebView.cpp in the .wasm); the script moves bytes,
// clicks and pictures. The parts meet in Module.
//
// The core's commands, one at a time: a command that waits for the user or
// the browser holds the core until it ends; clicks meanwhile wait their
// turn, as they would in a window.
(function () {
  'use strict';

  let runtimeReady;
  const ready = new Promise((resolve) => { runtimeReady = resolve; });
  Module['onRuntimeInitialized'] = () => {
    performance.mark('editor-ready');
    runtimeReady();
  };
  let queue = ready;

  // Runs the core's command name, after every command before it has ended,
  // with the arguments (strings and numbers) that args() gives when its turn
  // comes; then after(), when given.
  Module['command'] = (name, args = () => [], after = () => {}) => {
    queue = queue
      .then(() => {
        const values = args();
        const types = values.map((value) => (typeof value === 'number' ? 'number' : 'string'));
        return Module.ccall(name, null, types, values, {async: true});
      })
      .then(after)
      .catch((error) => console.error(name, error));
    return queue;
  };
})();
