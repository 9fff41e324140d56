// Loading: the program's wasm, fetched at once by the site (at the address
// make_site.py gives it, Module.quindoraWasmFile, its bytes counted on the
// loading line's bar as they come) or taken from the single
// file (Module.wasmBinary), and compiled as the program's script asks
// (Module.instantiateWasm). This browser can run the course (the browser
// check said so before): a wasm that does not come, or comes in part and
// does not compile, is a failed download, and the page says what to check
// (#unloaded), not that the browser is at fault.
const loading = (() => {
  const showProgress = (received, total) => {
    const bar = document.getElementById('progress');
    if (total > 0) bar.value = Math.min(received / total, 1);
    else bar.removeAttribute('value');
  };

  // The site's wasm, its bytes counted as they come.
  const fetchWasm = async () => {
    const response = await fetch(Module.quindoraWasmFile || 'quindora.wasm', {credentials: 'same-origin'});
    if (!response.ok) throw new Error(`quindora.wasm: ${response.status}`);
    const total = Number(response.headers.get('content-length')) || 0;
    if (!response.body) return response;
    const reader = response.body.getReader();
    let received = 0;
    const counted = new ReadableStream({
      async pull(controller) {
        const part = await reader.read();
        if (part.done) {
          controller.close();
          return;
        }
        received += part.value.byteLength;
        showProgress(received, total);
        controller.enqueue(part.value);
      },
      cancel: (reason) => reader.cancel(reason)
    });
    return new Response(counted, {headers: response.headers});
  };

  const failed = () => {
    document.body.dataset.program = 'failed';
    document.getElementById('unloaded').hidden = false;
    document.title = 'Quindora — o curso não carregou';
  };

  const start = () => {
    const fetched = Module.wasmBinary ? null : fetchWasm();
    // Its failure is the compile's, below, whenever that comes.
    if (fetched) fetched.catch(() => {});
    Module.instantiateWasm = (imports, receive) => {
      let compiled;
      if (!fetched) {
        compiled = WebAssembly.instantiate(Module.wasmBinary, imports);
      } else {
        // A server that does not call the file application/wasm only costs
        // the streaming compile.
        const whole = async () => WebAssembly.instantiate(await (await fetched).arrayBuffer(), imports);
        compiled = WebAssembly.instantiateStreaming(fetched.then((response) => response.clone()), imports)
          .catch(whole);
      }
      compiled.then((result) => receive(result.instance, result.module), failed);
      return {};
    };
  };

  return {start};
})();
