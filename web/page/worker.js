// @ts-check
// Runs inside the Web Worker, made of the module's JavaScript (which defines OstrelModule) and
// this file after it, so that nothing is evaluated from text: the page's policy allows no eval.
// Takes the module's WebAssembly from the page ({wasm: gzipped base64 text, or the bytes}),
// compiled in the background at once, and holds the one Planner. Once started it posts
// {loaded: true, start: {vocabularies, view, texts (JSON texts), emptyCopy}}, the answers the
// page starts with, then runs the code of a Load once on a plan of its own. It answers
// {id, method, args} with {id, json} (the module's JSON text, which the page parses: a text
// crosses threads faster than the objects it holds), {id, result} or {id, error}, and posts
// {progress: text} (the module's) before a long call and {progress: ""} after it.
/* global OstrelModule */
(function () {
  "use strict";

  /** Methods whose answer is plain text rather than JSON. */
  const TEXT_METHODS = new Set(["copyRows", "reportCharactersMissing"]);
  /** Methods long enough for the page to say what runs. */
  const LONG_METHODS = new Set(["open", "restore", "report", "save"]);

  /** @type {any} */
  let planner = null;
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
    const native = /** @type {any} */ (Uint8Array).fromBase64;
    if (typeof native === "function") return native(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  /**
   * The module's WebAssembly compiled; gzipped text is inflated as a stream that the compiler
   * reads while it arrives.
   * @param {string | Uint8Array | ArrayBuffer} payload
   * @returns {Promise<WebAssembly.Module>}
   */
  async function compile(payload) {
    if (typeof payload !== "string") return WebAssembly.compile(/** @type {BufferSource} */ (payload));
    const inflated = new Blob([/** @type {BlobPart} */ (fromBase64(payload))])
      .stream()
      .pipeThrough(new DecompressionStream("gzip"));
    const response = new Response(inflated, { headers: { "Content-Type": "application/wasm" } });
    if (typeof WebAssembly.compileStreaming === "function") return WebAssembly.compileStreaming(response);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  /**
   * What to say while a call runs (the module's text); nothing for the quick ones.
   * @param {string} method
   * @param {any[]} args
   * @returns {string}
   */
  function progressText(method, args) {
    if (!LONG_METHODS.has(method)) return "";
    return planner.progressText(method, typeof args[1] === "string" ? args[1] : "");
  }

  /**
   * An argument as the module takes it: plain objects and arrays as JSON text, bytes as they are.
   * @param {any} value
   * @returns {any}
   */
  function toModule(value) {
    if (value === null || value === undefined) return value;
    if (ArrayBuffer.isView(value) || value instanceof ArrayBuffer) {
      return value instanceof Uint8Array ? value : new Uint8Array(/** @type {ArrayBuffer} */ (value));
    }
    if (typeof value === "object") return JSON.stringify(value);
    return value;
  }

  /**
   * A file's bytes as the module reads them, a piece at a time (its length and subarray): a
   * file the page gave (a Blob) is read here piece by piece, never held whole.
   * @param {Uint8Array | Blob} bytes
   * @returns {{length: number, subarray: (from: number, to: number) => Uint8Array}}
   */
  function inPieces(bytes) {
    if (!(bytes instanceof Blob)) return toModule(bytes);
    const reader = new FileReaderSync();
    return {
      length: bytes.size,
      subarray: (from, to) => new Uint8Array(reader.readAsArrayBuffer(bytes.slice(from, to))),
    };
  }

  /**
   * Copies bytes out of the module's memory (a view into it would change under the page).
   * @param {any} value
   * @param {Transferable[]} transfers
   * @returns {any}
   */
  function detach(value, transfers) {
    if (value === null || value === undefined) return value;
    if (ArrayBuffer.isView(value)) {
      const view = /** @type {ArrayBufferView} */ (value);
      const copy = new Uint8Array(view.byteLength);
      copy.set(new Uint8Array(view.buffer, view.byteOffset, view.byteLength));
      transfers.push(copy.buffer);
      return copy;
    }
    if (value instanceof ArrayBuffer) {
      const copy = value.slice(0);
      transfers.push(copy);
      return new Uint8Array(copy);
    }
    if (Array.isArray(value)) return value.map((item) => detach(item, transfers));
    if (typeof value === "object") {
      /** @type {Record<string, any>} */
      const plain = {};
      for (const key of Object.keys(value)) plain[key] = detach(value[key], transfers);
      return plain;
    }
    return value;
  }

  /**
   * Whether the module answered with JSON text (the page parses it), rather than plain text.
   * @param {string} method
   * @param {any} raw
   * @returns {raw is string}
   */
  function isJsonText(method, raw) {
    if (typeof raw !== "string" || TEXT_METHODS.has(method)) return false;
    const trimmed = raw.trimStart();
    return trimmed.startsWith("{") || trimmed.startsWith("[");
  }

  /**
   * @param {Uint8Array} bytes
   * @returns {string}
   */
  function toBase64(bytes) {
    let binary = "";
    const chunk = 0x8000;
    for (let i = 0; i < bytes.length; i += chunk) {
      binary += String.fromCharCode.apply(null, /** @type {any} */ (bytes.subarray(i, i + chunk)));
    }
    return btoa(binary);
  }

  /**
   * @param {any} opened the planner that opened a file
   * @param {string} outcome its JSON object
   * @returns {string} the outcome, with the view when it succeeded
   */
  function withView(opened, outcome) {
    if (!JSON.parse(outcome).ok) return outcome;
    return outcome.slice(0, outcome.lastIndexOf("}")) + ',"view":' + opened.view() + "}";
  }

  /**
   * The worker's own methods beside the planner's.
   * @type {Record<string, (...args: any[]) => any>}
   */
  const OWN_METHODS = {
    // The plan's bytes as base64, for the copy of unsaved work: encoded here, off the page's
    // thread. A plan that Save refuses (no configurations) is kept too. {ok: true, data, size}
    // or {ok: false}.
    saveCopy() {
      const copied = planner.copyBytes();
      if (!copied || !copied.length) return { ok: false };
      const bytes = copied instanceof Uint8Array ? copied : new Uint8Array(copied);
      return { ok: true, data: toBase64(bytes), size: bytes.length };
    },
    // Open and Restore answer with the view of the opened plan, so that its rows are drawn
    // without another round trip.
    /** @param {Uint8Array | Blob} bytes @param {string} fileName */
    open(bytes, fileName) {
      return withView(planner, planner.open(inPieces(bytes), fileName));
    },
    /** @param {Uint8Array | Blob} bytes @param {string} fileName */
    restore(bytes, fileName) {
      return withView(planner, planner.restore(inPieces(bytes), fileName));
    },
  };

  const ready = (async () => {
    // The module's JavaScript, before this file in the worker's script, defined OstrelModule.
    if (typeof (/** @type {any} */ (self).OstrelModule) !== "function") throw new Error("the module is missing");
    /** @type {(error: any) => void} */
    let failed = () => {};
    const failure = new Promise((_, reject) => {
      failed = reject;
    });
    module = await Promise.race([
      /** @type {any} */ (self).OstrelModule({
        /**
         * @param {WebAssembly.Imports} imports
         * @param {(instance: WebAssembly.Instance, module: WebAssembly.Module) => void} receive
         */
        instantiateWasm(imports, receive) {
          wasmCompiled
            .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)))
            .catch(failed);
          return {};
        },
      }),
      failure,
    ]);
    planner = new module.Planner();
    return startAnswers();
  })();

  /** What the page starts with, in the message that says the planner is there. */
  function startAnswers() {
    return {
      vocabularies: planner.vocabularies(),
      view: planner.view(),
      texts: planner.texts(),
      emptyCopy: OWN_METHODS.saveCopy(),
    };
  }

  /**
   * A Load on a plan of its own, of one configuration, while the user chooses the file: the
   * browser compiles the module's functions when they first run, and these are the Load's.
   */
  function warmUp() {
    const scratch = new module.Planner();
    try {
      scratch.add(scratch.newConfig());
      const saved = scratch.save();
      if (saved && saved.ok) withView(scratch, scratch.open(saved.bytes, "warm-up.xml"));
    } catch (e) {
      /* only a warm-up */
    } finally {
      scratch.delete();
    }
  }

  /**
   * @param {{id: number, method: string, args?: any[]}} message
   */
  async function handle(message) {
    const { id, method } = message;
    const args = Array.isArray(message.args) ? message.args : [];
    try {
      await ready;
      const own = Object.prototype.hasOwnProperty.call(OWN_METHODS, method) ? OWN_METHODS[method] : null;
      if (!own && typeof planner[method] !== "function") throw new Error("no such method: " + method);
      const progress = progressText(method, args);
      if (progress) self.postMessage({ progress });
      let raw;
      try {
        raw = own ? own(...args) : planner[method](...args.map(toModule));
      } finally {
        if (progress) self.postMessage({ progress: "" });
      }
      if (isJsonText(method, raw)) {
        self.postMessage({ id, json: raw });
        return;
      }
      /** @type {Transferable[]} */
      const transfers = [];
      const result = detach(raw, transfers);
      self.postMessage({ id, result }, transfers);
    } catch (e) {
      const error = e instanceof Error ? e.message || String(e) : describe(e);
      self.postMessage({ id, error });
    }
  }

  /**
   * A thrown value that is not an Error (emscripten throws numbers for C++ exceptions).
   * @param {any} thrown
   * @returns {string}
   */
  function describe(thrown) {
    if (typeof thrown === "number" && module && typeof module.getExceptionMessage === "function") {
      try {
        return String(module.getExceptionMessage(thrown));
      } catch (e) {
        /* fall through */
      }
    }
    return String(thrown);
  }

  // One call at a time, in the order they came.
  /** @type {Promise<void>} */
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    const message = event.data;
    if (message && "wasm" in message) takeWasm(compile(message.wasm));
    if (!message || typeof message.method !== "string") return;
    queue = queue.then(() => handle(message));
  };

  ready.then(
    (start) => {
      self.postMessage({ loaded: true, start });
      queue = queue.then(warmUp);
    },
    (e) => self.postMessage({ loaded: false, error: String(e && e.message ? e.message : e) }),
  );
})();
