// The checker: the course reader of the program's wasm (the same one as
// `quindora --check`), which the workshop loads without starting a run.
// check() gives the JSON text of the export (course_check_export.cpp).
const checker = (() => {
  let ready = false;
  const waiting = [];
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = () => {
    ready = true;
    waiting.splice(0).forEach((then) => then());
  };
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  const check = (text) => {
    const bytes = encoder.encode(text);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    const answer = Module._quindora_check_course(at, bytes.length);
    Module._free(at);
    // The heap's view is read after the call: memory may have grown.
    const heap = Module.HEAPU8;
    let end = answer;
    while (heap[end] !== 0) end += 1;
    return decoder.decode(heap.subarray(answer, end));
  };

  const whenReady = (then) => {
    if (ready) then();
    else waiting.push(then);
  };

  return {check, whenReady};
})();
