// Loading: the program's wasm, on its way since the page's head
// (page_early.js: Module.quindoraWasm, fetched by the site or unpacked
// from the single file, and compiled), instantiated as the program's
// script asks (Module.instantiateWasm). This browser can run the course
// (the browser check said so before): a wasm that does not come, or comes
// in part and does not compile, is a failed download, and the page says
// what to check (#unloaded), not that the browser is at fault.
const loading = (() => {
  const failed = () => {
    document.body.dataset.program = 'failed';
    document.getElementById('unloaded').hidden = false;
    document.title = 'Quindora — o curso não carregou';
  };

  const start = () => {
    const compiled = Module.quindoraWasm || Promise.reject(new Error('quindora.wasm: not started'));
    Module.instantiateWasm = (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => ({instance, module})))
        .then((made) => receive(made.instance, made.module), failed);
      return {};
    };
  };

  return {start};
})();
