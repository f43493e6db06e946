// @ts-check
// Runs inside the Web Worker, after the module's own text (which defines OstrelModule). Holds
// the one Planner and answers {id, method, args} with {id, result} or {id, error}; posts
// {progress: text} before a long call and {progress: ""} after it.
/* global OstrelModule */
(function () {
  "use strict";

  /** Methods whose answer is plain text rather than JSON. */
  const TEXT_METHODS = new Set(["copyRows", "reportCharactersMissing"]);

  /** @type {any} */
  let planner = null;
  /** @type {any} */
  let module = null;

  /**
   * What to say while a call runs; nothing for the quick ones.
   * @param {string} method
   * @param {any[]} args
   * @returns {string}
   */
  function progressText(method, args) {
    switch (method) {
      case "open":
      case "restore":
        return "Loading " + (typeof args[1] === "string" && args[1] ? args[1] : "the file") + "…";
      case "report":
        return "Writing the report…";
      case "save":
        return "Saving…";
      default:
        return "";
    }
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
   * The module's answer as the page reads it: JSON texts parsed, other texts as they are.
   * @param {string} method
   * @param {any} raw
   * @returns {any}
   */
  function fromModule(method, raw) {
    if (typeof raw === "string" && !TEXT_METHODS.has(method)) {
      const trimmed = raw.trimStart();
      if (trimmed.startsWith("{") || trimmed.startsWith("[")) {
        try {
          return JSON.parse(raw);
        } catch (e) {
          return raw;
        }
      }
    }
    return raw;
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
   * The worker's own methods beside the planner's.
   * @type {Record<string, (...args: any[]) => any>}
   */
  const OWN_METHODS = {
    // The plan's bytes as base64, for the copy of unsaved work: encoded here, off the page's
    // thread. {ok: true, data, size} or {ok: false}.
    saveCopy() {
      const saved = fromModule("save", planner.save());
      if (!saved || !saved.ok || !saved.bytes) return { ok: false };
      const bytes = saved.bytes instanceof Uint8Array ? saved.bytes : new Uint8Array(saved.bytes);
      return { ok: true, data: toBase64(bytes), size: bytes.length };
    },
  };

  const ready = (async () => {
    module = await /** @type {any} */ (self).OstrelModule();
    planner = new module.Planner();
  })();

  /**
   * @param {{id: number, method: string, args?: any[]}} message
   */
  async function handle(message) {
    const { id, method } = message;
    const args = Array.isArray(message.args) ? message.args : [];
    try {
      await ready;
      const own = Object.prototype.hasOwnProperty.call(OWN_METHODS, method) ? OWN_METHODS[method] : null;
      if (!own && typeof planner[method] !== "function") throw new Error("No such method: " + method);
      const progress = progressText(method, args);
      if (progress) self.postMessage({ progress });
      let raw;
      try {
        raw = own ? own(...args) : planner[method](...args.map(toModule));
      } finally {
        if (progress) self.postMessage({ progress: "" });
      }
      /** @type {Transferable[]} */
      const transfers = [];
      const result = detach(fromModule(method, raw), transfers);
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
    if (!message || typeof message.method !== "string") return;
    queue = queue.then(() => handle(message));
  };

  ready.then(
    () => self.postMessage({ loaded: true }),
    (e) => self.postMessage({ loaded: false, error: String(e && e.message ? e.message : e) }),
  );
})();
