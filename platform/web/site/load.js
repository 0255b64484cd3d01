// Starts compiling the program while the browser still fetches and compiles its script (zormi.js):
// the module is compiled as its bytes arrive, and handed to the script when it asks for it
// (Module.instantiateWasm), instead of being fetched only once the script has run.
"use strict";
var Module = (() => {
  const fetched = () => fetch("zormi.wasm", {credentials: "same-origin"});
  // A server that sends another type than application/wasm refuses the streaming compile: then the
  // bytes are compiled whole.
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetched()) : Promise.reject())
    .catch(() => fetched().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  const script = document.createElement("script");
  script.src = "zormi.js";
  document.head.appendChild(script);
  return {
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((err) => console.error("Зорми: the program could not be loaded:", err));
      return {};
    },
  };
})();
