// The page's loader, written into index.html by BuildSite.cmake (allowed by its hash in the page's
// policy), so that it runs while the page is parsed, before any file has come: it starts compiling
// the program as its bytes arrive and then loads its script (zormi.js), which takes the compiled
// module when it asks for it (Module.instantiateWasm); a script of its own would run only once it
// had come itself.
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
