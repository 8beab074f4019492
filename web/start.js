// The core's code is fetched and compiled from the page's first moment, on
// the browser's own threads, while the page is parsed and painted; the core's
// loader (morvane-hdr-editor.js, em++'s) instantiates it when it runs. A host
// that serves .wasm files under another type gets them compiled from bytes.
var Module = {
  compiledCore: WebAssembly.compileStreaming(fetch('morvane-hdr-editor.wasm')).catch(() =>
    fetch('morvane-hdr-editor.wasm').then((response) => response.arrayBuffer()).then(WebAssembly.compile)),
  instantiateWasm(imports, receiveInstance) {
    this.compiledCore.then((core) => WebAssembly.instantiate(core, imports)).then(receiveInstance);
    return {};
  },
};
