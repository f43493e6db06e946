// @ts-check
// Runs inside the measuring Web Worker, which the page starts at its first measurement, made of
// the media module's JavaScript (which defines OstrelMediaModule) and this file after it, so
// that nothing is evaluated from text: the page's policy allows no eval. Takes the module's
// WebAssembly ({wasm}: gzipped base64 text, the bytes, or the module that an earlier worker
// compiled), then posts {loaded: true, cancelled: the reason of a cancelled measurement, compiled: the
// WebAssembly.Module, which the page keeps for the next worker}. Answers {id, files, request}
// (File objects, and the choices as JSON text) with {id, progress: part done} while it measures,
// then {id, json, memoryBytes} (the document of `ostrel-storage measure --format json`, and the
// size the module's memory grew to) or {id, error}.
//
// It reads the files it is given and nothing else: each through Blob.slice, a block at a time,
// with FileReaderSync, as the measurement asks for them; never a file whole.
/* global OstrelMediaModule */
(function () {
  "use strict";

  /** @type {any} */
  let module = null;

  /** @type {(compiled: Promise<WebAssembly.Module>) => void} */
  let takeWasm = () => {};
  /** @type {Promise<WebAssembly.Module>} */
  const wasmCompiled = new Promise((resolve) => {
    takeWasm = resolve;
  });

  /**
   * @param {string} text
   * @returns {Uint8Array}
   */
  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  /**
   * The WebAssembly compiled; gzipped text is inflated as a stream that the compiler reads as
   * it arrives.
   * @param {string | Uint8Array | ArrayBuffer | WebAssembly.Module} payload
   * @returns {Promise<WebAssembly.Module>}
   */
  async function compile(payload) {
    if (payload instanceof WebAssembly.Module) return payload;
    if (typeof payload !== "string") return WebAssembly.compile(payload);
    const inflated = new Blob([/** @type {BlobPart} */ (fromBase64(payload))])
      .stream()
      .pipeThrough(new DecompressionStream("gzip"));
    const response = new Response(inflated, { headers: { "Content-Type": "application/wasm" } });
    if (typeof WebAssembly.compileStreaming === "function") return WebAssembly.compileStreaming(response);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  /**
   * A file as the module reads it: its name, its size, whether the browser can read it at all
   * (a file removed since it was chosen has the size 0), and read(offset, length), which gives
   * the bytes there (fewer at the end) or null when the browser cannot read them.
   * @param {File} file
   */
  function moduleFile(file) {
    const reader = new FileReaderSync();
    let readable = true;
    try {
      // Whole where it seems empty: a slice of nothing would not look at the file.
      reader.readAsArrayBuffer(file.size > 0 ? file.slice(0, 1) : file);
    } catch (e) {
      readable = false;
    }
    return {
      name: file.name,
      size: file.size,
      readable,
      /** @param {number} offset @param {number} length */
      read(offset, length) {
        try {
          return new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + length)));
        } catch (e) {
          return null;
        }
      },
    };
  }

  const ready = (async () => {
    const compiled = await wasmCompiled;
    /** @type {(error: any) => void} */
    let failed = () => {};
    const failure = new Promise((_, reject) => {
      failed = reject;
    });
    module = await Promise.race([
      /** @type {any} */ (self).OstrelMediaModule({
        /**
         * @param {WebAssembly.Imports} imports
         * @param {(instance: WebAssembly.Instance, module: WebAssembly.Module) => void} receive
         */
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), failed);
          return {};
        },
      }),
      failure,
    ]);
    // A build whose FFmpeg was configured without a format of the allow-list says so at once.
    const problem = module.formatsProblem();
    if (problem) throw new Error(problem);
    return compiled;
  })();

  /**
   * @param {{id: number, files: File[], request?: string}} message
   */
  async function handle(message) {
    const { id } = message;
    try {
      await ready;
      const files = Array.from(message.files || [], moduleFile);
      /** @param {number} done */
      const progress = (done) => {
        self.postMessage({ id, progress: done });
        return true;
      };
      const json = module.measure(files, message.request || "{}", progress);
      self.postMessage({ id, json, memoryBytes: module.HEAPU8.length });
    } catch (e) {
      self.postMessage({ id, error: e instanceof Error ? e.message || String(e) : String(e) });
    }
  }

  // One measurement at a time, in the order they came.
  /** @type {Promise<void>} */
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    const message = event.data;
    if (message && "wasm" in message) takeWasm(compile(message.wasm));
    if (!message || typeof message.id !== "number") return;
    queue = queue.then(() => handle(message));
  };

  ready.then(
    (compiled) => self.postMessage({ loaded: true, cancelled: module.cancelledReason(), compiled }),
    (e) => self.postMessage({ loaded: false, error: String(e && e.message ? e.message : e) }),
  );
})();
